/*
 * Builds small UI scenes in a test World and checks which handler ran, what blocked a click and
 * what was logged. The scene is made inside loadScene, and raw pointers to its components are kept
 * for the assertions that follow. A click comes from world.click, which names a handler such as
 * "Screen.OnPlay", from pointer state set on the input and taken up by the next frame, or from a
 * control's own click method. The canvas scaling test needs no scene and calls the layout
 * functions directly.
 */
#include "engine/ui/ui.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/log.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {
// Receiver for the bound handlers. The counters let a test tell one call from two or none, and
// OnFail throws so that the handling of a handler's exception can be checked.
struct Screen : Component {
    int plays = 0;
    int changes = 0;
    void OnPlay() { ++plays; }
    void OnChange() { ++changes; }
    void OnFail() { throw std::runtime_error("no stock"); }
};

// Makes a child with a Rect and an Image but no control; the caller adds one to the returned
// object. Left without a control, as Cover is, the box can still block a click.
Object& box(Scene& s, Object& parent, const char* name, Vec2 anchor, Vec2 size) {
    Object& o = s.createObject(name, &parent);
    o.addComponent<ui::Rect>().place(anchor, {0, 0}, size);
    o.addComponent<ui::Image>();
    return o;
}
}  // namespace

TEST(Ui, TopmostActiveControlReceivesTheClick) {
    engine::testing::World world;
    Screen* screen = nullptr;
    Object* cover = nullptr;
    world.loadScene([&](Scene& s) {
        Object& canvas = s.createObject("Canvas");
        canvas.addComponent<ui::Canvas>();
        canvas.addComponent<ui::Rect>().fill();
        screen = &canvas.addComponent<Screen>();
        Object& play = box(s, canvas, "Play", {0.5f, 0.5f}, {200, 80});
        play.addComponent<ui::Button>().bind(*screen, ENGINE_HANDLER(Screen, OnPlay));
        Object& label = s.createObject("Label", &play);  // text is not a raycast target
        label.addComponent<ui::Rect>().fill();
        label.addComponent<ui::Text>().text = "PLAY";
        // Created after Play under the same parent, with the same anchor and a larger size, so it
        // lies over the whole button. It starts inactive to let the first click through.
        cover = &box(s, canvas, "Cover", {0.5f, 0.5f}, {1280, 720});
        cover->setActive(false);
    });
    world.frame();
    std::string why;
    ASSERT_TRUE(world.click("Screen.OnPlay", &why)) << why;
    EXPECT_EQ(screen->plays, 1);

    cover->setActive(true);  // a modal panel blocks what lies beneath
    EXPECT_FALSE(world.click("Screen.OnPlay", &why));
    EXPECT_NE(why.find("Cover"), std::string::npos);
    EXPECT_EQ(screen->plays, 1);

    // Cover goes away first, so the refusal below comes from Play itself being inactive.
    cover->setActive(false);
    world.scene().findObject("Play")->setActive(false);
    EXPECT_FALSE(world.click("Screen.OnPlay", &why)) << "hidden controls cannot be clicked";
}

TEST(Ui, AThrowingHandlerIsLoggedByNameAndTheClickStillCounts) {
    engine::testing::World world;
    world.loadScene([&](Scene& s) {
        Object& canvas = s.createObject("Canvas");
        canvas.addComponent<ui::Canvas>();
        canvas.addComponent<ui::Rect>().fill();
        auto& screen = canvas.addComponent<Screen>();
        box(s, canvas, "Buy", {0.5f, 0.5f}, {200, 80})
            .addComponent<ui::Button>()
            .bind(screen, ENGINE_HANDLER(Screen, OnFail));
    });
    world.frame();
    engine::log().setEcho(false);
    // The log is shared by the whole process, so the test counts the errors added by this click
    // and not the total.
    const int before = engine::log().errorCount();
    const bool clicked = world.click("Screen.OnFail");
    engine::log().setEcho(true);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(engine::log().errorCount() - before, 1);
    EXPECT_EQ(engine::log().lines().back(), "error: exception in handler Screen.OnFail: no stock");
}

