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
            .bind(*menu, &Menu::OnPlay, "Menu.OnPlay");
        auto& group = style::toggleGroup(scene, root.object(), {.position = {0, 80}, .size = {300, 100}});
        a = &style::toggle(scene, group.object(), "Auto",
                           {.anchor = {0.5f, 0.0f}, .position = {0, 20}, .size = {280, 40}}, &group, true);
        b = &style::toggle(scene, group.object(), "Manual",
                           {.anchor = {0.5f, 0.0f}, .position = {0, 70}, .size = {280, 40}}, &group);
        b->bind(*menu, &Menu::OnToggle, "Menu.OnToggle");
        style::slider(scene, root.object(), {.position = {0, 160}, .size = {300, 24}}, 0.0f, 1.0f, 0.4f);
    });
    world.frame();
    std::string why;
    ASSERT_TRUE(world.click("Menu.OnPlay", &why)) << why;
    EXPECT_EQ(menu->plays, 1);
    ASSERT_TRUE(world.click("Menu.OnToggle", &why)) << why;
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(a->checkmark->activeSelf());
    EXPECT_TRUE(b->checkmark->activeSelf());
}

}  // namespace
