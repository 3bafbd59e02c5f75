/*
 * Puts one soldier and one player on flat ground and checks what moves the soldier from patrol to
 * attack or cover. Sight is tested by calling lookForPlayer directly after a few frames, while
 * hearing, shooting and cover are left to run in simulated time and judged by the resulting state.
 * Tests hook or tune components right after buildSoldier, before the first frame, so the settings
 * hold from the start.
 */
#include "kits/shooter/enemy_ai.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"

using namespace shooter;
using engine::Vec3;

TEST(EnemyAI, SeesThePlayerOnlyWithLineOfSight) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    fixture::player(s, {0, 0.9f, 0});
    // Facing the player (yaw 180 looks along +Z) from 20 m.
    auto& soldier = buildSoldier(s, fixture::soldier("Watcher", {0, 0, -20}, 180.0f));
    auto& wall = fixture::wall(s, {0, 1.5f, -10}, {6, 3, 0.4f});
    // Steps the world before the first query, so that the soldier and the wall have been through a
    // frame.
    world.frames(2);
    auto* ai = soldier.object().getComponent<EnemyAI>();
    EXPECT_FALSE(ai->lookForPlayer()) << "a wall in between";
    wall.setActive(false);
    EXPECT_TRUE(ai->lookForPlayer()) << "clear view";
    // A low wall hides the legs only: still seen.
    fixture::wall(s, {0, 0.4f, -10}, {6, 0.8f, 0.4f});
    world.frame();
    EXPECT_TRUE(ai->lookForPlayer());
    // Turned away, far enough not to feel the player: unseen.
    soldier.object().local().rotation = engine::eulerDegrees(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(ai->lookForPlayer()) << "behind its back";
}

TEST(EnemyAI, SpotsAttacksAndShootsThePlayerWithItsSettableDamage) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s, {0, 0.9f, 0});
    auto& soldier = buildSoldier(s, fixture::soldier("Shooter", {0, 0, -12}, 180.0f));
    auto* attack = soldier.object().getComponent<EnemyAttack>();
    // Connected before any frame has run, so the start hook still fires. It sets damage to 0.3 +
    // 0.05 * 10 = 0.8 per hit.
    attack->onStart.connect([](EnemyAttack& a) { a.damage = 0.3f + 0.05f * 10.0f; });
    // Full accuracy with no loss for distance or movement takes luck out of the shooting, so hits
    // are certain to come within the 4 seconds.
    attack->accuracy = 1.0f;
    attack->accuracyFalloff = 0.0f;
    attack->targetMovingPenalty = attack->selfMovingPenalty = 0.0f;
    world.advance(4.0);
    EXPECT_EQ(soldier.object().getComponent<EnemyAI>()->state(), EnemyState::Attack);
    ASSERT_GT(attack->hits(), 0);
    // Health is worked out from the hit count because the number of shots in 4 seconds is not
    // fixed: 5 hits, for example, must leave 100 - 5 * 0.8 = 96.
    EXPECT_NEAR(parts.controller->hitPoints, 100.0f - attack->hits() * 0.8f, 1e-3f);
}

TEST(EnemyAI, HearsThePlayersShotsAndTurnsToThem) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    fixture::player(s, {0, 0.9f, 0});
    // Facing away, 25 m off: only the noise can alert it.
    auto& soldier = buildSoldier(s, fixture::soldier("Listener", {0, 0, -25}, 0.0f));
    world.advance(1.0);
    auto* ai = soldier.object().getComponent<EnemyAI>();
    EXPECT_EQ(ai->state(), EnemyState::Patrol);
    world.engine().input().tapButton("Fire1");
    // A short wait shows that the noise alone ends the patrol; the longer one below gives it time
    // to turn round and see.
    world.advance(0.2);
    EXPECT_NE(ai->state(), EnemyState::Patrol);
    world.advance(2.0);
    EXPECT_TRUE(ai->canSeePlayer()) << "it turned round";
}

