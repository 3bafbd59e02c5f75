#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"

namespace ridgeline {

// Tap to shoot: the limb under the pointer takes a hit when "Fire1" goes down.
class Shoot : public engine::Component {
public:
    float damage = 50.0f;
    engine::physics::LayerMask hitMask = engine::physics::allLayers;
    engine::ObjectRef mainCamTransform;
    int weaponType = 0;

    void start() override;
    void update() override;
    void ResetLevel();
    void describe(engine::Describer& d) override;
};

}  // namespace ridgeline
