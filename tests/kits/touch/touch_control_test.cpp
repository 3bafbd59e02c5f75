// What every control shares: which finger it gets, and letting go when it goes away.
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using engine::Vec2;
using touch::fixture::TouchControlsTest;

// The panel is created after the controls on the same canvas, so it is drawn above them.
TEST_F(TouchControlsTest, AMenuDrawnOverTheControlsTakesTheFinger) {
    engine::Object& panel = world.scene().createObject("PauseMenu", canvas);
    panel.addComponent<engine::ui::Rect>().fill();
    panel.addComponent<engine::ui::Image>();
    world.frame();
    down(1, centreOf(*layout.fire.get()));
    world.frame();
    EXPECT_FALSE(probe->fire);
}

TEST_F(TouchControlsTest, HiddenOrDestroyedControlsLetGoOfWhatTheyHeld) {
    down(1, centreOf(*layout.fire.get()));
    down(2, centreOf(*layout.aim.get()));
    world.frame();
    ASSERT_TRUE(probe->fire);
    ASSERT_TRUE(probe->aim);
    // No finger lifts here, so deactivating the root must by itself end both the held fire and the
    // latched aim.
    layout.root->setActive(false);
    world.frames(2);
    EXPECT_FALSE(probe->fire);
    EXPECT_FALSE(probe->aim);

    layout.root->setActive(true);
    // An offset of 130 units is full deflection, so the axis is known to be 1 before its stick is
    // destroyed.
    down(3, centreOf(*layout.stick.get()) + Vec2(130.0f, 0.0f));
    world.frame();
    ASSERT_NEAR(probe->horizontal, 1.0f, 1e-4f);
    world.scene().destroy(layout.stick->object());
    world.frames(2);
    EXPECT_FLOAT_EQ(probe->horizontal, 0.0f);
}

}  // namespace
