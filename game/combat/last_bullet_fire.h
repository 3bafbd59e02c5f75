#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// The last-bullet camera: once every enemy is dead (and the player asked for it with
// "oneshot" = 1) a bullet flies from the main camera to the last enemy killed in slow
// motion, seen through the bullet's own camera.
class LastBulletFire : public engine::Component {
public:
    bool once = false;
    engine::ObjectRef spawner;  // the main camera's object

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(once)).field(ENGINE_NAMED(spawner)); }
};

}  // namespace ridgeline
