/*
 * Builds a scene in which one character can be wounded by tapping and healed again with buttons.
 * Shoot sits on the camera and deals with the taps, a readout component on the patient feeds the
 * display, and MenuHealing acts on the patient when a button is pressed. These objects are handed
 * from one helper to the next, so the camera and the patient must exist before the interface is
 * built.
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
#include "game/data/layers.h"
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

void buildHealingScene(Scene& scene) {
    // The clock belongs to the engine, so a slowed or stopped time scale would otherwise carry
    // over from the scene before.
    scene.engine().clock().setTimeScale(1.0f);
    sun(scene);
    ground(scene, 40.0f, 0.0f, Color(0.36f, 0.40f, 0.36f, 1.0f));
    auto& cam = camera(scene, Vec3(0.0f, 1.45f, 3.4f), Vec3(0.0f, 1.05f, 0.0f));
    auto& shoot = cam.object().addComponent<Shoot>();
    // Limits what a shot can hit to the layers in this mask; a body part on another layer would
    // not react to taps.
    shoot.hitMask = layers::goreShots;

    Object& patient = buildGoreCharacter(scene, {.name = "Patient", .yaw = 180.0f});
    auto& readout = patient.addComponent<CharacterHealingUIExample>();

    Object& root = demoCanvas(scene, "HEALING",
                              "Tap the body to hurt it, then heal it with the buttons. Cut limbs stay cut.");
    tapToShoot(scene, root);

    healingReadout(scene, root, readout);
    // The returned menu also serves the DEMOS button below, so the healing buttons have to be made
    // first.
    MenuHealing& menu = healingButtons(scene, root, patient);

    button(scene, root, "DEMOS", {.anchor = {0.5f, 1.0f}, .position = {-100, -50}, .size = {180, 56}}, menu,
           ENGINE_HANDLER(MenuHealing, MainMenu), style::ButtonKind::Secondary);
    // Bound to Shoot on the camera, not to the healing menu: restarting the scene is handled
    // there.
    button(scene, root, "RESET", {.anchor = {0.5f, 1.0f}, .position = {100, -50}, .size = {180, 56}}, shoot,
           ENGINE_HANDLER(Shoot, ResetLevel), style::ButtonKind::Secondary);
}

}  // namespace ridgeline
