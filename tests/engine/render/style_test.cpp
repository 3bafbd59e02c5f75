/*
 * Checks the style builders in two ways: the widgets they make respond to clicks addressed by
 * handler name, and their look comes from the theme installed on the engine they are built in.
 * Each scene is built inside a loadScene callback. Widget pointers captured there are read after
 * it returns, so the World must still be alive at that point.
 */
#include "engine/ui/style.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"

namespace {
using namespace engine;
namespace style = engine::ui::style;

struct Menu : Component {
    int plays = 0;
    int toggles = 0;
    void OnPlay() { ++plays; }
    void OnToggle() { ++toggles; }
};

TEST(Style, BuiltWidgetsAreClickableThroughTheirHandlers) {
    engine::testing::World world;
    Menu* menu = nullptr;
    ui::Toggle* a = nullptr;
    ui::Toggle* b = nullptr;
    world.loadScene([&](Scene& scene) {
        auto& root = style::canvas(scene);
        menu = &root.object().addComponent<Menu>();
        style::panel(scene, root.object(), {.size = {600, 400}});
        style::title(scene, root.object(), "RIDGELINE",
                     {.anchor = {0.5f, 0.0f}, .position = {0, 60}, .size = {800, 90}});
        style::button(scene, root.object(), "PLAY", {.position = {0, -60}})
            .bind(*menu, ENGINE_HANDLER(Menu, OnPlay));
        auto& group = style::toggleGroup(scene, root.object(), {.position = {0, 80}, .size = {300, 100}});
        // Only this toggle is passed true, so the group starts with a on and b off; a click on b
        // then has to change both.
        a = &style::toggle(scene, group.object(), "Auto",
                           {.anchor = {0.5f, 0.0f}, .position = {0, 20}, .size = {280, 40}}, &group, true);
        b = &style::toggle(scene, group.object(), "Manual",
                           {.anchor = {0.5f, 0.0f}, .position = {0, 70}, .size = {280, 40}}, &group);
        b->bind(*menu, ENGINE_HANDLER(Menu, OnToggle));
        style::slider(scene, root.object(), {.position = {0, 160}, .size = {300, 24}}, 0.0f, 1.0f, 0.4f);
    });
    world.frame();
    std::string why;
    // The string matches the component and method given to bind. On failure the click's reason is
    // streamed from why, and ASSERT stops the test.
    ASSERT_TRUE(world.click("Menu.OnPlay", &why)) << why;
    EXPECT_EQ(menu->plays, 1);
    ASSERT_TRUE(world.click("Menu.OnToggle", &why)) << why;
    EXPECT_TRUE(b->isOn());
    // Nothing clicked a: it went off because b, in the same group, came on.
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(a->checkmark->activeSelf());
    EXPECT_TRUE(b->checkmark->activeSelf());
}

}  // namespace

namespace {

// The look belongs to each engine: one that installed a theme builds with it, another in
// the same process keeps the neutral defaults.
TEST(Style, BuildersTakeTheLookFromTheirEnginesTheme) {
    style::Theme mine;
    mine.referenceSize = {800.0f, 600.0f};
    mine.primary.normal = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
    mine.text = engine::Color(0.9f, 0.1f, 0.1f, 1.0f);
    mine.bodySize = 30.0f;
    engine::testing::World themed, plain;
    // Installed before build runs, because the builders pick up the theme while creating widgets.
    // The plain world gets none and serves as the control.
    style::installTheme(themed.engine(), mine);
    struct Built {
        engine::ui::Canvas* canvas;
        engine::ui::Button* button;
        engine::ui::Text* text;
    };
    auto build = [](engine::testing::World& w) {
        Built b{};
        w.loadScene([&b](engine::Scene& s) {
            b.canvas = &style::canvas(s);
            b.button = &style::button(s, b.canvas->object(), "GO", {});
            b.text = &style::text(s, b.canvas->object(), "hello", {});
        });
        return b;
    };
    const Built t = build(themed), p = build(plain);
    // Expected defaults are read from a fresh Theme, so changing a default value does not break
    // these checks.
    const style::Theme neutral;
    EXPECT_EQ(t.canvas->referenceSize.x, 800.0f);
    EXPECT_EQ(t.button->colors.normal.z, 0.3f);
    EXPECT_EQ(t.text->fontSize, 30.0f);
    EXPECT_EQ(t.text->color.x, 0.9f);
    EXPECT_EQ(p.canvas->referenceSize.x, neutral.referenceSize.x);
    EXPECT_EQ(p.button->colors.normal.z, neutral.primary.normal.z);
    EXPECT_EQ(p.text->fontSize, neutral.bodySize);
    // Given values win over the theme.
    themed.loadScene([](engine::Scene& s) {
        auto& c = style::canvas(s);
        // The installed bodySize is 30, so reading back 12 proves the argument was used.
        EXPECT_EQ(style::text(s, c.object(), "x", {}, 12.0f, engine::Color(0.0f)).fontSize, 12.0f);
    });
}

}  // namespace
