#include "game/scenes/menu_scene.h"

#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/app/ad_manager.h"

using namespace engine;

// Until the menu screens exist: the scene's ad wrapper and a title.
void buildMenuScene(Scene& scene) {
    scene.createObject("AdManager").addComponent<AdManager>();
    Object& canvas = scene.createObject("MenuCanvas");
    canvas.addComponent<ui::Canvas>();
    canvas.addComponent<ui::Rect>().fill();
    canvas.addComponent<ui::Image>().color = Color(0.11f, 0.13f, 0.10f, 1.0f);
    Object& title = scene.createObject("Title", &canvas);
    title.addComponent<ui::Rect>().place({0.5f, 0.3f}, {0, 0}, {900, 100});
    auto& t = title.addComponent<ui::Text>();
    t.text = "RIDGELINE";
    t.fontSize = 72;
    t.bold = true;
}
