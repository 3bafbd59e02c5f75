/*
 * Drives the on-screen stick with simulated touches and reads the movement axes through the probe,
 * as a player controller would. A touch is placed in canvas units, a frame is stepped, and the
 * probe then holds what that frame saw.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"

namespace {

using engine::Vec2;
using touch::fixture::TouchControlsTest;

TEST_F(TouchControlsTest, DraggingTheStickSetsTheMovementAxesInTheSameFrame) {
    const Vec2 c = centreOf(*layout.stick.get());
    const float range = 130.0f;  // half of the 260-unit stick
    struct Case {
        const char* what;
        Vec2 offset;
        float horizontal, vertical;
    };
    // Canvas y grows downwards, so a finger moved by -130 gives vertical +1. The third case drags
    // 390 units down, three times the range, and still reads -1.
    const std::vector<Case> cases = {
        {"full right", {range, 0.0f}, 1.0f, 0.0f},
        {"up is forward", {0.0f, -range}, 0.0f, 1.0f},
        {"past the rim clamps", {0.0f, 3.0f * range}, 0.0f, -1.0f},
        {"inside the dead zone", {0.05f * range, 0.0f}, 0.0f, 0.0f},
    };
    down(1, c);
    world.frame();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        move(1, c + k.offset);
        world.frame();
        EXPECT_NEAR(probe->horizontal, k.horizontal, 1e-4f);
        EXPECT_NEAR(probe->vertical, k.vertical, 1e-4f);
    }
    // 65 of 130 units would be 0.5 without the dead zone.
    move(1, c + Vec2(range * 0.5f, 0.0f));
    world.frame();
    EXPECT_GT(probe->horizontal, 0.4f);  // half way, less the dead zone
    EXPECT_LT(probe->horizontal, 0.5f);
    // The knob follows the finger, within the rim.
    EXPECT_NEAR(centreOf(*layout.stick.get()).x, c.x, 1e-3f);
    engine::Object* knob = layout.stick->knob.get();
    ASSERT_NE(knob, nullptr);
    EXPECT_NEAR(engine::ui::rectOf(*knob, 1280, 720)->center().x, c.x + range * 0.5f, 1e-3f);

    up(1, c + Vec2(range * 0.5f, 0.0f));
    world.frame();
    EXPECT_FLOAT_EQ(probe->horizontal, 0.0f);
    EXPECT_NEAR(engine::ui::rectOf(*knob, 1280, 720)->center().x, c.x, 1e-3f);
}

TEST_F(TouchControlsTest, ReleasingTheStickLeavesAScriptedAxisAlone) {
    input.setAxis("Horizontal", -1.0f);  // as "axis Horizontal -1"
    const Vec2 c = centreOf(*layout.stick.get());
    down(1, c + Vec2(130.0f, 0.0f));
    world.frame();
    up(1, c);
    world.frame();
    // A second frame after the release would also show a late reset of the axis to zero.
    world.frame();
    EXPECT_FLOAT_EQ(probe->horizontal, -1.0f);
}

}  // namespace
