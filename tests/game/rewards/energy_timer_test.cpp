#include "game/rewards/energy_timer.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "game/data/profile_keys.h"
#include "tests/game/rewards/rewards_world.h"

using namespace engine;
using ridgeline::EnergyTimer;
namespace keys = ridgeline::keys;

namespace {

struct MeterScene : rewards_test::RewardsWorld {
    EnergyTimer* meter = nullptr;
    explicit MeterScene(int energy) {
        settings().setInt(keys::energy, energy);
        open();
    }
    // Every opening of the scene starts the meter again.
    void open() {
        world.loadScene([this](Scene& s) {
            Object& o = s.createObject("EnergyMeter");
            meter = &o.addComponent<EnergyTimer>();
            meter->time = &s.createObject("Time").addComponent<ui::Text>();
            meter->energyCount = &s.createObject("Energy").addComponent<ui::Text>();
        });
        world.frame();
    }
    std::string shown() { return meter->time->text; }
    int energy() { return settings().getInt(keys::energy); }
};

TEST(EnergyTimer, RefillsToFortyOneWholeHourAfterItStarted) {
    struct Case {
        double after;  // seconds after the start
        const char* shows;
        int energy;
    } cases[] = {
        {1, "00:59:58", 39},
        {3599, "00:00:00", 39},
        {3600, "00:00:00", 40},
        {24 * 3600 + 1800, "00:00:00", 40},  // back after 24 h 30 min: refilled, not waiting
    };
    for (const Case& c : cases) {
        MeterScene m(39);
        m.wall().advance(c.after);
        m.world.frame();
        EXPECT_EQ(m.shown(), c.shows) << c.after;
        EXPECT_EQ(m.energy(), c.energy) << c.after;
        EXPECT_EQ(m.meter->energyCount->text, std::to_string(c.energy));
    }
}

TEST(EnergyTimer, FullOrOverfullEnergyIsLeftAlone) {
    for (int energy : {40, 45}) {
        MeterScene m(energy);
        m.settings().setString(keys::energyTime, "not a stamp");  // not even read
        m.wall().advance(7200);
        m.world.frames(3);
        EXPECT_EQ(m.energy(), energy);
        EXPECT_EQ(m.shown(), "00:00:00");
        EXPECT_EQ(rewards_test::RewardsWorld::warnings(), 0);
    }
}

TEST(EnergyTimer, ReopeningTheSceneStartsANewHour) {
    MeterScene m(10);
    m.wall().advance(50 * 60);
    m.world.frame();
    EXPECT_EQ(m.shown(), "00:09:59");
    m.open();
    EXPECT_EQ(m.shown(), "00:59:59");
    m.wall().advance(59 * 60);
    m.world.frame();
    EXPECT_EQ(m.energy(), 10);
}

TEST(EnergyTimer, UnreadableOrFutureStampsRestartTheHour) {
    struct Case {
        const char* stamp;
        int warnings;
    } cases[] = {{"23.12.2026 09:00:00", 1}, {"", 1}, {"12/23/2026 3:00:00 PM", 0}};  // the last is 5 h ahead
    for (const Case& c : cases) {
        MeterScene m(12);
        m.settings().setString(keys::energyTime, c.stamp);
        m.world.frames(60);
        EXPECT_EQ(m.settings().getString(keys::energyTime), "12/23/2026 10:00:00 AM") << c.stamp;
        EXPECT_EQ(m.shown(), "00:59:58") << c.stamp;  // a second of frames later
        EXPECT_EQ(rewards_test::RewardsWorld::warnings(), c.warnings) << c.stamp;
        m.wall().advance(3600);
        m.world.frame();
        EXPECT_EQ(m.energy(), 40) << c.stamp;
    }
}

// What a stamp says is kept between frames; a stamp written behind the meter's back (a
// script, another screen) or a change of culture is read afresh on the next frame.
TEST(EnergyTimer, AStampChangedBetweenFramesIsReadAfresh) {
    MeterScene m(12);
    m.world.frames(2);
    EXPECT_EQ(m.shown(), "00:59:59");
    m.settings().setString(keys::energyTime, m.stampAgo(30 * 60));
    m.world.frame();
    EXPECT_EQ(m.shown(), "00:29:59");
    m.settings().setString(keys::energyTime, m.stampAgo(3600));
    m.world.frame();
    EXPECT_EQ(m.energy(), 40);

    MeterScene german(12);
    german.settings().setString(keys::energyTime, german.stampAgo(10 * 60));
    german.world.frame();
    EXPECT_EQ(german.shown(), "00:49:59");
    // The same text is no stamp at all to a German reader: the hour starts again.
    german.world.engine().setCulture(engine::Culture("de_DE"));
    german.world.frame();
    EXPECT_EQ(german.shown(), "00:59:59");
    EXPECT_EQ(rewards_test::RewardsWorld::warnings(), 1);
}

}  // namespace
