/*
 * Runs the touch controls end to end in a headless world. Simulated fingers enter through the
 * engine's input, the controls turn them into named axes and buttons, and a probe component reads
 * those back in its update. The fixture builds the HUD first, then the controls, then the probe. A
 * touch shows in the probe only after a frame, so the tests place or move fingers, run frames and
 * then check.
 */
#include <gtest/gtest.h>

#include "engine/input/cross_input.h"
#include "engine/testing/world.h"
#include "engine/ui/ui.h"
#include "kits/touch/touch_layout.h"

namespace {

using engine::Vec2;

// Reads the named state in update, as a player controller would.
class Probe : public engine::Component {
public:
    float horizontal = 0, vertical = 0, lookX = 0, lookY = 0;
    bool fire = false, fireDown = false, reloadDown = false, aim = false;
    // Overwrites each field every frame, so a press edge is visible only until the next frame; a
    // test that runs two frames after a press finds fireDown false again.
    void update() override {
        engine::CrossInput in(input());
        horizontal = in.getAxis("Horizontal");
        vertical = in.getAxis("Vertical");
        lookX = in.getAxis("Mouse X");
        lookY = in.getAxis("Mouse Y");
        fire = in.getButton("Fire1");
        fireDown = in.getButtonDown("Fire1");
        reloadDown = in.getButtonDown("Reload");
        aim = in.getButton("Aim");
    }
};

// A HUD canvas at the reference size of the 1280x720 headless screen, with the standard
// control set; fingers are placed in canvas units.
class TouchControlsTest : public ::testing::Test {
protected:
    engine::testing::World world;
    // Bound to the engine inside world, so world has to stay declared above it: members are
    // initialised in declaration order.
    engine::Input& input = world.engine().input();
    touch::TouchLayout layout;
    Probe* probe = nullptr;
    engine::Object* canvas = nullptr;

    void SetUp() override {
        world.loadScene([this](engine::Scene& s) {
            canvas = &s.createObject("HUD");
            canvas->addComponent<engine::ui::Canvas>();
            // Must come before buildTouchLayout, which puts its controls above whatever the HUD
            // already holds. Calling it from SetUp rather than a constructor lets a derived
            // fixture's override run.
            buildHud(*canvas);
            layout = touch::buildTouchLayout(*canvas);
            probe = &s.createObject("Player").addComponent<Probe>();
        });
        // Gives the new scene one frame before a test puts down its first finger.
        world.frame();
    }
    // HUD drawn under the controls.
    virtual void buildHud(engine::Object&) {}
    // The input takes touch positions as fractions of the screen: canvas point (640, 360) becomes
    // (0.5, 0.5).
    static Vec2 viewport(Vec2 canvasPoint) { return canvasPoint / Vec2(1280.0f, 720.0f); }
    // The component's object needs a rectangle, because the result of rectOf is dereferenced at
    // once. The size passed must match the one viewport divides by, or fingers would miss their
    // targets.
    Vec2 centreOf(engine::Component& c) { return engine::ui::rectOf(c.object(), 1280, 720)->center(); }
    void down(std::int64_t id, Vec2 p) { input.touchDown(id, viewport(p)); }
    void move(std::int64_t id, Vec2 p) { input.touchMoved(id, viewport(p)); }
    void up(std::int64_t id, Vec2 p) { input.touchUp(id, viewport(p)); }
};

TEST_F(TouchControlsTest, DraggingTheStickSetsTheMovementAxesInTheSameFrame) {
    const Vec2 c = centreOf(*layout.stick.get());
    const float range = 130.0f;  // half of the 260-unit stick
    struct Case {
        const char* what;
        Vec2 offset;
        float horizontal, vertical;
    };
    // Canvas y grows downward, so a negative y offset means forward. The third case drags 390
    // units, three times the range, and must still give exactly -1; the last moves only 6.5 units
    // and must give 0.
    const std::vector<Case> cases = {
        {"full right", {range, 0.0f}, 1.0f, 0.0f},
        {"up is forward", {0.0f, -range}, 0.0f, 1.0f},
        {"past the rim clamps", {0.0f, 3.0f * range}, 0.0f, -1.0f},
        {"inside the dead zone", {0.05f * range, 0.0f}, 0.0f, 0.0f},
    };
    down(1, c);
    world.frame();
    // The finger stays down between cases, so each one also shows that the axis of the case before
    // is cleared: after full right, moving to the top must bring horizontal back to 0.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        move(1, c + k.offset);
        world.frame();
        EXPECT_NEAR(probe->horizontal, k.horizontal, 1e-4f);
        EXPECT_NEAR(probe->vertical, k.vertical, 1e-4f);
    }
    move(1, c + Vec2(range * 0.5f, 0.0f));
    world.frame();
    // The finger is 65 of 130 units out, a raw deflection of 0.5, and the dead zone takes a little
    // off that.
    EXPECT_GT(probe->horizontal, 0.4f);  // half way, less the dead zone
    EXPECT_LT(probe->horizontal, 0.5f);
    // The knob follows the finger, within the rim.
    EXPECT_NEAR(centreOf(*layout.stick.get()).x, c.x, 1e-3f);
    // Only the knob moves, to 65 units right of the centre; the stick's own rectangle stays where
    // it was, so later offsets from c remain valid.
    engine::Object* knob = layout.stick->knob.get();
    ASSERT_NE(knob, nullptr);
    EXPECT_NEAR(engine::ui::rectOf(*knob, 1280, 720)->center().x, c.x + range * 0.5f, 1e-3f);

