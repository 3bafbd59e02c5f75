// The remote switch and the fly-over camera's switch of the quality auto-adjuster, and
// the small spinners.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/testing/world.h"
#include "game/presentation/fly_over_cam_script.h"
#include "game/quality/auto_quality.h"
#include "game/quality/demo_remote_control.h"
#include "game/quality/edge_climb_trigger_activate.h"
#include "game/quality/frame_cap.h"
#include "game/quality/rotator.h"
#include "services/quality/quality.h"

using namespace engine;
using namespace ridgeline;
using services::quality::FakeQualityAdjuster;

namespace {

// Both switches work on the same fake adjuster, so its call list shows what each request did and
// in which order. The remote reaches the adjuster component directly, while the fly-over script is
// given the object that carries it.
struct SwitchScene {
    engine::testing::World world;
    std::shared_ptr<FakeQualityAdjuster> fake = std::make_shared<FakeQualityAdjuster>();
    DemoRemoteControl* remote = nullptr;
    FlyOverCamScript* flyOver = nullptr;

    SwitchScene() {
        // The fake is registered before the scene is loaded, so it is in place before a component
        // of the scene can look for the service.
        world.engine().services().set<services::quality::QualityAdjuster>(fake);
        world.loadScene([&](Scene& s) {
            Object& manager = s.createObject("SettingsManager");
            auto& auto_ = manager.addComponent<AutoQuality>();
            remote = &s.createObject("Remote").addComponent<DemoRemoteControl>();
            remote->settings = &auto_;
            flyOver = &s.createObject("FlyOver").addComponent<FlyOverCamScript>();
            flyOver->settingsManager = &manager;
        });
        // The first frame lets the components start; what they told the adjuster meanwhile is
        // dropped, so each test's expected list begins empty.
        world.frame();
        fake->calls.clear();
    }
};

}  // namespace

// Requests are handled in a fixed order whatever order they were set in. The first frame gives on,
// off and ends off; the second gives on, off, toggle and ends on.
TEST(DemoRemoteControl, RequestsActOnceOnTheNextFrameInOrderOnOffToggle) {
    SwitchScene s;
    s.remote->enabledSettingsEnable = true;
    s.remote->enabledSettingsDisable = true;
    s.world.frame();
    EXPECT_FALSE(s.fake->on);
    s.remote->enabledSettingsEnable = true;
    s.remote->enabledSettingsDisable = true;
    s.remote->toggleEnabled = true;
    s.world.frame();
    EXPECT_TRUE(s.fake->on);
    // Three idle frames add nothing to the list, which shows that a request is used up by the
    // frame that handles it.
    s.world.frames(3);
    EXPECT_EQ(s.fake->calls, (std::vector<std::string>{"on", "off", "on", "off", "toggle"}));
}

TEST(FlyOverCamScript, BothSwitchesInOneFrameLeaveTheAdjusterOff) {
    SwitchScene s;
    // Starting from on means that the final off must come from the disable request.
    s.fake->on = true;
    s.flyOver->enabledSettingsEnable = true;
    s.flyOver->enabledSettingsDisable = true;
    s.world.frame();
    EXPECT_FALSE(s.fake->on);
    EXPECT_FALSE(s.flyOver->enabledSettingsEnable);
    EXPECT_FALSE(s.flyOver->enabledSettingsDisable);
    s.flyOver->enabledSettingsEnable = true;
    // Two frames for one request: a flag that stayed set would put a second "on" at the end of the
    // list.
    s.world.frames(2);
    EXPECT_TRUE(s.fake->on);
    EXPECT_EQ(s.fake->calls, (std::vector<std::string>{"on", "off", "on"}));
}

