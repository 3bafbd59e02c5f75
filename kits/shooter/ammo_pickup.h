#pragma once
// Ammunition lying on the ground (a fallen soldier's pouch): the player picks it up by
// walking over it, and every gun he carries gets a magazine's worth more in reserve.
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace shooter {

class AmmoPickup : public engine::Component {
public:
    float radius = 1.3f;     // how close the player's feet come to take it
    int magazines = 1;       // per carried gun
    float lifetime = 90.0f;  // seconds before it is gone; 0 keeps it
    bool taken() const { return taken_; }

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    bool taken_ = false;
};

// A pouch of ammunition on the ground at `at` (its feet).
AmmoPickup& dropAmmo(engine::Scene& scene, const engine::Vec3& at);

}  // namespace shooter
