/*
 * Runs the real splash scene with an empty scene as the menu, and checks that the menu loads after
 * two seconds of game time.
 */
#include "game/app/game_start.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "game/scenes/splash_scene.h"

using namespace ridgeline;

namespace {
void buildEmpty(engine::Scene&) {}
}  // namespace

TEST(GameStart, LoadsTheMenuAfterTwoSecondsOfGameTime) {
    engine::testing::World world;
    world.setBuildList({{"Splash", buildSplashScene}, {"Menu", buildEmpty}});
    world.load(0);
    // The two advances bracket the wait: 1.9 seconds is just short of two, and 1.9 + 0.2 = 2.1 is
    // just past it.
    world.advance(1.9);
    EXPECT_EQ(world.sceneIndex(), 0);
    auto* start = world.scene().findFirst<GameStart>();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->allowLoading);
    EXPECT_GT(start->count, 0) << "counts physics steps";
    world.advance(0.2);
    EXPECT_EQ(world.sceneIndex(), 1);
}

TEST(GameStart, WaitsInGameTimeSoAStoppedClockHoldsTheSplash) {
    engine::testing::World world;
    world.setBuildList({{"Splash", buildSplashScene}, {"Menu", buildEmpty}});
    world.load(0);
    world.engine().clock().setTimeScale(0.0f);
    // None of these five seconds may count, so the full wait is still ahead when the clock
    // restarts.
    world.advance(5.0);
    EXPECT_EQ(world.sceneIndex(), 0);
    world.engine().clock().setTimeScale(1.0f);
    world.advance(2.1);
    EXPECT_EQ(world.sceneIndex(), 1);
}