    // Lifting the finger must both zero the axis and bring the knob back to the centre, even
    // though the finger leaves from half way out.
    up(1, c + Vec2(range * 0.5f, 0.0f));
    world.frame();
    EXPECT_FLOAT_EQ(probe->horizontal, 0.0f);
    EXPECT_NEAR(engine::ui::rectOf(*knob, 1280, 720)->center().x, c.x, 1e-3f);
}

TEST_F(TouchControlsTest, StickAndLookPadWorkTogetherWithTwoFingers) {
    const Vec2 stick = centreOf(*layout.stick.get());
    const Vec2 look{900.0f, 200.0f};
    down(1, stick);
    down(2, look);
    world.frame();
    move(1, stick + Vec2(0.0f, -130.0f));
    move(2, look + Vec2(40.0f, -10.0f));
    world.frame();
    EXPECT_NEAR(probe->vertical, 1.0f, 1e-4f);
    EXPECT_NEAR(probe->lookX, 4.0f, 1e-4f);  // 0.1 per canvas unit
    EXPECT_NEAR(probe->lookY, 1.0f, 1e-4f);  // dragging up looks up
    world.frame();                           // the look finger rests: no more turning, the stick still pushes
    EXPECT_FLOAT_EQ(probe->lookX, 0.0f);
    EXPECT_NEAR(probe->vertical, 1.0f, 1e-4f);

    // The look finger sliding over the stick stays a look finger.
    move(2, stick);
    world.frame();
    // At 0.1 per unit, a turn below -10 takes more than 100 units of leftward travel, which the
    // way from x = 940 to the stick exceeds. Finger 1 still owns the stick, so vertical must not
    // change.
    EXPECT_LT(probe->lookX, -10.0f);
    EXPECT_NEAR(probe->vertical, 1.0f, 1e-4f);
}

// A released stick has to withdraw its own value and not write a zero, or the -1 set from outside
// would be lost.
TEST_F(TouchControlsTest, ReleasingTheStickLeavesAScriptedAxisAlone) {
    input.setAxis("Horizontal", -1.0f);  // as "axis Horizontal -1"
    const Vec2 c = centreOf(*layout.stick.get());
    down(1, c + Vec2(130.0f, 0.0f));
    world.frame();
    up(1, c);
    world.frame();
    // One more frame catches a stick that would still write to the axis after the frame of the
    // release.
    world.frame();
    EXPECT_FLOAT_EQ(probe->horizontal, -1.0f);
}

TEST_F(TouchControlsTest, FireButtonHoldsFire1WhileTouchedEvenWhenTheFingerSlidesOff) {
    const Vec2 fire = centreOf(*layout.fire.get());
    down(3, fire);
    world.frame();
    EXPECT_TRUE(probe->fireDown);
    EXPECT_TRUE(probe->fire);
    // The tint is the visible side of the press and must change in the same frame as the input.
    EXPECT_EQ(layout.fire->object().getComponent<engine::ui::Image>()->color, layout.fire->pressedColor);
    move(3, fire + Vec2(-200.0f, 0.0f));
    world.frames(2);
    EXPECT_TRUE(probe->fire);
    EXPECT_FALSE(probe->fireDown);
    EXPECT_FLOAT_EQ(probe->lookX, 0.0f);  // the fire finger never turns the view
    up(3, fire);
    world.frame();
    EXPECT_FALSE(probe->fire);
}

