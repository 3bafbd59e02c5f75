// The base floor: the clock and the logs (the process log and each engine's own).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/log.h"

namespace {

using engine::Clock;

TEST(Clock, GameTimeFollowsTheScaleAndStandsStillAtZeroWhileRealTimeRuns) {
    Clock c;
    c.beginFrame(0.5);
    c.setTimeScale(2.0f);
    c.beginFrame(0.25);
    EXPECT_DOUBLE_EQ(c.time(), 0.5 + 0.5);
    EXPECT_FLOAT_EQ(c.deltaTime(), 0.5f);
    c.setTimeScale(0.0f);
    c.beginFrame(1.0);
    EXPECT_DOUBLE_EQ(c.time(), 1.0);
    EXPECT_FLOAT_EQ(c.deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), 1.0f);
    EXPECT_DOUBLE_EQ(c.realTime(), 1.75);
    EXPECT_EQ(c.frameCount(), 3u);
    // Nonsense settings cannot run time backwards or stall the fixed step.
    c.setTimeScale(-1.0f);
    EXPECT_EQ(c.timeScale(), 0.0f);
    c.setFixedDeltaTime(0.0f);
    EXPECT_GT(c.fixedDeltaTime(), 0.0f);
}

struct LogTest : ::testing::Test {
    engine::Log& log = engine::processLog();
    void SetUp() override {
        log.setEcho(false);
        log.clear();
    }
    void TearDown() override {
        log.clear();
        log.setEcho(true);
    }
};

TEST_F(LogTest, KeepsLinesWithTheirLevelAndCountsErrors) {
    log.info("started");
    log.warning("no clip 'x'");
    log.error("shader lit: broken");
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0], "started");
    EXPECT_EQ(log.lines()[1], "warning: no clip 'x'");
    EXPECT_EQ(log.lines()[2], "error: shader lit: broken");
    EXPECT_EQ(log.errorCount(), 1);
    log.clear();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(LogTest, ARunawayLoopKeepsOnlyTheNewestLinesButCountsEveryError) {
    const int n = 25000;
    for (int i = 0; i < n; ++i) log.error(std::to_string(i));
    EXPECT_LE(log.lines().size(), 10000u);
    EXPECT_EQ(log.lines().back(), "error: " + std::to_string(n - 1));
    EXPECT_EQ(log.errorCount(), n);
}

}  // namespace

namespace {

// What an engine logs stays in that engine's log and reaches the process log too, which is
// where code without an engine writes and what the "nothing was logged as an error" checks
// read.
TEST_F(LogTest, AnEngineLogKeepsItsOwnLinesAndPassesThemOnToTheProcessLog) {
    engine::Log first(&log), second(&log);
    {
        engine::ActiveLog active(first);
        engine::log().error("first broke");
        {
            engine::ActiveLog nested(second);
            engine::log().warning("second warned");
        }
        engine::log().info("first again");
    }
    engine::log().info("no engine");
    EXPECT_EQ(first.lines(), (std::vector<std::string>{"error: first broke", "first again"}));
    EXPECT_EQ(second.lines(), std::vector<std::string>{"warning: second warned"});
    EXPECT_EQ(first.errorCount(), 1);
    EXPECT_EQ(second.errorCount(), 0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"error: first broke", "warning: second warned",
                                                     "first again", "no engine"}));
    EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace
