/*
 * Checks that a sensitivity written in the look control's frame hook already scales that frame's
 * mouse input.
 */
#include "kits/shooter/look_control.h"

#include <gtest/gtest.h>

#include "fixture.h"

using namespace shooter;
using engine::Vec3;

TEST(LookControl, AppliesTheSensitivitySetInItsFrameHook) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s);
    float setting = 0.4f;
    // Captures setting by reference, so later changes reach the hook.
    parts.look->onFrame.connect([&](LookControl& l) { l.sensitivity = setting * 3.0f + 2.0f; });
    world.frame();
    float yaw = parts.look->yaw();
    world.engine().input().addAxisDelta("Mouse X", 1.0f);
    world.frame();
    // 0.4 * 3 + 2 = 3.2 for one unit.
    EXPECT_NEAR(parts.look->yaw(), yaw - 3.2f, 1e-3f);
    setting = 1.0f;  // changed between frames: used in the very next one
    world.engine().input().addAxisDelta("Mouse Y", 1.0f);
    world.frame();
    EXPECT_NEAR(parts.look->pitch(), 5.0f, 1e-3f);
}
