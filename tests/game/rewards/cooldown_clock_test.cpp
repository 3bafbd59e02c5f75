/*
 * Runs the two cooldown clocks on game time and checks their permission key and the text they
 * draw. A clock writes 1 to its key when it starts, begins counting when it finds the key at 0,
 * and writes 1 again when the time is up. The text is redrawn every 0.2 seconds and not on each
 * frame, so the tests advance 0.25 seconds to be sure of a fresh draw.
 */
#include "game/rewards/cooldown_clock.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "game/data/profile_keys.h"
#include "tests/game/rewards/rewards_world.h"

using namespace engine;
using ridgeline::CooldownClock;
using ridgeline::StaticTime;
using ridgeline::VideoTime;

namespace {

template <class C>
struct ClockScene : rewards_test::RewardsWorld {
    C* clock = nullptr;
    ClockScene() {
        world.loadScene([this](Scene& s) {
            Object& o = s.createObject("Clock");
            clock = &o.addComponent<C>();
            // The clock draws into this text, so it is set before the first frame runs.
            clock->Statictext = &o.addComponent<ui::Text>();
        });
        world.frame();
    }
    int key() { return settings().getInt(clock->permissionKey()); }
    std::string shown() { return clock->Statictext->text; }
};

TEST(CooldownClocks, StartByTheirKeyCountDownAndSetItAgain) {
    struct Case {
        const char* key;
        float countdown;
        const char* afterAFifth;  // 0.2 s after the key was cleared
    };
    // A generic lambda, because the scenes of the two clocks are different types.
    auto run = [](auto& c, const Case& k) {
        EXPECT_STREQ(c.clock->permissionKey(), k.key);
        EXPECT_EQ(c.key(), 1);  // written when the clock starts
        c.settings().setInt(k.key, 0);
        c.world.frame();
        EXPECT_EQ(c.shown(), "0:00");  // drawn before the first step: the previous values
        EXPECT_TRUE(c.clock->running());
        c.world.advance(0.25);  // the next draw, 0.2 s of game time later
        // 120 - 0.2 = 119.8 seconds is drawn as 1:59, and 299.8 as 4:59: fractions are cut off.
        EXPECT_EQ(c.shown(), k.afterAFifth);
        c.settings().setInt(k.key, 0);  // clearing again while cooling changes nothing
        // For the 120 second clock this comes to 0.25 + 119 = 119.25 seconds, so the key is still
        // 0; the next second carries it past the end.
        c.world.advance(k.countdown - 1.0f);
        EXPECT_EQ(c.key(), 0);
        EXPECT_EQ(c.shown(), "0:01");
        c.world.advance(1.0);
        EXPECT_EQ(c.key(), 1);
        EXPECT_FALSE(c.clock->running());
        EXPECT_TRUE(c.clock->once);
    };
    {
        ClockScene<StaticTime> c;
        run(c, {"StaticAllow", 120.0f, "1:59"});
    }
    {
        ClockScene<VideoTime> c;
        run(c, {"VideoAllow", 300.0f, "4:59"});
    }
}

// Seconds are cut, not rounded: 59.6 shows 0:59 rather than 1:00, and 0.3 already shows 0:00 while
// time is left.
TEST(CooldownClocks, MinutesAndSecondsAsShown) {
    struct Case {
        float left;
        const char* shows;
    } cases[] = {{60.4f, "1:00"}, {59.6f, "0:59"}, {119.5f, "1:59"}, {5.4f, "0:05"}, {0.3f, "0:00"}};
    for (const Case& c : cases) {
        ClockScene<StaticTime> s;
        s.clock->startTimer(c.left + 0.2f);  // drawn again 0.2 s later, with `left` to go
        s.world.advance(0.25);
        EXPECT_EQ(s.shown(), c.shows) << c.left;
        EXPECT_EQ(s.key(), 1) << "startTimer leaves the key alone";
    }
}

TEST(CooldownClocks, StandStillAtTimeScaleZero) {
    ClockScene<VideoTime> c;
    c.settings().setInt("VideoAllow", 0);
    c.world.advance(10.0);
    c.world.engine().clock().setTimeScale(0.0f);
    const float left = c.clock->timeLeft;
    const std::string text = c.shown();
    // 400 seconds exceed the whole 300 second cooldown, so a clock that ignored the time scale
    // would have finished and set its key back to 1.
    c.world.advance(400.0);
    EXPECT_FLOAT_EQ(c.clock->timeLeft, left);
    EXPECT_EQ(c.shown(), text);
    EXPECT_EQ(c.key(), 0);
}

}  // namespace
