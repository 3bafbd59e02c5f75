#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using engine::Vec2;
using touch::fixture::TouchControlsTest;

class Pause : public engine::Component {
public:
    int clicks = 0;
    void onPause() { ++clicks; }
};

class TouchControlsOverHudTest : public TouchControlsTest {
protected:
    Pause* pause = nullptr;
    void buildHud(engine::Object& hud) override {
        engine::Object& o = hud.scene().createObject("PauseButton", &hud);
        o.addComponent<engine::ui::Rect>().place({1.0f, 0.0f}, {-60.0f, 60.0f}, {80.0f, 80.0f});
        o.addComponent<engine::ui::Image>();
        pause = &o.addComponent<Pause>();
        o.addComponent<engine::ui::Button>().bind(*pause, ENGINE_HANDLER(Pause, onPause));
    }
};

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
    EXPECT_LT(probe->lookX, -10.0f);
    EXPECT_NEAR(probe->vertical, 1.0f, 1e-4f);
}

// The pause button lies under the look pad's half of the screen; the pad must neither
// hide it from clicks nor take its finger, and still looks around everywhere else.
TEST_F(TouchControlsOverHudTest, HudButtonsUnderTheLookPadStayClickable) {
    std::string why;
    EXPECT_TRUE(world.click("Pause.onPause", &why)) << why;
    EXPECT_EQ(pause->clicks, 1);

    const Vec2 onPause = centreOf(*pause);
    down(1, onPause);
    world.frame();
    move(1, onPause + Vec2(-50.0f, 0.0f));
    world.frame();
    EXPECT_FLOAT_EQ(probe->lookX, 0.0f);

    down(2, {800.0f, 250.0f});
    world.frame();
    move(2, {810.0f, 250.0f});
    world.frame();
    EXPECT_NEAR(probe->lookX, 1.0f, 1e-4f);
}

}  // namespace