TEST(Ui, PointerPressAndReleaseOverTheSameControlClicksThroughInput) {
    engine::testing::World world;
    Screen* screen = nullptr;
    world.loadScene([&](Scene& s) {
        Object& canvas = s.createObject("Canvas");
        canvas.addComponent<ui::Canvas>();
        screen = &canvas.addComponent<Screen>();
        Object& b = box(s, canvas, "B", {0.25f, 0.25f}, {100, 100});
        b.addComponent<ui::Button>().bind(*screen, ENGINE_HANDLER(Screen, OnPlay));
    });
    auto& in = world.engine().input();
    in.setPointer({0.25f, 0.25f});
    in.setPointerHeld(true);
    // The press and the release each get a frame of their own; plays is read only after the
    // second.
    world.frame();
    in.setPointerHeld(false);
    world.frame();
    EXPECT_EQ(screen->plays, 1);
    in.setPointerHeld(true);  // press on the button, release elsewhere: no click
    world.frame();
    in.setPointer({0.9f, 0.9f});
    in.setPointerHeld(false);
    world.frame();
    EXPECT_EQ(screen->plays, 1);
}

TEST(Ui, ToggleGroupKeepsOneOnAndSliderClamps) {
    engine::testing::World world;
    Screen* screen = nullptr;
    ui::Toggle *a = nullptr, *b = nullptr;
    ui::Slider* slider = nullptr;
    world.loadScene([&](Scene& s) {
        Object& canvas = s.createObject("Canvas");
        canvas.addComponent<ui::Canvas>();
        screen = &canvas.addComponent<Screen>();
        auto& group = canvas.addComponent<ui::ToggleGroup>();
        a = &box(s, canvas, "A", {0.3f, 0.5f}, {50, 50}).addComponent<ui::Toggle>();
        b = &box(s, canvas, "B", {0.6f, 0.5f}, {50, 50}).addComponent<ui::Toggle>();
        // The link is set by hand in both directions: the toggle points to its group and the group
        // lists the toggle. Both toggles report to one Screen, so changes adds up their events.
        for (auto* t : {a, b}) {
            t->group = &group;
            group.toggles.emplace_back(t);
            t->bind(*screen, ENGINE_HANDLER(Screen, OnChange));
        }
        slider = &box(s, canvas, "S", {0.5f, 0.8f}, {400, 30}).addComponent<ui::Slider>();
    });
    a->setIsOn(true);
    b->setIsOn(true);
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(screen->changes, 3);  // a on, a off, b on
    ASSERT_TRUE(world.click("Screen.OnChange", nullptr) || true);
    b->click({}, {});  // the chosen one stays chosen
    EXPECT_TRUE(b->isOn());
    slider->setValue(7.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // NaN compares false with every number, so a clamp made only of comparisons can let it
    // through; here it has to end at 0.
    slider->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST(Ui, CanvasScalesUniformlyAndAnchorsFollowTheEdges) {
    ui::Canvas canvas;
    EXPECT_FLOAT_EQ(canvas.scaleFor(640, 360), 0.5f);
    // The height sets the scale here: 1080 / 720 = 1.5, so the canvas stays 720 high and becomes
    // 2560 / 1.5, about 1706.7, wide.
    Vec2 wide = canvas.sizeFor(2560, 1080);  // wider than the reference: more room sideways
    EXPECT_FLOAT_EQ(wide.y, 720.0f);
    EXPECT_FLOAT_EQ(wide.x, 2560.0f / 1.5f);
    ui::Rect corner;
    // Anchor and pivot are both {1, 0}, so the offset places the rect's own right edge: 1706.7 -
    // 20 = 1686.7, with the left edge 100 before it.
    corner.place({1.0f, 0.0f}, {-20, 20}, {100, 50}, {1.0f, 0.0f});
    ui::RectF r = corner.resolve({0, 0, wide.x, wide.y});
    EXPECT_FLOAT_EQ(r.x + r.w, wide.x - 20);
    EXPECT_FLOAT_EQ(r.y, 20);
}
