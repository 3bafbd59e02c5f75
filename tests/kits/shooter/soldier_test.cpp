// Soldiers on the move and in a fight: the body, the eyes and the squad.
#include <gtest/gtest.h>

#include "engine/navigation/nav_mesh.h"
#include "fixture.h"
#include "kits/shooter/character_motor.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/soldier_animator.h"

using namespace shooter;
using engine::Vec3;

namespace {

// Compares x and z only, so height does not matter and feet on the floor count as inside. The
// comparisons are strict: for a centre of (0, -10) and a half size of 3, x = 2.9 is inside and x =
// 3 is not.
bool insideBox(Vec3 p, Vec3 centre, Vec3 half) {
    return std::fabs(p.x - centre.x) < half.x && std::fabs(p.z - centre.z) < half.z;
}

// Call this once the ground and walls are in the scene. A failed ASSERT returns from this helper
// only, and the calling test runs on.
void buildNav(engine::Scene& s) {
    engine::navigation::NavSettings settings;
    settings.layers = layers::walkable;
    ASSERT_TRUE(engine::navigation::NavMesh::of(s).build(settings).ok);
}

}  // namespace

// Runs a soldier at a house for 720 frames and checks him after each one, since a look at the end
// alone would miss a step that cut through a corner.
TEST(SoldierMovement, NeverEndsAStepInsideACollider) {
    struct Case {
        const char* name;
        bool navigation;
        Vec3 start;
    };
    const Case cases[] = {
        {"chasing round a house along the mesh", true, {0, 0, -22}},
        {"chasing into a house's wall without a mesh", false, {0, 0, -22}},
        {"set up inside the house", true, {0.5f, 0, -10}},
    };
    // The footprint runs from -3 to 3 in x and from -13 to -7 in z, so the third case's start at
    // (0.5, -10) lies within it. That soldier has to be out by the first check, two frames after
    // he is built.
    const Vec3 house(0, 1.7f, -10), half(3, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        fixture::wall(s, house, half * 2.0f);
        if (c.navigation) buildNav(s);
        auto& soldier = buildSoldier(s, fixture::soldier("Runner", c.start, 180.0f));
        auto* ai = soldier.object().getComponent<EnemyAI>();
        auto* motor = soldier.object().getComponent<CharacterMotor>();
        ASSERT_NE(motor, nullptr);
        world.frame();
        ai->alert({0, 0, 2});  // heard from beyond the house
        // Latched, so one bad frame fails the test with a single message instead of hundreds.
        bool everInside = false;
        for (int i = 0; i < 60 * 12; ++i) {
            world.frame();
            Vec3 p = soldier.object().worldPosition();
            if (motor->overlapping() || insideBox(p, house, half)) everInside = true;
        }
        EXPECT_FALSE(everInside);
        // Without a mesh he only has to stay out of the wall; arriving is asked of the cases that
        // can plan a way round.
        if (c.navigation) {
            Vec3 p = soldier.object().worldPosition();
            EXPECT_LT(glm::distance(Vec3(p.x, 0, p.z), Vec3(0, 0, 2)), 2.5f) << "got round the house";
            EXPECT_NEAR(p.y, 0.0f, 0.1f) << "on the ground";
        }
    }
}

TEST(SoldierSight, AWallHidesThePlayerAPostDoesNot) {
    struct Case {
        const char* name;
        Vec3 size;
        Vec3 at;
        bool seen;
    };
    // Each obstacle stands on the ground, so its top is twice its centre height: 2 * 0.775 = 1.55
    // for the chin-high wall, which is also the one placed right before the player, at z = -1.
    const Case cases[] = {
        {"lamp post in front of the chest", {0.16f, 4.4f, 0.16f}, {0, 2.2f, -10}, true},
        {"wall", {6, 3, 0.4f}, {0, 1.5f, -10}, false},
        {"waist-high wall", {6, 0.8f, 0.4f}, {0, 0.4f, -10}, true},
        {"wall up to the chin", {6, 1.55f, 0.4f}, {0, 0.775f, -1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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

TEST(SoldierSquad, AHitSoldierFlinchesAndAlertsTheSoldiersNearHim) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    // The player out of everyone's sight behind a long wall.
    fixture::player(s, {0, 0.9f, 30});
    // Spans x from -100 to 100, enough for the farthest soldier: his line from (-90, 0) to the
    // player at (0, 30) crosses z = 25 at x = -15.
    fixture::wall(s, {0, 2, 25}, {200, 4, 0.5f});
    auto& hit = buildSoldier(s, fixture::soldier("Hit", {0, 0, 0}, 0.0f));
    auto& mate = buildSoldier(s, fixture::soldier("Mate", {20, 0, -5}, 0.0f));
    auto& far = buildSoldier(s, fixture::soldier("Far", {-90, 0, 0}, 0.0f));
    world.frames(2);
    auto state = [](EnemyDamageReceiver& r) { return r.object().getComponent<EnemyAI>()->state(); };
    // Without this starting state, the later check that the mate has left Patrol would prove
    // nothing.
    ASSERT_EQ(state(mate), EnemyState::Patrol);
    hit.applyDamage(5.0f, {0, 0, -1}, {0, 1, 30}, nullptr, true, false, nullptr, 0.0f);
    world.frame();
    EXPECT_GT(hit.object().getComponent<SoldierAnimator>()->flinchAmount(), 0.5f);
    EXPECT_FALSE(hit.object().getComponent<EnemyAttack>()->firing) << "a flinch holds the fire";
    EXPECT_TRUE(hit.object().getComponent<EnemyAI>()->underFire());
    EXPECT_NE(state(mate), EnemyState::Patrol) << "20 m away: called";
    EXPECT_EQ(state(far), EnemyState::Patrol) << "90 m away: out of earshot";
    // The same point that was handed to applyDamage, so the call carries the place and not just
    // the alarm.
    EXPECT_EQ(mate.object().getComponent<EnemyAI>()->lastKnownPosition(), Vec3(0, 1, 30));
}

TEST(SoldierSquad, SeeingAMateFallAlertsOnlyThoseWhoSeeIt) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    fixture::player(s, {0, 0.9f, 60});
    fixture::wall(s, {0, 2, 55}, {200, 4, 0.5f});
    auto& victim = buildSoldier(s, fixture::soldier("Victim", {0, 0, 0}, 0.0f));
    // One looks at the victim from 40 m; one stands as far off behind a wall.
    auto& witness = buildSoldier(s, fixture::soldier("Witness", {0, 0, -40}, 180.0f));
    // Turned to face the victim, so the wall at x = 20, halfway along his line of sight, is what
    // keeps the fall from him.
    auto& hidden = buildSoldier(s, fixture::soldier("Hidden", {40, 0, 0}, 90.0f));
    fixture::wall(s, {20, 2, 0}, {0.5f, 4, 10});
    world.frames(2);
    auto state = [](EnemyDamageReceiver& r) { return r.object().getComponent<EnemyAI>()->state(); };
    // Has to be set before the damage lands, or a call could alert the others and hide whether
    // sight works.
    victim.object().getComponent<EnemyAI>()->alertRadius = 0.0f;  // no call: only the fall is seen
    victim.applyDamage(1000.0f, {0, 0, -1}, {0, 1, 60}, nullptr, true, false, nullptr, 0.0f);
    world.frame();
    EXPECT_NE(state(witness), EnemyState::Patrol);
    EXPECT_EQ(state(hidden), EnemyState::Patrol);
}
