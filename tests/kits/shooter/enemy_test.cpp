/*
 * Covers the enemies and the automatic player together: sight, hearing, shooting, patrol and cover
 * for soldiers, flight for the deer, and autoplay clearing a row of soldiers. Each test builds its
 * own world from the fixture, adjusts components before the first frame where the start matters,
 * then advances simulated time and reads the state. Input goes through the engine's input object,
 * so shots follow the same path as a real button press.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "kits/shooter/autoplay.h"
#include "kits/shooter/deer.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/weapon_manager.h"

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
    world.frames(2);
    auto* ai = soldier.object().getComponent<EnemyAI>();
    EXPECT_FALSE(ai->lookForPlayer()) << "a wall in between";
    // Switching the wall off rather than destroying it changes only the line of sight; the
    // soldier's position and facing stay as they were.
    wall.setActive(false);
    EXPECT_TRUE(ai->lookForPlayer()) << "clear view";
    // A low wall hides the legs only: still seen.
    fixture::wall(s, {0, 0.4f, -10}, {6, 0.8f, 0.4f});
    // The low wall was created after the last frame, so one more is run before asking again.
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
    // The value has to be in place before the first shot, which is why it is set from the start
    // hook: 0.3 + 0.5 = 0.8.
    attack->onStart.connect([](EnemyAttack& a) { a.damage = 0.3f + 0.05f * 10.0f; });
    attack->accuracy = 1.0f;
    attack->accuracyFalloff = 0.0f;
    attack->targetMovingPenalty = attack->selfMovingPenalty = 0.0f;
    world.advance(4.0);
    EXPECT_EQ(soldier.object().getComponent<EnemyAI>()->state(), EnemyState::Attack);
    // Without at least one hit, the health check below would pass with nothing lost.
    ASSERT_GT(attack->hits(), 0);
    // The tolerance covers the rounding that builds up from repeated subtraction of 0.8.
    EXPECT_NEAR(parts.controller->hitPoints, 100.0f - attack->hits() * 0.8f, 1e-3f);
}

TEST(EnemyAttack, HitsLessOftenFarAwayAndOnTheMove) {
    // A bare component is enough here, since the chance depends on its fields and the three
    // arguments: distance, then two movement flags.
    EnemyAttack a;
    EXPECT_GT(a.hitChance(5.0f, false, false), a.hitChance(40.0f, false, false));
    EXPECT_GT(a.hitChance(20.0f, false, false), a.hitChance(20.0f, true, false));
    EXPECT_GT(a.hitChance(20.0f, false, false), a.hitChance(20.0f, false, true));
    // At an extreme distance the penalties could push the chance below the floor; at distance 0 it
    // must still be a valid probability.
    EXPECT_GE(a.hitChance(1000.0f, true, true), a.minimumAccuracy);
    EXPECT_LE(a.hitChance(0.0f, false, false), 1.0f);
}

TEST(EnemyAI, HearsThePlayersShotsAndTurnsToThem) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    fixture::player(s, {0, 0.9f, 0});
    // Facing away, 25 m off: only the noise can alert it.
    auto& soldier = buildSoldier(s, fixture::soldier("Listener", {0, 0, -25}, 0.0f));
    // A quiet second first proves that the soldier does not notice the player by itself, so the
    // later change comes from the shot.
    world.advance(1.0);
    auto* ai = soldier.object().getComponent<EnemyAI>();
    EXPECT_EQ(ai->state(), EnemyState::Patrol);
    world.engine().input().tapButton("Fire1");
    world.advance(0.2);
    EXPECT_NE(ai->state(), EnemyState::Patrol);
    world.advance(2.0);
    // Seeing the player needs the soldier to face him, so this also proves the turn from yaw 0.
    EXPECT_TRUE(ai->canSeePlayer()) << "it turned round";
}

TEST(Deer, FleesFromShotsAndDiesLikeASoldier) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    fixture::player(s, {0, 0.9f, 0});
    auto& receiver = buildDeer(s, {0, 0, -40});
    world.advance(1.0);
    auto* deer = receiver.object().getComponent<Deer>();
    // Checked after a quiet second, so the player's presence at 40 m alone does not start the
    // flight.
    EXPECT_FALSE(deer->isFleeing());
    world.engine().input().tapButton("Fire1");
    world.advance(1.0);
    EXPECT_TRUE(deer->isFleeing());
    EXPECT_GT(glm::distance(receiver.object().worldPosition(), Vec3(0, 0, 0)), 45.0f) << "ran off";
    // A hit far above what is needed, so the deer dies whatever part of its health is left.
    receiver.applyDamage(200.0f, {0, 0, -1}, {}, nullptr, true, false, nullptr, 0.0f);
    EXPECT_TRUE(receiver.isDead());
    // Death has to end the flight, or the body would go on running.
    EXPECT_FALSE(deer->isFleeing());
}

TEST(Autoplay, KillsTheSoldiersInSightUsingTheNormalFireControl) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s, {0, 0.9f, 0});
    std::vector<EnemyDamageReceiver*> soldiers;
    // Places three soldiers at x = -8, 0 and 8, 18 m ahead and facing the player, so autoplay has
    // to turn between targets.
    for (int i = 0; i < 3; ++i) {
        auto& r = buildSoldier(s, fixture::soldier(std::string("S").append(std::to_string(i)),
                                                   {-8.0f + 8.0f * static_cast<float>(i), 0, -18}, 180.0f));
        r.object().getComponent<EnemyAttack>()->damage = 0.0f;  // the test is about the player's side
        soldiers.push_back(&r);
    }
    world.frame();
    // Switched on only after a frame has run, and required to succeed, since the rest of the test
    // has no other source of fire.
    ASSERT_TRUE(setAutoplay(s, true));
    Weapon& rifle = *parts.weapons->current();
    double seconds = 0.0;
    // Looks at every soldier on each call, so the loop ends only when the last one is dead.
    auto allDead = [&] {
        for (auto* r : soldiers)
            if (!r->isDead()) return false;
        return true;
    };
    // The limit of 30 simulated seconds turns a failure to kill into a failed check instead of an
    // endless loop.
    while (!allDead() && seconds < 30.0) {
        world.advance(0.5);
        seconds += 0.5;
    }
    EXPECT_TRUE(allDead()) << "after " << seconds << " s";
    // The fire rate held: never more shots than the rate allows in the time.
    EXPECT_LE(rifle.shotsFired(), static_cast<int>(seconds * rifle.fireRate) + 1);
    EXPECT_GT(rifle.shotsFired(), 0);
    ASSERT_TRUE(setAutoplay(s, false));
    // Input is read again after a frame, so the release has taken effect.
    world.frame();
    EXPECT_FALSE(world.engine().input().button("Fire1")) << "letting go when switched off";

    // A second world with no player in it shows that setAutoplay reports failure rather than
    // acting on nothing.
    engine::testing::World empty;
    EXPECT_FALSE(setAutoplay(empty.scene(), true)) << "no player, nothing to drive";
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
    // Holds the largest x seen; the low start is replaced by the first sample.
    float furthest = -100.0f;
    for (int i = 0; i < 16; ++i) {
        // Sampling every half second catches the far end of the route even if the soldier has
        // turned back by the end of the 8 seconds.
        world.advance(0.5);
        furthest = std::max(furthest, soldier.object().worldPosition().x);
    }
    EXPECT_EQ(ai->state(), EnemyState::Patrol);
    EXPECT_GT(furthest, 4.0f) << "reached the second waypoint";

    // Now in the open and hurt: it goes behind the crate, away from the player.
    screen.setActive(false);
    parts.controller->object().setWorldPosition({0, 0.9f, 5});
    engine::Object& crate = fixture::wall(s, {0, 0.6f, -14}, {1.6f, 1.2f, 1.6f}, "Cover");
    // Leaves 40 of 100 hit points. The soldier must survive, because a dead one takes no cover.
    soldier.applyDamage(60.0f, {0, 0, -1}, {0, 1, 5}, nullptr, true, false, nullptr, 0.0f);
    world.advance(8.0);
    EXPECT_EQ(ai->state(), EnemyState::TakeCover);
    // Both points are at height 0.6, so the direction is level: from z = 5 to z = -14 it is (0, 0,
    // -1), and the spot lies coverDistance past the crate.
    Vec3 spot =
        crate.worldPosition() + glm::normalize(crate.worldPosition() - Vec3(0, 0.6f, 5)) * ai->coverDistance;
    EXPECT_LT(glm::distance(Vec3(soldier.object().worldPosition().x, 0, soldier.object().worldPosition().z),
                            Vec3(spot.x, 0, spot.z)),
              0.8f)
        << "behind the cover";
}
