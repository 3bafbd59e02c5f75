/*
 * Checks that the engine's wall clock follows the system's time until it is set, and then runs on
 * simulated frame time from the set moment. The first test drives the clock object directly; the
 * second sends it text lines through a script runner and reads the same clock back. Expected
 * values are whole seconds counted from a fixed start, and they build on the jumps before them, so
 * the steps can't be reordered.
 */
#include "engine/platform/wall_clock.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "engine/automation/script_runner.h"
#include "engine/platform/culture.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

// Whole seconds, the milliseconds cut off. Two reads taken moments apart can fall on either side
// of a second, hence the tolerance of 1 against the system clock.
long long secondsOf(WallTime t) {
    return t.time_since_epoch().count() / 1000;
}

TEST(WallClock, RealTimeUntilSetThenSimulatedTime) {
    // A frame is 0.25 s here, so four frames make one second.
    engine::testing::World world(std::nullopt, 0.25);
    WallClock& wall = world.engine().wallClock();
    EXPECT_FALSE(wall.controlled());
    EXPECT_LE(std::abs(secondsOf(wall.now()) - secondsOf(WallClock::systemNow())), 1);

    const WallTime t0 = *Culture::parseIso("2026-12-23T10:00:00Z");
    wall.set(t0);
    EXPECT_EQ(wall.now(), t0);
    world.frames(4);  // one second of simulated time, however long it took
    EXPECT_EQ(secondsOf(wall.now()) - secondsOf(t0), 1);
    world.engine().clock().setTimeScale(0.0f);  // the date runs on while the game is paused
    world.frames(4);
    EXPECT_EQ(secondsOf(wall.now()) - secondsOf(t0), 2);
    wall.advance(43200);
    EXPECT_EQ(secondsOf(wall.now()) - secondsOf(t0), 43202);
    wall.advance(-3600);
    EXPECT_EQ(secondsOf(wall.now()) - secondsOf(t0), 39602);

    // Jumps whose milliseconds would overflow are refused whole, alone or summed.
    EXPECT_FALSE(wall.advance(9.2e15));
    EXPECT_FALSE(wall.advance(-9.2e15));
    EXPECT_FALSE(wall.advance(std::numeric_limits<double>::infinity()));
    // The first 4e15 is taken, the second would bring the sum to 8e15 and leaves the clock alone,
    // so going back 4e15 once returns to 39602.
    EXPECT_TRUE(wall.advance(4e15));
    EXPECT_FALSE(wall.advance(4e15));
    EXPECT_TRUE(wall.advance(-4e15));
    EXPECT_EQ(secondsOf(wall.now()) - secondsOf(t0), 39602);

    wall.reset();
    EXPECT_FALSE(wall.controlled());
    EXPECT_LE(std::abs(secondsOf(wall.now()) - secondsOf(WallClock::systemNow())), 1);
}

TEST(WallClock, ScriptLinesSetAndAdvanceIt) {
    engine::testing::World world;
    world.loadScene([](Scene&) {});
    std::ostringstream out;
    automation::ScriptRunner runner(
        world.engine(), world.ui(), world.frameTime(), [&] { world.frame(); }, out);
    const long long t0 = secondsOf(*Culture::parseIso("2026-12-23T10:00:00Z"));

    EXPECT_EQ(runner.execute("clock set 2026-12-23T10:00:00Z"), "");
    EXPECT_EQ(secondsOf(world.engine().wallClock().now()), t0);
    EXPECT_EQ(runner.execute("clock advance 43200"), "");
    // Waiting runs frames through the callback above, which adds 2 s to the 43200.
    EXPECT_EQ(runner.execute("wait 2"), "");
    EXPECT_EQ(secondsOf(world.engine().wallClock().now()), t0 + 43202);

    // A refused line and a fragment its message must hold; 315360001 is one past the limit.
    struct Bad {
        const char* line;
        const char* says;
    } bad[] = {{"clock set tomorrow", "2026-12-23T10:00:00"},
               {"clock set", "usage"},
               {"clock advance soon", "number of seconds"},
               {"clock advance 9.2e15", "from -315360000 to 315360000"},
               {"clock advance -9.2e15", "from -315360000 to 315360000"},
               {"clock advance 315360001", "from -315360000"},
               {"clock stop now", "usage"}};
    for (const Bad& b : bad) {
        const std::string message = runner.execute(b.line);
        EXPECT_NE(message.find(b.says), std::string::npos) << b.line << ": " << message;
    }
    EXPECT_EQ(secondsOf(world.engine().wallClock().now()), t0 + 43202);  // bad lines changed nothing
}

}  // namespace