TEST(DemoRemoteControl, WithoutAnAdjusterLogsTheErrorOnce) {
    engine::testing::World world;
    // The log is shared and outlives a single world, so errors are counted from here rather than
    // from zero.
    const int errors = engine::log().errorCount();
    world.loadScene(
        [](Scene& s) { s.createObject("Remote").addComponent<DemoRemoteControl>().toggleEnabled = true; });
    world.frames(2);  // the request finds no adjuster: used up, nothing else logged
    EXPECT_EQ(engine::log().errorCount(), errors + 1);
    EXPECT_EQ(engine::log().lines().back().find("error") != std::string::npos, true);
}

// Two components ask for different frame rates, 60 and 30, and the one on the object created later
// has the last word.
TEST(FrameCap, LastStartStepWins) {
    engine::testing::World world;
    world.loadScene([](Scene& s) {
        s.createObject("Cap").addComponent<FrameCap>().frameRate = 60;
        s.createObject("Target").addComponent<TargetFrame>().rate = 30;
    });
    // Set after loading but before the first frame, so the 0 read below shows that the start step
    // switches vertical sync off.
    world.engine().clock().setVSyncCount(1);
    world.frame();
    EXPECT_EQ(world.engine().clock().targetFrameRate(), 30);
    EXPECT_EQ(world.engine().clock().vSyncCount(), 0);
}

// Half a second gives 35 and 25 degrees, which is 70 and 50 degrees per second. The 1.5 degree
// tolerance leaves room for one frame more or less: 70 / 60 is about 1.2.
TEST(Rotator, SpinnersTurnOnGameTimeAndStopWhilePaused) {
    engine::testing::World world;
    Object *a = nullptr, *b = nullptr;
    world.loadScene([&](Scene& s) {
        a = &s.createObject("A");
        a->addComponent<Rotator>();
        b = &s.createObject("B");
        b->addComponent<rotation>();
    });
    world.advance(0.5);
    // This is the angle of the whole rotation, whatever its axis, so one helper serves both
    // spinners.
    auto yaw = [](Object* o) { return glm::degrees(glm::angle(o->local().rotation)); };
    EXPECT_NEAR(yaw(a), 35.0f, 1.5f);
    EXPECT_NEAR(yaw(b), 25.0f, 1.5f);
    world.engine().clock().setTimeScale(0.0f);
    const float held = yaw(a);
    // At scale 1 these 30 frames would add about another 35 degrees.
    world.frames(30);
    EXPECT_FLOAT_EQ(yaw(a), held);
}

TEST(EdgeClimbTriggerActivate, AnyColliderEnteringArmsTheOtherTriggerForGood) {
    engine::testing::World world;
    physics::BoxCollider* armed = nullptr;
    Object* walker = nullptr;
    world.loadScene([&](Scene& s) {
        Object& t = s.createObject("Trigger");
        t.addComponent<physics::BoxCollider>(Vec3(2.0f)).isTrigger = true;
        Object& other = s.createObject("Edge");
        // The edge stands at x = 20, clear of both places the walker visits (10 and 0), so it
        // can't be touched by the walker itself.
        other.local().position = {20.0f, 0.0f, 0.0f};
        armed = &other.addComponent<physics::BoxCollider>(Vec3(1.0f));
        armed->isTrigger = true;
        armed->setEnabled(false);
        t.addComponent<EdgeClimbTriggerActivate>().triggerToActivate = armed;
        walker = &s.createObject("Walker");
        walker->local().position = {10.0f, 0.0f, 0.0f};
        walker->addComponent<physics::BoxCollider>(Vec3(0.5f));
    });
    world.frames(3);
    EXPECT_FALSE(armed->isEnabled());
    // The walker moves into the trigger at the origin; the frames that follow let physics notice
    // the overlap and report it.
    walker->local().position = {0.0f, 0.0f, 0.0f};
    world.frames(3);
    EXPECT_TRUE(armed->isEnabled());
    // Leaving must not undo the arming, so the collider is checked again with the walker back
    // outside.
    walker->local().position = {10.0f, 0.0f, 0.0f};
    world.frames(3);
    EXPECT_TRUE(armed->isEnabled());
}
