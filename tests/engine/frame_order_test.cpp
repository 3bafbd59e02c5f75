/*
 * Steps a fresh world three frames and expects the clock to count exactly three.
 */
#include <gtest/gtest.h>

#include "engine/testing/world.h"

TEST(Smoke, Builds) {
    engine::testing::World world;
    world.frames(3);
    EXPECT_EQ(world.engine().clock().frameCount(), 3u);
}
