// Alerts passed on through the squad: who hears a hit mate, who sees one fall.
#include "kits/shooter/squad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// The spacing search against a walk through the whole squad: the same soldiers, in the order
// they joined, wherever they stand (cell borders, negative ground), however far the search
// reaches, and while soldiers move, join and leave during the frame after the grid was placed.
TEST(SoldierSquad, NearFindsWhatAWalkThroughTheSquadFinds) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    std::vector<engine::Object*> soldiers;
    auto add = [&](Vec3 at) {
        engine::Object& o = s.createObject("Soldier" + std::to_string(soldiers.size()));
        o.local().position = at;
        o.addComponent<EnemyAI>();
        soldiers.push_back(&o);
    };
    // Clumps round cell corners, on the lines between cells, and a spread over 60 m.
    for (float x : {-8.0f, -4.0f, -0.01f, 0.0f, 0.01f, 4.0f, 3.99f})
        for (float z : {-4.0f, 0.0f, 0.6f, 4.0f}) add({x, 0.0f, z});
    for (int i = 0; i < 40; ++i) add({std::sin(i * 1.7f) * 30.0f, 0.0f, std::cos(i * 2.3f) * 30.0f});
    world.frame();
    Squad& squad = Squad::of(s);

    auto walk = [&](Vec3 at, float radius) {
        std::vector<EnemyAI*> out;
        for (EnemyAI* e : squad.enemies()) {
            Vec3 p = e->object().worldPosition();
            if (glm::length(Vec3(p.x - at.x, 0.0f, p.z - at.z)) <= radius) out.push_back(e);
        }
        return out;
    };
    auto same = [&](const char* when) {
        // (5.5, -1.5) is where the soldier from (4, 0) went: in a cell the grid did not put him in.
        for (Vec3 at : {Vec3(0.0f), Vec3(4.0f, 0.0f, 0.0f), Vec3(-3.9f, 5.0f, 0.3f),
                        Vec3(29.0f, 0.0f, -12.0f), Vec3(5.5f, 0.0f, -1.5f)})
            for (float radius : {0.0f, 0.6f, 1.2f, 4.5f, 20.0f, 500.0f})
                EXPECT_EQ(squad.near(at, radius), walk(at, radius))
                    << when << ": at " << at.x << "," << at.z << " within " << radius;
    };
    same("as placed");
    EXPECT_EQ(squad.near({0.0f, 0.0f, 0.0f}, 1.2f).size(), 6u) << "the clump round the origin";

    // Moved after the grid was placed, in the same frame: found where they stand now.
    for (std::size_t i = 0; i < soldiers.size(); i += 3)
        soldiers[i]->local().position += Vec3(1.5f, 0.0f, -1.5f);
    same("moved within the frame");

    // Joining and leaving in the same frame.
    soldiers[1]->setActive(false);
    add({0.3f, 0.0f, 0.3f});
    same("after one left and one joined");

    world.frame();
    same("next frame");
    const auto* joined = soldiers.back()->getComponent<EnemyAI>();
    const auto* left = soldiers[1]->getComponent<EnemyAI>();
    const auto around = squad.near({0.3f, 0.0f, 0.3f}, 1.0f);
    EXPECT_NE(std::find(around.begin(), around.end(), joined), around.end());
    EXPECT_EQ(std::find(around.begin(), around.end(), left), around.end());
    EXPECT_TRUE(squad.near({std::nanf(""), 0.0f, 0.0f}, 5.0f).empty());
    EXPECT_TRUE(squad.near({0.0f, 0.0f, 0.0f}, -1.0f).empty());
}
