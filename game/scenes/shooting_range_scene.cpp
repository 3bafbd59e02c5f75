/*
 * Sets up a small practice scene: a camera that shoots, three standing targets, a spawner for
 * more, and touch controls over them. The shooting component on the camera is the shared piece: it
 * gets its hit mask here and is later handed to the range controls. The spawner needs its template
 * and spawn point, and the touch helpers need the canvas root, so those come first.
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

void buildShootingRangeScene(Scene& scene) {
    // Clock and input belong to the engine, not the scene, so values set by an earlier scene could
    // otherwise still hold.
    scene.engine().clock().setTimeScale(1.0f);
    scene.engine().input().setCursorLocked(false);
    sun(scene);
    ground(scene, 40.0f, 0.12f, Color(0.38f, 0.42f, 0.30f, 1.0f));
    auto& cam = camera(scene, Vec3(0.0f, 1.6f, 4.6f), Vec3(0.0f, 1.0f, 0.0f));
    auto& shoot = cam.object().addComponent<Shoot>();
    shoot.hitMask = layers::goreShots;

    for (int i = 0; i < 3; ++i) {
        // x runs -1.6, 0, 1.6, a row centred on the camera's x.
        float x = -1.6f + 1.6f * static_cast<float>(i);
        buildGoreCharacter(
            scene,
            {.name = "Zombie" + std::to_string(i + 1), .position = Vec3(x, 0.0f, 0.0f), .yaw = 180.0f});
    }
    Object& spawnPoint = scene.createObject("SpawnPoint");
    // Right of the row and 2 behind it, so a newcomer does not start inside a standing target.
    spawnPoint.local().position = Vec3(2.6f, 0.0f, -2.0f);
    spawnPoint.local().rotation = eulerDegrees(0.0f, 200.0f, 0.0f);
    Object& spawner = scene.createObject("Spawner");
    auto& spawn = spawner.addComponent<Spawn>();
    spawn.zombie = gore::characterTemplate;
    spawn.spawnPoint = &spawnPoint;

    Object& root =
        demoCanvas(scene, "SHOOTING RANGE", "Tap a limb to shoot it off. J (or SPAWN) brings another one.");
    tapToShoot(scene, root);
    // The button carries the same key name, J, that the on-screen hint gives.
    touch::addTouchButton(root, "J", "SPAWN", {0.0f, 1.0f}, {110.0f, -110.0f}, 130.0f,
                          touch::ButtonMode::Tap);
    rangeControls(scene, root, shoot);
}

}  // namespace ridgeline
