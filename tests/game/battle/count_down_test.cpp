/*
 * Checks the mission countdown: which levels have one, how it runs down, and how it behaves when
 * the game is paused or the HUD is hidden. The fixture stores the level first and then loads a
 * clock under a HUD object, starting from a placeholder text. The tests step the world and compare
 * the shown text with the time left and the stopped flag in the run state. The text is refreshed
 * in steps, so the chosen times leave some room around each refresh.
 */
#include "game/battle/count_down.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/world.h"
#include "game/data/profile_keys.h"
#include "game/data/run_state.h"

using namespace ridgeline;

using namespace engine;

namespace {
// The clock sits on the HUD, which the level-1 cut scene hides and START shows again.
struct ClockScene {
    engine::testing::World world;
    CountDown* cd = nullptr;
    Object* hud = nullptr;
    explicit ClockScene(int level) {
        // The level is stored before the scene loads, so it is in place when the clock first looks
        // for its allotted time.
        world.engine().settings().setInt(keys::LevelCount, level);
        world.loadScene([this](Scene& s) {
            hud = &s.createObject("hud");
            // As a child of the HUD the clock goes inactive with it, which the test of hiding and
            // showing depends on.
            Object& o = s.createObject("clock", hud);
            auto& t = o.addComponent<ui::Text>();
            t.text = "--:--";
            cd = &o.addComponent<CountDown>();
            cd->text = &t;
        });
    }
    std::string shown() { return cd->text->text; }
    bool stopped() { return runState(world.engine()).missionClockStopped; }
};
}  // namespace

TEST(CountDown, LevelOneStartsAtThreeMinutesAndShowsTwoFiftyNine) {
    ClockScene c(1);
    c.world.frame();
    // One frame has already been taken from the 180 s, so 2 minutes and nearly 60 seconds are
    // left, shown as 59.
    EXPECT_EQ(c.shown(), "2:59");
    c.world.advance(60.3);  // the text follows every 0.2 s
    EXPECT_EQ(c.shown(), "1:59");
}

TEST(CountDown, LevelsWithoutAClockLeaveTheText) {
    // 0 lies below the first level, 31 is the first one past the clocked levels and 60 is the last
    // level. The untouched placeholder shows that nothing was written.
    for (int level : {0, 31, 60}) {
        ClockScene c(level);
        c.world.frames(30);
        EXPECT_EQ(c.shown(), "--:--");
        EXPECT_TRUE(c.stopped());
    }
}

TEST(CountDown, FreezesWhilePausedAndStopsAtZero) {
    ClockScene c(1);
    c.world.frame();
    c.world.engine().clock().setTimeScale(0.0f);
    // With a time scale of 0 these 30 seconds add no game time, so the text may not move.
    c.world.advance(30.0);
    EXPECT_EQ(c.shown(), "2:59");
    c.world.engine().clock().setTimeScale(1.0f);
    // One second more than the full 180, so the clock must hold at zero and not run below it.
    c.world.advance(181.0);
    EXPECT_EQ(c.shown(), "0:00");
    EXPECT_TRUE(c.stopped());
    EXPECT_FLOAT_EQ(c.cd->minutes, 0.0f);
}

// Hiding the HUD ends its objects' waiting routines; the text must still follow the time
// left once the HUD is back, whether it was hidden while the game stood still (the
// fly-over) or while it ran.
TEST(CountDown, AfterTheHudIsHiddenAndShownTheTextFollowsTheTimeLeft) {
    for (float scaleWhileHidden : {0.0f, 1.0f}) {
        SCOPED_TRACE(scaleWhileHidden);
        ClockScene c(1);
        c.world.frame();
        c.world.engine().clock().setTimeScale(scaleWhileHidden);
        c.hud->setActive(false);
        // These five seconds must not count in either case. Only the ten after the HUD returns do:
        // 180 - 10 leaves 170 s, or 2:50, where a clock that ran on while hidden would show about
        // 2:45.
        c.world.advance(5.0);
        c.world.engine().clock().setTimeScale(1.0f);
        c.hud->setActive(true);
        c.world.frame();
        auto left = [&] { return runState(c.world.engine()).missionTimeLeft; };
        c.world.advance(10.0);
        EXPECT_EQ(c.shown(), "2:50") << "counting on screen after the HUD came back";
        EXPECT_NEAR(left(), 170.0f, 0.1f) << "a hidden clock neither counts nor jumps";
    }
}

TEST(CountDown, FormatCapsAndRounds) {
    EXPECT_EQ(CountDown::format(2, 59), "2:59");
    // Half a second rounds up, so 4.5 becomes 05; the seconds are padded to two digits.
    EXPECT_EQ(CountDown::format(0, 4.5f), "0:05");
}

TEST(CountDown, LaterLevelsNeverGetLessTimeAndOnlyTheFirstThirtyHaveAClock) {
    float before = 0.0f;
    for (int level = 1; level <= 30; ++level) {
        auto allotted = CountDown::allottedFor(level);
        ASSERT_TRUE(allotted) << level;
        EXPECT_GE(*allotted, before) << level;
        before = *allotted;
    }
    // The loop would also accept the same time for all levels; this asks that level 30 gets more
    // than level 1.
    EXPECT_GT(before, *CountDown::allottedFor(1));
    for (int level : {0, 31, 60}) EXPECT_FALSE(CountDown::allottedFor(level)) << level;
}
