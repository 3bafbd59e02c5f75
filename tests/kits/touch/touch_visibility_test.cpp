/*
 * Checks when the on-screen controls appear and disappear, using a headless world whose platform
 * flags stand in for a desktop, a phone or a forced touch mode. A small helper builds the scene
 * and feeds it keyboard or finger use, running a frame after each so that the visibility component
 * can react.
 */
#include "kits/touch/touch_visibility.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"

namespace {
struct Screen {
    engine::testing::World world;
    touch::TouchVisibility* visibility = nullptr;
    engine::Object* controls = nullptr;
    explicit Screen(bool touchScreen, bool forced = false) {
        // Both flags are set before the scene loads, so the component meets them from its first
        // frame.
        world.platform().setTouchScreen(touchScreen);
        world.platform().setTouchControlsForced(forced);
        world.loadScene([this](engine::Scene& s) {
            engine::Object& hud = s.createObject("Hud");
            controls = &s.createObject("TouchControls", &hud);
            // Sits on the parent, not on the controls it switches, so hiding them leaves its own
            // object active and able to show them again.
            visibility = &hud.addComponent<touch::TouchVisibility>();
            visibility->controls = controls;
        });
        world.frame();
    }
    bool shown() const { return controls->activeSelf(); }
    void keyboard() {
        world.engine().input().noteKeyboardMouseUse();
        world.frame();
    }
    void finger() {
        world.engine().input().touchDown(1, {0.2f, 0.8f});
        world.frame();
        world.engine().input().touchUp(1, {0.2f, 0.8f});
        world.frame();
    }
};
}  // namespace

// The on-screen controls follow the device in the player's hands.
TEST(TouchVisibility, ShownForFingersHiddenAfterAWhileOfKeyboardAndMouse) {
    Screen desktop(false);
    EXPECT_FALSE(desktop.shown()) << "a desktop starts without them";
    desktop.keyboard();
    EXPECT_FALSE(desktop.shown());
    desktop.finger();
    EXPECT_TRUE(desktop.shown()) << "the first finger brings them";
    desktop.world.advance(2.0);
    desktop.keyboard();
    EXPECT_TRUE(desktop.shown()) << "a key right after a touch does not hide them";
    // About five seconds have now passed since the touch. The quiet time needed before a key hides
    // the controls therefore lies between two and five seconds.
    desktop.world.advance(3.0);
    desktop.keyboard();
    EXPECT_FALSE(desktop.shown()) << "keyboard use a while after the last touch hides them";

    Screen phone(true);
    EXPECT_TRUE(phone.shown()) << "a touch screen starts with them";

    Screen forced(false, true);
    EXPECT_TRUE(forced.shown());
    forced.world.advance(10.0);
    forced.keyboard();
    EXPECT_TRUE(forced.shown()) << "--touch keeps them";
}
