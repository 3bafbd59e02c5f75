/*
 * Builds a loaded scene with the enemy counters full, five of five, and hands the target to the
 * run state. The settings and the bullet template go in before the scene loads, so they are there
 * when its objects are made. The raw pointers refer to objects that belong to the world member.
 */
#pragma once
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "game/combat/gun_fire.h"
#include "game/combat/last_bullet_fire.h"
#include "game/data/profile_keys.h"
#include "game/data/run_state.h"

namespace ridgeline::support {

// A main camera, a dead enemy as the target and the bullet template.
struct BulletScene {
    engine::testing::World world;
    engine::render::Camera* mainCamera = nullptr;
    engine::Object* target = nullptr;
    explicit BulletScene(int oneshot) {
        auto& s = world.engine().settings();
        s.setInt(keys::TotalEnemies, 5);
        s.setInt(keys::EnemyKilled, 5);
        // Zero leaves the key unwritten instead of storing a 0.
        if (oneshot) s.setInt(keys::oneshot, oneshot);
        combat::registerBulletTemplate(world.engine().resources());
        world.loadScene([this](engine::Scene& sc) {
            engine::Object& cam = sc.createObject("MainCamera");
            cam.setTag("MainCamera");
            mainCamera = &cam.addComponent<engine::render::Camera>();
            target = &sc.createObject("Chest");
            target->local().position = {0, 1, -30};
            sc.createObject("LastBulletFire").addComponent<LastBulletFire>();
        });
        // Has to follow loadScene, since the callback above is what fills in target.
        runState(world.engine()).bulletTarget = target;
    }
    int bullets() { return static_cast<int>(world.scene().findAll<GunFire>(true).size()); }
};

}  // namespace ridgeline::support
