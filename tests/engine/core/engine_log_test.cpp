// Each engine keeps its own log: two test worlds in one process never see each other's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/testing/world.h"

namespace {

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

// Logs a line naming its engine every frame, and an error once.
class Chatter : public engine::Component {
public:
    explicit Chatter(std::string n) : name(std::move(n)) {}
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
    a.loadScene([](engine::Scene& s) { s.createObject("A").addComponent<Chatter>("a"); });
    b.loadScene([](engine::Scene& s) { s.createObject("B").addComponent<Chatter>("b"); });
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
