/*
 * Raises both switches at once, then one alone, and checks the adjuster's state and the calls it
 * recorded.
 */
#include "game/presentation/fly_over_cam_script.h"

#include <gtest/gtest.h>

#include "tests/game/support/quality_switch_scene.h"

using namespace ridgeline;
using support::SwitchScene;

TEST(FlyOverCamScript, BothSwitchesInOneFrameLeaveTheAdjusterOff) {
    SwitchScene s;
    s.fake->on = true;
    s.flyOver->enabledSettingsEnable = true;
    s.flyOver->enabledSettingsDisable = true;
    s.world.frame();
    EXPECT_FALSE(s.fake->on);
    EXPECT_FALSE(s.flyOver->enabledSettingsEnable);
    EXPECT_FALSE(s.flyOver->enabledSettingsDisable);
    s.flyOver->enabledSettingsEnable = true;
    s.world.frames(2);
    EXPECT_TRUE(s.fake->on);
    // Two frames follow the second request but add only one "on", so a served request is used up.
    EXPECT_EQ(s.fake->calls, (std::vector<std::string>{"on", "off", "on"}));
}