TEST(EnemyAI, WalksItsPatrolThenRunsForCoverWhenHurt) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    // The player far off and walled away while the soldier walks its route.
    auto parts = fixture::player(s, {0, 0.9f, 40});
    engine::Object& screen = fixture::wall(s, {0, 2, 20}, {60, 4, 0.5f});
    auto setup = fixture::soldier("Walker", {-5, 0, -10}, 90.0f);
    setup.waypoints = {{-5, 0, -10}, {5, 0, -10}};
    auto& soldier = buildSoldier(s, setup);
    auto* ai = soldier.object().getComponent<EnemyAI>();
    // Starts below any x on the route, so the first sample replaces it.
    float furthest = -100.0f;
    // Samples for 16 * 0.5 = 8 seconds and keeps the largest x, since the soldier may already be
    // walking back when the loop ends.
    for (int i = 0; i < 16; ++i) {
        world.advance(0.5);
        furthest = std::max(furthest, soldier.object().worldPosition().x);
    }
    EXPECT_EQ(ai->state(), EnemyState::Patrol);
    EXPECT_GT(furthest, 4.0f) << "reached the second waypoint";

    // Now in the open and hurt: it goes behind the crate, away from the player.
    screen.setActive(false);
    // Brings the player to z = 5, on the far side of the soldier from the place where the crate is
    // put.
    parts.controller->object().setWorldPosition({0, 0.9f, 5});
    engine::Object& crate = fixture::wall(s, {0, 0.6f, -14}, {1.6f, 1.2f, 1.6f}, "Cover");
    // Takes 60 of the default 100 hit points: enough to hurt, not to kill, so the AI is still
    // there to react.
    soldier.applyDamage(60.0f, {0, 0, -1}, {0, 1, 5}, nullptr, true, false, nullptr, 0.0f);
    world.advance(8.0);
    EXPECT_EQ(ai->state(), EnemyState::TakeCover);
    // The hiding place lies on the line from the player through the crate, coverDistance beyond
    // its centre. Here the direction is (0, 0, -1), so the spot is at z = -14 - coverDistance.
    Vec3 spot =
        crate.worldPosition() + glm::normalize(crate.worldPosition() - Vec3(0, 0.6f, 5)) * ai->coverDistance;
    // Compared on the ground plane only, because the crate's centre is 0.6 above the ground and
    // would add a height difference that says nothing about cover.
    EXPECT_LT(glm::distance(Vec3(soldier.object().worldPosition().x, 0, soldier.object().worldPosition().z),
                            Vec3(spot.x, 0, spot.z)),
              0.8f)
        << "behind the cover";
}

TEST(SoldierSight, AWallHidesThePlayerAPostDoesNot) {
    struct Case {
        const char* name;
        Vec3 size;
        Vec3 at;
        bool seen;
    };
    // Each box's centre is at half its height, so it stands on the ground: the chin-high wall is
    // 1.55 tall at y = 0.775, one metre from the player. A thin post covers the chest but leaves
    // the sides open, while the 3 m wall covers everything.
    const Case cases[] = {
        {"lamp post in front of the chest", {0.16f, 4.4f, 0.16f}, {0, 2.2f, -10}, true},
        {"wall", {6, 3, 0.4f}, {0, 1.5f, -10}, false},
        {"waist-high wall", {6, 0.8f, 0.4f}, {0, 0.4f, -10}, true},
        {"wall up to the chin", {6, 1.55f, 0.4f}, {0, 0.775f, -1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the previous obstacle out of the view.
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        fixture::player(s, {0, 0.9f, 0});
        auto& soldier = buildSoldier(s, fixture::soldier("Watcher", {0, 0, -20}, 180.0f));
        fixture::wall(s, c.at, c.size);
        world.frames(2);
        EXPECT_EQ(soldier.object().getComponent<EnemyAI>()->lookForPlayer(), c.seen);
    }
}
