// The base floor: the clock and the logs (the process log and each engine's own).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/testing/world.h"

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

// Logs a line naming its engine every frame, and an error once.
class Chatter : public engine::Component {
public:
    std::string name;
    void update() override {
        engine::log().info(name + " frame");
        if (!erred_) engine::log().error(name + " broke");
        erred_ = true;
    }

private:
    bool erred_ = false;
};

TEST_F(LogTest, TwoEnginesInOneProcessKeepTheirLogsApart) {
    engine::testing::World a, b;
    a.loadScene([](engine::Scene& s) { s.createObject("A").addComponent<Chatter>().name = "a"; });
    b.loadScene([](engine::Scene& s) { s.createObject("B").addComponent<Chatter>().name = "b"; });
    for (int i = 0; i < 2; ++i) {
        a.frame();
        b.frame();
    }
    auto count = [](const engine::Log& l, const std::string& text) {
        return std::count(l.lines().begin(), l.lines().end(), text);
    };
    const engine::Log& logA = a.engine().log();
    const engine::Log& logB = b.engine().log();
    EXPECT_EQ(count(logA, "a frame"), 2);
    EXPECT_EQ(count(logA, "b frame"), 0);
    EXPECT_EQ(count(logB, "b frame"), 2);
    EXPECT_EQ(count(logB, "a frame"), 0);
    EXPECT_EQ(logA.errorCount(), 1);
    EXPECT_EQ(logB.errorCount(), 1);
    EXPECT_EQ(log.errorCount(), 2);
    // Between frames no engine is at work: a line goes to the process log alone.
    engine::log().info("between frames");
    EXPECT_EQ(count(log, "between frames"), 1);
    EXPECT_EQ(count(logA, "between frames"), 0);
}

}  // namespace
