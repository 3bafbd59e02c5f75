/*
 * Stops game time and advances the world to either side of the three-second mark, so only a timer
 * on real time can show the button.
 */
#include "game/presentation/later_delay.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"

// The later button waits three real seconds, also while game time stands still.
TEST(LaterDelay, ShowsTheButtonAfterThreeRealSecondsEvenWhilePaused) {
    engine::testing::World world;
    engine::Object* button = nullptr;
    world.loadScene([&](engine::Scene& s) {
        engine::Object& dialog = s.createObject("rateUS");
        button = &s.createObject("later", &dialog);
        button->setActive(false);
        dialog.addComponent<ridgeline::LaterDelay>().laterButton = button;
    });
    world.engine().clock().setTimeScale(0.0f);
    world.advance(2.9);
    EXPECT_FALSE(button->activeSelf());
    // 2.9 + 0.2 = 3.1 seconds, just past the delay with room for frame rounding.
    world.advance(0.2);
    EXPECT_TRUE(button->activeSelf());
}
