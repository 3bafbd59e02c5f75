/*
 * Follows the last bullet from its appearance to its impact: it comes only when asked for, flies
 * in slow motion while the main camera draws nothing, and then gives back game time and the view.
 * BulletScene stores a finished kill count before its scene loads and hands over the target
 * afterwards, so a few frames bring the bullet out. One test lets it fly, another calls its
 * trigger handler directly to choose what it meets.
 */
#include "game/combat/last_bullet.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "game/data/profile_keys.h"
#include "game/data/run_state.h"
#include "kits/shooter/enemy_damage_receiver.h"

using namespace ridgeline;

using namespace engine;

namespace {
// A main camera, a dead enemy as the target and the bullet template.
struct BulletScene {
    engine::testing::World world;
    render::Camera* mainCamera = nullptr;
    Object* target = nullptr;
    explicit BulletScene(int oneshot) {
        auto& s = world.engine().settings();
        // Five of five killed means the battle is already decided at the first frame, with no
        // living enemy needed in the scene.
        s.setInt(keys::TotalEnemies, 5);
        s.setInt(keys::EnemyKilled, 5);
        // A `oneshot` of 0 leaves the key unwritten, so that case covers a profile without the
        // setting.
        if (oneshot) s.setInt(keys::oneshot, oneshot);
        last_bullet::registerTemplate(world.engine().resources());
        world.loadScene([this](Scene& sc) {
            Object& cam = sc.createObject("MainCamera");
            cam.setTag("MainCamera");
            mainCamera = &cam.addComponent<render::Camera>();
            target = &sc.createObject("Chest");
            target->local().position = {0, 1, -30};
            sc.createObject("LastBulletFire").addComponent<LastBulletFire>();
        });
        runState(world.engine()).bulletTarget = target;
    }
    int bullets() { return static_cast<int>(world.scene().findAll<GunFire>(true).size()); }
};
}  // namespace

TEST(LastBullet, OneBulletOnlyWhenAskedForAndAllEnemiesAreDead) {
    for (int oneshot : {1, 2, 0}) {
        BulletScene b(oneshot);
        b.world.frames(3);
        EXPECT_EQ(b.bullets(), oneshot == 1 ? 1 : 0) << "oneshot " << oneshot;
    }
}

TEST(LastBullet, FliesInSlowMotionAndGivesTheViewBackAfterTheImpact) {
    BulletScene b(1);
    b.world.frames(2);
    ASSERT_EQ(b.bullets(), 1);
    // A mask of 0 selects no layer; the -1 expected at the end has every bit set and so selects
    // them all.
    EXPECT_EQ(b.mainCamera->cullingMask, 0);
    EXPECT_FLOAT_EQ(b.world.engine().clock().timeScale(), 0.0001f);
    // One unit per frame, whatever the time scale: 30 units take about 30 frames.
    b.world.frames(20);
    // At most 22 frames have run by now, too few for 30 units; the next 15 make 37.
    EXPECT_EQ(b.bullets(), 1);
    EXPECT_FLOAT_EQ(b.world.engine().clock().timeScale(), 0.0001f);
    b.world.frames(15);
    // The target was already dead: the impact itself restores game time.
    EXPECT_FLOAT_EQ(b.world.engine().clock().timeScale(), 1.0f);
    b.world.advance(3.1);
    EXPECT_EQ(b.bullets(), 0);
    EXPECT_EQ(b.mainCamera->cullingMask, -1);
}

TEST(LastBullet, OnlyFleshStopsTheBulletAndItHitsOnce) {
    BulletScene b(1);
    b.world.frames(2);
    auto bullets = b.world.scene().findAll<GunFire>();
    ASSERT_EQ(bullets.size(), 1u);
    GunFire& bullet = *bullets[0];
    Object& wall = b.world.scene().createObject("Wall");
    wall.setTag("Untagged");
    // An untagged object must not use up the bullet's one hit.
    bullet.triggerEnter(wall);
    EXPECT_FALSE(bullet.once);
    Object& enemy = b.world.scene().createObject("Enemy");
    enemy.setTag("Flesh");
    auto& receiver = enemy.addComponent<shooter::EnemyDamageReceiver>();
    receiver.hitPoints = 50.0f;
    b.world.frame();
    // Two entries without a frame between them: the second must not kill the enemy again.
    bullet.triggerEnter(enemy);
    bullet.triggerEnter(enemy);
    EXPECT_TRUE(bullet.once);
    EXPECT_TRUE(receiver.isDead());
    EXPECT_EQ(receiver.deaths(), 1);
}
