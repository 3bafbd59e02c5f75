#include "kits/gore/dissolve_after_seconds.h"

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "tests/kits/gore/dissolve_fixture.h"

using namespace engine;
using namespace gore;
using gore_test::DissolveWorld;
using gore_test::setUp;

// A second tap after a finished sweep sets it going again, but the slice amount is where
// the first left it, so the very next step is already past the end.
TEST(Dissolve, ASecondTapAfterAFinishedSweepEndsAtOnce) {
    DissolveWorld w;
    Object& o = w.thing("Statue");
    auto& c = o.addComponent<DissolveAfterSeconds>();
    setUp(c, render::texture("Noise"));
    w.world.frame();
    w.tap();
    w.until([&] { return c.sliceAmount < 0 && !c.dissolve; });
    const float slice = c.sliceAmount;
    w.tap();
    w.world.frame();
    w.world.frame();  // the release
    EXPECT_FALSE(c.dissolve);
    EXPECT_LT(c.sliceAmount, slice);
    EXPECT_GT(c.sliceAmount, slice - 0.01f);
    EXPECT_LT(DissolveWorld::power(o), 0.2f);
}

// The countdown runs on game time and taps before it is over do nothing.
TEST(Dissolve, AfterSecondsWaitsForItsCountdown) {
    DissolveWorld w;
    auto& c = w.thing("Statue").addComponent<DissolveAfterSeconds>();
    setUp(c, render::texture("Noise"));
    c.timeToDissolve = 3.0f;
    w.world.frame();
    w.world.advance(1.0);
    w.tap();
    w.world.frames(3);
    EXPECT_FALSE(c.dissolve);
    w.world.engine().clock().setTimeScale(0.0f);
    w.world.advance(5.0);
    EXPECT_FALSE(c.timerOver);
    EXPECT_NEAR(c.timeToDissolve, 2.0f - 3.0f / 60.0f, 0.03f);
    w.world.engine().clock().setTimeScale(1.0f);
    w.world.advance(2.1);
    EXPECT_TRUE(c.timerOver);
    EXPECT_FALSE(c.dissolve);
    w.tap();
    w.world.frames(2);
    EXPECT_TRUE(c.dissolve);
}
