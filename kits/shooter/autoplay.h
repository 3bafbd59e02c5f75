#pragma once
// A test driver for automation scripts ("autoplay on|off"): the player turns towards the
// nearest living soldier in sight and fires, or walks towards the nearest one when none
// is in sight. It works the controls exactly as a player would (look deltas, the stick,
// the fire button, the switch button), so every rule of fire rate, ammunition and
// reloading applies. Nothing in normal play switches it on.
#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace shooter {

class EnemyDamageReceiver;

class Autoplay : public engine::Component {
public:
    float aimTolerance = 1.5f;  // degrees off target at which it pulls the trigger
    float turnGain = 0.35f;     // share of the aiming error corrected per frame
    float maxTurn = 12.0f;      // degrees per frame at most
    float checkInterval = 0.1f;

    engine::Object* target() const;
    bool targetVisible() const { return visible_; }

    void start() override;
    void update() override;
    void disabled() override;
    void describe(engine::Describer& d) override;

private:
    void release();
    bool visibleFromEye(EnemyDamageReceiver& enemy, engine::Vec3& aimAt) const;
    engine::ObjectRef target_;
    engine::Vec3 aimAt_{0.0f};
    bool visible_ = false;
    double nextCheck_ = 0.0;
    engine::Vec3 lastPosition_{0.0f};
    double stuckSince_ = 0.0;
    float strafe_ = 0.0f;
    bool switchHeld_ = false;
};

// Switches autoplay on or off for the scene's player; false when there is no player.
bool setAutoplay(engine::Scene& scene, bool on);

}  // namespace shooter
