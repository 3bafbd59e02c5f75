/*
 * Puts simulated fingers on the fire, reload and aim buttons and reads the named inputs back
 * through the fixture's probe. Frames run between a touch and its check, because the probe reports
 * what the last frame saw. The three buttons differ in what they do with a finger: hold, single
 * tap or toggle.
 */
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using engine::Vec2;
using touch::fixture::TouchControlsTest;

TEST_F(TouchControlsTest, FireButtonHoldsFire1WhileTouchedEvenWhenTheFingerSlidesOff) {
    const Vec2 fire = centreOf(*layout.fire.get());
    down(3, fire);
    world.frame();
    EXPECT_TRUE(probe->fireDown);
    EXPECT_TRUE(probe->fire);
    EXPECT_EQ(layout.fire->object().getComponent<engine::ui::Image>()->color, layout.fire->pressedColor);
    // Two frames let the one-frame press edge pass, while the hold itself must survive the slide.
    move(3, fire + Vec2(-200.0f, 0.0f));
    world.frames(2);
    EXPECT_TRUE(probe->fire);
    EXPECT_FALSE(probe->fireDown);
    EXPECT_FLOAT_EQ(probe->lookX, 0.0f);  // the fire finger never turns the view
    up(3, fire);
    world.frame();
    EXPECT_FALSE(probe->fire);
}

TEST_F(TouchControlsTest, TapAndToggleButtons) {
    const Vec2 reload = centreOf(*layout.reload.get());
    down(4, reload);
    world.frame();
    EXPECT_TRUE(probe->reloadDown);
    world.frame();  // finger still down: the tap is over
    EXPECT_FALSE(input.button("Reload"));
    up(4, reload);

    const Vec2 aim = centreOf(*layout.aim.get());
    down(5, aim);
    world.frame();
    up(5, aim);
    world.frames(2);
    EXPECT_TRUE(probe->aim);  // stays on after the finger lifts
    down(5, aim);
    world.frame();
    up(5, aim);
    world.frames(2);
    EXPECT_FALSE(probe->aim);
}

}  // namespace
