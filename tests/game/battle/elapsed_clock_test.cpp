#include "game/battle/elapsed_clock.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"

using namespace ridgeline;

// Levels without a countdown show the fighting time counting up in the clock's place; it
// stands still while the game is paused.
TEST(ElapsedClock, CountsTheFightingTimeUpAndHoldsWhilePaused) {
    engine::testing::World world;
    ElapsedClock* clock = nullptr;
    world.loadScene([&](engine::Scene& s) {
        engine::Object& o = s.createObject("clock");
        auto& t = o.addComponent<engine::ui::Text>();
        clock = &o.addComponent<ElapsedClock>();
        clock->text = &t;
    });
    world.frame();
    EXPECT_EQ(clock->text->text, "0:00");
    world.advance(61.3);
    EXPECT_EQ(clock->text->text, "1:01");
    world.engine().clock().setTimeScale(0.0f);
    world.advance(30.0);
    EXPECT_EQ(clock->text->text, "1:01");
    world.engine().clock().setTimeScale(1.0f);
    world.advance(59.0);
    EXPECT_EQ(clock->text->text, "2:00");
}

// Hiding the HUD ends its waiting routines; the count must still show once it is back.
TEST(ElapsedClock, KeepsShowingTheTimeAfterTheHudIsHiddenAndShown) {
    engine::testing::World world;
    ElapsedClock* clock = nullptr;
    engine::Object* hud = nullptr;
    world.loadScene([&](engine::Scene& s) {
        hud = &s.createObject("hud");
        engine::Object& o = s.createObject("clock", hud);
        auto& t = o.addComponent<engine::ui::Text>();
        clock = &o.addComponent<ElapsedClock>();
        clock->text = &t;
    });
    world.advance(2.0);
    hud->setActive(false);
    world.advance(5.0);
    hud->setActive(true);
    world.advance(10.3);
    EXPECT_EQ(clock->text->text, "0:12") << "a hidden clock does not count";
}
