// Alerts passed on through the squad: who hears a hit mate, who sees one fall.
#include <gtest/gtest.h>

#include "fixture.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/soldier_animator.h"

using namespace shooter;
using engine::Vec3;

TEST(SoldierSquad, AHitSoldierFlinchesAndAlertsTheSoldiersNearHim) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    // The player out of everyone's sight behind a long wall.
    fixture::player(s, {0, 0.9f, 30});
    fixture::wall(s, {0, 2, 25}, {200, 4, 0.5f});
    auto& hit = buildSoldier(s, fixture::soldier("Hit", {0, 0, 0}, 0.0f));
    auto& mate = buildSoldier(s, fixture::soldier("Mate", {20, 0, -5}, 0.0f));
    auto& far = buildSoldier(s, fixture::soldier("Far", {-90, 0, 0}, 0.0f));
    world.frames(2);
    auto state = [](EnemyDamageReceiver& r) { return r.object().getComponent<EnemyAI>()->state(); };
    ASSERT_EQ(state(mate), EnemyState::Patrol);
    hit.applyDamage(5.0f, {0, 0, -1}, {0, 1, 30}, nullptr, true, false, nullptr, 0.0f);
    world.frame();
    EXPECT_GT(hit.object().getComponent<SoldierAnimator>()->flinchAmount(), 0.5f);
    EXPECT_FALSE(hit.object().getComponent<EnemyAttack>()->firing) << "a flinch holds the fire";
    EXPECT_TRUE(hit.object().getComponent<EnemyAI>()->underFire());
    EXPECT_NE(state(mate), EnemyState::Patrol) << "20 m away: called";
    EXPECT_EQ(state(far), EnemyState::Patrol) << "90 m away: out of earshot";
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
    auto& hidden = buildSoldier(s, fixture::soldier("Hidden", {40, 0, 0}, 90.0f));
    fixture::wall(s, {20, 2, 0}, {0.5f, 4, 10});
    world.frames(2);
    auto state = [](EnemyDamageReceiver& r) { return r.object().getComponent<EnemyAI>()->state(); };
    victim.object().getComponent<EnemyAI>()->alertRadius = 0.0f;  // no call: only the fall is seen
    victim.applyDamage(1000.0f, {0, 0, -1}, {0, 1, 60}, nullptr, true, false, nullptr, 0.0f);
    world.frame();
    EXPECT_NE(state(witness), EnemyState::Patrol);
    EXPECT_EQ(state(hidden), EnemyState::Patrol);
}
