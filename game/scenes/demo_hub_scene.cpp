/*
 * Builds the menu from which the gore demonstrations are reached. A character stands in a small
 * lit world, while a panel on the canvas holds four demo buttons and one that leads back to the
 * game. A single DemoHub component receives the clicks of all five, which is why it is created
 * before the buttons bound to it.
 */
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/gore/character_healing_ui_example.h"
#include "game/gore/character_movement.h"
#include "game/gore/demo_hub.h"
#include "game/gore/demo_navigation.h"
#include "game/gore/demo_parts.h"
#include "game/gore/explode_character.h"
#include "game/gore/follow_camera.h"
#include "game/gore/menu_healing.h"
#include "game/gore/mine_level_manager.h"
#include "game/gore/mine_script.h"
#include "game/gore/mine_win.h"
#include "game/gore/shoot.h"
#include "game/gore/simple_control.h"
#include "game/gore/spawn.h"
#include "game/presentation/house_style.h"
#include "game/scenes/gore_demo_scenes.h"
#include "kits/gore/character_setup.h"
#include "kits/gore/dissolve_after_seconds.h"
#include "kits/gore/dissolve_on_click.h"
#include "kits/gore/dissolve_on_collision.h"
#include "kits/gore/dissolve_on_scene_load.h"
#include "kits/gore/dissolve_random_pattern.h"
#include "kits/gore/gore_character.h"
#include "kits/gore/healing_starter_script.h"
#include "kits/gore/limb.h"
#include "kits/touch/touch_layout.h"

using namespace engine;
using namespace ridgeline::gore_demo;
using namespace gore;

namespace ridgeline {

void buildDemoHubScene(Scene& scene) {
    // Time scale and cursor lock belong to the engine rather than the scene, so values left by the
    // scene before would carry over. The cursor has to be free for the buttons.
    scene.engine().clock().setTimeScale(1.0f);
    scene.engine().input().setCursorLocked(false);
    sun(scene);
    ground(scene, 40.0f, 0.0f, Color(0.36f, 0.40f, 0.30f, 1.0f));
    // Aims at x 0.6 while the character stands at -0.2, which leaves him left of centre and the
    // right side free for the panel.
    camera(scene, Vec3(1.4f, 1.5f, 3.2f), Vec3(0.6f, 1.1f, 0.0f));
    buildGoreCharacter(scene, {.name = "Zombie", .position = Vec3(-0.2f, 0.0f, 0.0f), .yaw = 200.0f});

    auto& canvas = style::canvas(scene, "Canvas", 1);
    Object& root = canvas.object();
    Object& hub = scene.createObject("DemoHub", &root);
    // Fills the canvas, so the panel's horizontal anchor of 1.0 means the right edge of the
    // screen.
    hub.addComponent<ui::Rect>().fill();
    auto& nav = hub.addComponent<DemoHub>();
    auto& panel =
        style::panel(scene, hub, {.anchor = {1.0f, 0.5f}, .position = {-250, 0}, .size = {420, 560}});
    Object& p = panel.object();
    style::title(scene, p, "GORE DEMOS", {.anchor = {0.5f, 0.0f}, .position = {0, 50}, .size = {380, 60}});
    style::text(scene, p, "Shoot them apart, heal them, burn them.",
                {.anchor = {0.5f, 0.0f}, .position = {0, 100}, .size = {380, 30}}, style::font::small,
                style::palette::textMuted);
    // Offsets run down from the panel's top edge, putting the demo buttons at 170, 246, 322 and
    // 398. With buttons 60 high, a step of 76 leaves 16 between them.
    const float top = 170.0f, step = 76.0f;
    button(scene, p, "MINE FIELD", {.anchor = {0.5f, 0.0f}, .position = {0, top}, .size = {320, 60}}, nav,
           ENGINE_HANDLER(DemoHub, OnMineLevel));
    button(scene, p, "SHOOTING RANGE",
           {.anchor = {0.5f, 0.0f}, .position = {0, top + step}, .size = {320, 60}}, nav,
           ENGINE_HANDLER(DemoHub, OnShootingRange));
    button(scene, p, "HEALING", {.anchor = {0.5f, 0.0f}, .position = {0, top + 2 * step}, .size = {320, 60}},
           nav, ENGINE_HANDLER(DemoHub, OnHealing));
    button(scene, p, "DISSOLVE", {.anchor = {0.5f, 0.0f}, .position = {0, top + 3 * step}, .size = {320, 60}},
           nav, ENGINE_HANDLER(DemoHub, OnDissolve));
    // The extra 12 puts this button at 486 and widens the gap to 28, setting it apart from the
    // demos.
    button(scene, p, "BACK TO THE GAME",
           {.anchor = {0.5f, 0.0f}, .position = {0, top + 4 * step + 12}, .size = {320, 60}}, nav,
           ENGINE_HANDLER(DemoHub, OnBackToGame), style::ButtonKind::Secondary);
}

}  // namespace ridgeline
