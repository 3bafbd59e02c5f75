#include "game/battle/count_down.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "game/data/profile_keys.h"
#include "game/data/run_state.h"

using namespace ridgeline;

using namespace engine;

namespace {
struct ClockScene {
    engine::testing::World world;
    CountDown* cd = nullptr;
    explicit ClockScene(int level) {
        world.engine().settings().setInt(keys::LevelCount, level);
        world.loadScene([this](Scene& s) {
            Object& o = s.createObject("clock");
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
    EXPECT_EQ(c.shown(), "2:59");
    c.world.advance(60.3);  // the text follows every 0.2 s
    EXPECT_EQ(c.shown(), "1:59");
}

TEST(CountDown, LevelsWithoutAClockLeaveTheText) {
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
    c.world.advance(30.0);
    EXPECT_EQ(c.shown(), "2:59");
    c.world.engine().clock().setTimeScale(1.0f);
    c.world.advance(181.0);
    EXPECT_EQ(c.shown(), "0:00");
    EXPECT_TRUE(c.stopped());
    EXPECT_FLOAT_EQ(c.cd->minutes, 0.0f);
}

TEST(CountDown, FormatCapsAndRounds) {
    EXPECT_EQ(CountDown::format(2, 59), "2:59");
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
    EXPECT_GT(before, *CountDown::allottedFor(1));
    for (int level : {0, 31, 60}) EXPECT_FALSE(CountDown::allottedFor(level)) << level;
}