TEST_F(TouchControlsTest, TapAndToggleButtons) {
    const Vec2 reload = centreOf(*layout.reload.get());
    down(4, reload);
    world.frame();
    EXPECT_TRUE(probe->reloadDown);
    world.frame();  // finger still down: the tap is over
    // Asks the input directly for the held state, because the probe records only the press edge of
    // Reload.
    EXPECT_FALSE(input.button("Reload"));
    up(4, reload);

    const Vec2 aim = centreOf(*layout.aim.get());
    down(5, aim);
    world.frame();
    up(5, aim);
    // The finger has been up for two frames when Aim is checked, so a button that merely follows
    // the finger would already read false. The second tap then has to switch it off.
    world.frames(2);
    EXPECT_TRUE(probe->aim);  // stays on after the finger lifts
    down(5, aim);
    world.frame();
    up(5, aim);
    world.frames(2);
    EXPECT_FALSE(probe->aim);
}

// The panel fills the canvas and is created after the controls, so it covers the fire button. The
// finger lands at the button's centre, yet the press must stop at the panel.
TEST_F(TouchControlsTest, AMenuDrawnOverTheControlsTakesTheFinger) {
    engine::Object& panel = world.scene().createObject("PauseMenu", canvas);
    panel.addComponent<engine::ui::Rect>().fill();
    panel.addComponent<engine::ui::Image>();
    world.frame();
    down(1, centreOf(*layout.fire.get()));
    world.frame();
    EXPECT_FALSE(probe->fire);
}

class Pause : public engine::Component {
public:
    int clicks = 0;
    void onPause() { ++clicks; }
};

class TouchControlsOverHudTest : public TouchControlsTest {
protected:
    // Set by buildHud while the scene loads, so it is valid once SetUp has finished.
    Pause* pause = nullptr;
    void buildHud(engine::Object& hud) override {
        engine::Object& o = hud.scene().createObject("PauseButton", &hud);
        // Anchored to the right end of the top edge and moved 60 units inward on both axes, which
        // puts it in the look pad's area.
        o.addComponent<engine::ui::Rect>().place({1.0f, 0.0f}, {-60.0f, 60.0f}, {80.0f, 80.0f});
        o.addComponent<engine::ui::Image>();
        pause = &o.addComponent<Pause>();
        // The test's world.click finds the button by this string, so the two must stay the same.
        o.addComponent<engine::ui::Button>().bind(*pause, &Pause::onPause, "Pause.onPause");
    }
};

// The pause button lies under the look pad's half of the screen; the pad must neither
// hide it from clicks nor take its finger, and still looks around everywhere else.
TEST_F(TouchControlsOverHudTest, HudButtonsUnderTheLookPadStayClickable) {
    std::string why;
    EXPECT_TRUE(world.click("Pause.onPause", &why)) << why;
    EXPECT_EQ(pause->clicks, 1);

    const Vec2 onPause = centreOf(*pause);
    down(1, onPause);
    world.frame();
    // If the pad had taken this finger, 50 units to the left would turn the view by -5.
    move(1, onPause + Vec2(-50.0f, 0.0f));
    world.frame();
    EXPECT_FLOAT_EQ(probe->lookX, 0.0f);

    // Finger 1 still rests on the HUD, so this also shows that it does not block the pad for a
    // second finger. Ten units to the right at 0.1 each give 1.
    down(2, {800.0f, 250.0f});
    world.frame();
    move(2, {810.0f, 250.0f});
    world.frame();
    EXPECT_NEAR(probe->lookX, 1.0f, 1e-4f);
}

TEST_F(TouchControlsTest, HiddenOrDestroyedControlsLetGoOfWhatTheyHeld) {
    down(1, centreOf(*layout.fire.get()));
    down(2, centreOf(*layout.aim.get()));
    world.frame();
    ASSERT_TRUE(probe->fire);
    ASSERT_TRUE(probe->aim);
    // Neither finger is lifted. Aim is a toggle that outlives its finger, so hiding the controls
    // has to clear the latch as well as the hold on Fire1.
    layout.root->setActive(false);
    world.frames(2);
    EXPECT_FALSE(probe->fire);
    EXPECT_FALSE(probe->aim);

    layout.root->setActive(true);
    // Fingers 1 and 2 were never lifted, so the stick gets a fresh id.
    down(3, centreOf(*layout.stick.get()) + Vec2(130.0f, 0.0f));
    world.frame();
    ASSERT_NEAR(probe->horizontal, 1.0f, 1e-4f);
    world.scene().destroy(layout.stick->object());
    world.frames(2);
    EXPECT_FLOAT_EQ(probe->horizontal, 0.0f);
}

}  // namespace
