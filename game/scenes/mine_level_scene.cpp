/*
 * Builds a playable minefield from primitives. The walker starts at z = 8 and heads towards
 * negative z, through mine rows from z = 4 to z = -5, to a goal strip at z = -10. Mines and goal
 * are trigger colliders, each with its own script, while a level manager holds the two outcome
 * panels. The manager is created early because the panels and the button at the end are attached
 * to it.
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

void buildMineLevelScene(Scene& scene) {
    // The clock belongs to the engine and not to this scene, so a time scale set elsewhere would
    // otherwise carry over into the level.
    scene.engine().clock().setTimeScale(1.0f);
    sun(scene);
    ground(scene, 60.0f, 0.0f, Color(0.45f, 0.40f, 0.30f, 1.0f));

    Object& managerObject = scene.createObject("LevelManager");
    managerObject.setTag("LevelManager");
    auto& manager = managerObject.addComponent<MineLevelManager>();

    // Mines across the field, with a safe lane along the right-hand edge.
    auto mineMetal = render::Material::lit(Color(0.30f, 0.32f, 0.28f, 1.0f));
    // Unlit, so the lamps stay the same bright red whatever the sun does. Both materials are
    // created once and shared by all the mines.
    auto mineLight = render::Material::unlit(Color(1.0f, 0.15f, 0.1f, 1.0f));
    int n = 0;
    // Four rows of five make 20 mines, named Mine1 to Mine20 because n is incremented before use.
    for (float z : {4.0f, 1.0f, -2.0f, -5.0f})
        for (float x : {-3.0f, -1.5f, 0.0f, 1.5f, 3.0f}) {
            // Every other row moves by half the 1.5 spacing, so the gaps do not line up. Rows 4
            // and -2 are even and shift by 0.75. Rows 1 and -5 stay, since -5 % 2 is -1, which is
            // also not 0.
            float shift = (static_cast<int>(z) % 2 == 0) ? 0.75f : 0.0f;
            Object& mine = scene.createObject("Mine" + std::to_string(++n));
            // Shifted rows run from x = -2.65 to 3.35, the others from -3.4 to 2.6. With the 0.45
            // trigger radius the mines reach x = 3.8 at most, and the lane on the right begins
            // there.
            mine.local().position = Vec3(x + shift - 0.4f, 0.0f, z);
            auto& trigger = mine.addComponent<physics::SphereCollider>(0.45f, Vec3(0.0f, 0.1f, 0.0f));
            // A trigger reports contact without blocking the walker. Its radius of 0.45 exceeds
            // the casing's 0.26, so a mine can be set off from slightly beside it.
            trigger.isTrigger = true;
            mine.addComponent<MineScript>();
            Object& body = scene.createObject("Casing", &mine);
            // Half the casing's height of 0.08, which rests it on the ground.
            body.local().position = Vec3(0.0f, 0.04f, 0.0f);
            body.addComponent<render::MeshRenderer>(render::Mesh::cylinder(0.26f, 0.08f, 16), mineMetal);
            Object& lamp = scene.createObject("Lamp", &mine);
            lamp.local().position = Vec3(0.0f, 0.1f, 0.0f);
            lamp.addComponent<render::MeshRenderer>(render::Mesh::sphere(0.05f, 8, 6), mineLight);
        }

    // The goal: a strip across the far end with a flag.
    Object& goal = scene.createObject("Goal");
    // At y = 1 the box, 2 high, spans from the ground to y = 2. The children below are placed
    // relative to this centre.
    goal.local().position = Vec3(0.0f, 1.0f, -10.0f);
    auto& goalTrigger = goal.addComponent<physics::BoxCollider>(Vec3(12.0f, 2.0f, 1.5f));
    goalTrigger.isTrigger = true;
    goal.addComponent<MineWin>();
    Object& strip = scene.createObject("Strip", &goal);
    // World height is 1 - 0.99 = 0.01, half the strip's thickness, so it lies on the ground.
    strip.local().position = Vec3(0.0f, -0.99f, 0.0f);
    strip.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(12.0f, 0.02f, 1.5f)),
                                             render::Material::unlit(Color(0.35f, 0.75f, 0.35f, 1.0f)));
    Object& pole = scene.createObject("Pole", &goal);
    // The pole's centre is at y = 1.2, half its 2.4 length, so its foot meets the ground. Its x of
    // 4.5 lies beyond the last mine's reach, in line with the safe lane.
    pole.local().position = Vec3(4.5f, 0.2f, 0.0f);
    pole.addComponent<render::MeshRenderer>(render::Mesh::cylinder(0.04f, 2.4f, 8),
                                            render::Material::lit(Color(0.8f, 0.8f, 0.8f, 1.0f)));
    Object& flag = scene.createObject("Flag", &goal);
    // Half the flag's 0.8 width from the pole, so one edge meets the pole's axis.
    flag.local().position = Vec3(4.9f, 1.1f, 0.0f);
    flag.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(0.8f, 0.5f, 0.03f)),
                                            render::Material::lit(Color(0.2f, 0.7f, 0.25f, 1.0f)));

    Object& hero = buildGoreCharacter(scene, {.name = "Walker", .position = Vec3(0.0f, 0.0f, 8.0f)});
    hero.addComponent<ExplodeCharacter>();
    hero.addComponent<CharacterMovement>();

    auto& cam = camera(scene, Vec3(0.0f, 6.5f, 15.0f), Vec3(0.0f, 0.8f, 8.0f));
    // The camera starts 7 units behind the walker and 6.5 up; the target must be set for it to
    // have something to follow.
    cam.object().addComponent<FollowCamera>().target = &hero;

    Object& root = demoCanvas(scene, "MINE FIELD",
                              "Steer with the stick (or W A S D) to the green strip; keep off the mines.");
    touch::addJoystick(root, {0.0f, 1.0f}, {190.0f, -190.0f}, 260.0f);
    // The 3 in this text is a plain literal that nothing here ties to the actual wait, so the two
    // must be kept in step by hand.
    manager.deadObj = &outcomePanel(scene, root, "DeadPanel", "BOOM!",
                                    "You stepped on a mine. Again in 3 seconds.", style::palette::danger);
    manager.winObj = &outcomePanel(scene, root, "WinPanel", "YOU MADE IT", "Across the field in one piece.",
                                   style::palette::accent);
    button(scene, root, "DEMOS", {.anchor = {1.0f, 0.0f}, .position = {-110, 140}, .size = {180, 56}},
           manager, ENGINE_HANDLER(MineLevelManager, MainMenu), style::ButtonKind::Secondary);
}

}  // namespace ridgeline
