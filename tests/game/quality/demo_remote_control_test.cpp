/*
 * Sets the request flags of DemoRemoteControl by hand and checks, through a fake that records its
 * calls, what they trigger on the next frame.
 */
#include "game/quality/demo_remote_control.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "tests/game/support/quality_switch_scene.h"

using namespace engine;
using namespace ridgeline;
using support::SwitchScene;

TEST(DemoRemoteControl, RequestsActOnceOnTheNextFrameInOrderOnOffToggle) {
    SwitchScene s;
    s.remote->enabledSettingsEnable = true;
    s.remote->enabledSettingsDisable = true;
    s.world.frame();
    EXPECT_FALSE(s.fake->on);
    s.remote->enabledSettingsEnable = true;
    s.remote->enabledSettingsDisable = true;
    // With all three set, on and off run first, so the toggle starts from off and leaves the fake
    // on.
    s.remote->toggleEnabled = true;
    s.world.frame();
    EXPECT_TRUE(s.fake->on);
    // Further frames add no calls, which shows that each request was used up.
    s.world.frames(3);
    EXPECT_EQ(s.fake->calls, (std::vector<std::string>{"on", "off", "on", "off", "toggle"}));
}

TEST(DemoRemoteControl, WithoutAnAdjusterLogsTheErrorOnce) {
    engine::testing::World world;
    // The log outlives this world, so errors are counted from here.
    const int errors = engine::log().errorCount();
    world.loadScene(
        [](Scene& s) { s.createObject("Remote").addComponent<DemoRemoteControl>().toggleEnabled = true; });
    world.frames(2);  // the request finds no adjuster: used up, nothing else logged
    EXPECT_EQ(engine::log().errorCount(), errors + 1);
    EXPECT_EQ(engine::log().lines().back().find("error") != std::string::npos, true);
}
