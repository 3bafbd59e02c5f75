#include "game/combat/gun_fire.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "game/battle/gameplay_control.h"
#include "game/combat/last_bullet_fire.h"
#include "game/data/profile_keys.h"
#include "game/data/run_state.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "tests/game/support/battle_world.h"
#include "tests/game/support/bullet_scene.h"

using namespace ridgeline;
using namespace engine;
using support::BulletScene;

TEST(GunFire, FliesInSlowMotionAndGivesTheViewBackAfterTheImpact) {
    BulletScene b(1);
    b.world.frames(2);
    ASSERT_EQ(b.bullets(), 1);
    EXPECT_EQ(b.mainCamera->cullingMask, 0);
    EXPECT_FLOAT_EQ(b.world.engine().clock().timeScale(), 0.0001f);
    // One unit per frame, whatever the time scale: 30 units take about 30 frames.
    b.world.frames(20);
    EXPECT_EQ(b.bullets(), 1);
    EXPECT_FLOAT_EQ(b.world.engine().clock().timeScale(), 0.0001f);
    b.world.frames(15);
    // The target was already dead: the impact itself restores game time.
    EXPECT_FLOAT_EQ(b.world.engine().clock().timeScale(), 1.0f);
    b.world.advance(3.1);
    EXPECT_EQ(b.bullets(), 0);
    EXPECT_EQ(b.mainCamera->cullingMask, -1);
}

TEST(GunFire, OnlyFleshStopsTheBulletAndItHitsOnce) {
    BulletScene b(1);
    b.world.frames(2);
    auto bullets = b.world.scene().findAll<GunFire>();
    ASSERT_EQ(bullets.size(), 1u);
    GunFire& bullet = *bullets[0];
    Object& wall = b.world.scene().createObject("Wall");
    wall.setTag("Untagged");
    bullet.triggerEnter(wall);
    EXPECT_FALSE(bullet.once);
    Object& enemy = b.world.scene().createObject("Enemy");
    enemy.setTag("Flesh");
    auto& receiver = enemy.addComponent<shooter::EnemyDamageReceiver>();
    receiver.hitPoints = 50.0f;
    b.world.frame();
    bullet.triggerEnter(enemy);
    bullet.triggerEnter(enemy);
    EXPECT_TRUE(bullet.once);
    EXPECT_TRUE(receiver.isDead());
    EXPECT_EQ(receiver.deaths(), 1);
}

// The bullet meets the pause: a pause during the flight holds the bullet and game time
// until the player resumes, and no victory panel comes up behind the pause panel.
namespace {

// Level 1 with one enemy, the bullet camera on, and the target 30 units away.
struct LastKill : support::BattleWorld {
    Object* target = nullptr;

    LastKill() : BattleWorld(1) {
        settings().setInt(keys::oneshot, 1);
        combat::registerBulletTemplate(world.engine().resources());
        load({1}, [this](Scene& sc) {
            Object& cam = sc.createObject("MainCamera");
            cam.setTag("MainCamera");
            cam.addComponent<render::Camera>();
            target = &sc.createObject("Chest");
            target->local().position = {0, 1, -30};
            sc.createObject("LastBulletFire").addComponent<LastBulletFire>();
        });
        runState(world.engine()).bulletTarget = target;
        world.frames(2);
        settings().setInt(keys::EnemyKilled, 1);  // the last kill
        world.frames(5);                          // the bullet is flying
    }
    GunFire* bullet() { return world.scene().findFirst<GunFire>(true); }
    float timeScale() { return world.engine().clock().timeScale(); }
};

}  // namespace

TEST(GunFire, APauseDuringTheFlightHoldsUntilResumed) {
    const char* ways[] = {"button", "lost focus"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        LastKill k;
        ASSERT_NE(k.bullet(), nullptr);
        ASSERT_FLOAT_EQ(k.timeScale(), GunFire::slowMotion);
        if (std::string(way) == "button")
            k.gc->OnPause();
        else
            k.world.engine().notifyFocus(false);
        k.world.frame();
        ASSERT_TRUE(LastKill::active(k.gc->pausePanel));
        const Vec3 held = k.bullet()->object().worldPosition();

        k.world.advance(10.0);  // longer than the flight and the victory wait together
        ASSERT_NE(k.bullet(), nullptr);
        EXPECT_FALSE(k.bullet()->once) << "the bullet flew on behind the pause panel";
        EXPECT_EQ(k.bullet()->object().worldPosition(), held);
        EXPECT_FLOAT_EQ(k.timeScale(), 0.0f) << "the pause was undone";
        EXPECT_FALSE(LastKill::active(k.gc->winPanel)) << "the victory panel came up over the pause panel";

        k.world.engine().notifyFocus(true);
        k.gc->OnResume();
        k.world.advance(1.0);
        EXPECT_TRUE(k.bullet() == nullptr || k.bullet()->once) << "the flight goes on after resuming";
        EXPECT_FLOAT_EQ(k.timeScale(), 1.0f);
        k.world.advance(4.5);
        EXPECT_TRUE(LastKill::active(k.gc->winPanel));
    }
}
