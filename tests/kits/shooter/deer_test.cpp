/*
 * Fires one shot near a deer 40 m away to start its flight, then kills it through the receiver
 * that buildDeer returns, which is the type soldiers use too.
 */
#include "kits/shooter/deer.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "kits/shooter/enemy_damage_receiver.h"

using namespace shooter;
using engine::Vec3;

TEST(Deer, FleesFromShotsAndDiesLikeASoldier) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    fixture::player(s, {0, 0.9f, 0});
    auto& receiver = buildDeer(s, {0, 0, -40});
    world.advance(1.0);
    auto* deer = receiver.object().getComponent<Deer>();
    EXPECT_FALSE(deer->isFleeing());
    world.engine().input().tapButton("Fire1");
    world.advance(1.0);
    EXPECT_TRUE(deer->isFleeing());
    // Starting 40 m out, it must gain more than 5 m within the second after the shot.
    EXPECT_GT(glm::distance(receiver.object().worldPosition(), Vec3(0, 0, 0)), 45.0f) << "ran off";
    receiver.applyDamage(200.0f, {0, 0, -1}, {}, nullptr, true, false, nullptr, 0.0f);
    EXPECT_TRUE(receiver.isDead());
    EXPECT_FALSE(deer->isFleeing());
}
