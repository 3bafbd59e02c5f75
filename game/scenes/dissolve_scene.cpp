/*
 * Lays out five exhibits in a row, each dissolving for a different reason: elapsed time, a tap, a
 * collision, or the scene's start, the last shown twice. Shared lambdas build the pedestals and
 * the bodies, and a component on each exhibit decides when it burns. All five use one noise
 * texture as their pattern. The canvas on top names the exhibits in the same left-to-right order
 * and offers the way back and a restart.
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

void buildDissolveScene(Scene& scene) {
    // Time scale and cursor lock are engine-wide and outlive a scene change, so both are set again
    // here. At a time scale of 0 the timed exhibit and the falling ball would stand still.
    scene.engine().clock().setTimeScale(1.0f);
    scene.engine().input().setCursorLocked(false);
    sun(scene);
    ground(scene, 40.0f, 0.0f, Color(0.30f, 0.32f, 0.36f, 1.0f));
    camera(scene, Vec3(0.0f, 2.4f, 7.5f), Vec3(0.0f, 0.9f, 0.0f));

    const auto pattern = render::texture("Noise");
    const Color rim(1.0f, 0.45f, 0.08f, 1.0f);
    // Makes the base and an empty object above it, and returns the latter for the caller to give a
    // shape. The base is 0.3 high and centred at 0.15, so its top is at 0.3. The returned object
    // is centred at 1.0, so a shape up to 1.4 high clears the base.
    auto pedestal = [&](const std::string& name, float x) -> Object& {
        Object& base = scene.createObject(name + "Pedestal");
        base.setLayer(layers::goreGround);
        base.local().position = Vec3(x, 0.15f, 0.0f);
        base.addComponent<render::MeshRenderer>(render::Mesh::cylinder(0.55f, 0.3f, 20),
                                                render::Material::lit(Color(0.5f, 0.5f, 0.52f, 1.0f)));
        base.addComponent<physics::BoxCollider>(Vec3(1.1f, 0.3f, 1.1f));
        Object& o = scene.createObject(name);
        o.local().position = Vec3(x, 1.0f, 0.0f);
        return o;
    };
    // The collider is a box around the capsule, 0.7 being twice its radius. At a height of 1.3 and
    // centred at 1.0 it reaches from 0.35 to 1.65, just above the pedestal's top.
    auto statue = [&](Object& o, const render::MaterialPtr& m) {
        o.addComponent<render::MeshRenderer>(render::Mesh::capsule(0.35f, 1.3f, 20, 10), m);
        o.addComponent<physics::BoxCollider>(Vec3(0.7f, 1.3f, 0.7f));
    };

    // Tap anywhere once its three seconds are up.
    Object& after = pedestal("AfterSeconds", -4.0f);
    statue(after, render::Material::lit(Color(0.75f, 0.62f, 0.45f, 1.0f)));
    auto& a = after.addComponent<DissolveAfterSeconds>();
    a.dissolvePattern = pattern;
    a.dissolveEmissionColor = rim;
    // Has to agree with the "3 s" in the hint text further down.
    a.timeToDissolve = 3.0f;

    // Tap it.
    Object& click = pedestal("OnClick", -2.0f);
    click.addComponent<render::MeshRenderer>(render::Mesh::sphere(0.5f, 24, 16),
                                             render::Material::lit(Color(0.35f, 0.55f, 0.75f, 1.0f)));
    // The radius repeats the mesh's 0.5, so a tap counts just where the sphere is seen.
    click.addComponent<physics::SphereCollider>(0.5f);
    auto& c = click.addComponent<DissolveOnClick>();
    c.dissolvePattern = pattern;
    c.dissolveEmissionColor = Color(0.3f, 0.8f, 1.0f, 1.0f);

    // A ball drops onto a glowing pad and burns away; the pad goes with it.
    Object& pad = scene.createObject("OnCollision");
    pad.local().position = Vec3(0.0f, 0.35f, 0.0f);
    pad.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(1.2f, 0.1f, 1.2f)),
                                           render::Material::unlit(Color(1.0f, 0.5f, 0.1f, 1.0f)));
    // The trigger is much taller than the visible pad: 0.6 high and shifted up by 0.3, it spans
    // 0.35 to 0.95. The ball, of radius 0.4, enters it once its centre has fallen from 3.2 to
    // 1.35, before it comes to rest.
    pad.addComponent<physics::BoxCollider>(Vec3(1.2f, 0.6f, 1.2f), Vec3(0.0f, 0.3f, 0.0f)).isTrigger = true;
    auto& col = pad.addComponent<DissolveOnCollision>();
    col.dissolvePattern = pattern;
    col.dissolveEmissionColor = Color(1.0f, 0.8f, 0.2f, 1.0f);
    // Only an object tagged "Ball" sets it off, so the tag given to the ball below must match this
    // text.
    col.checkForTag = true;
    col.objectTag = "Ball";
    Object& floor = scene.createObject("PadFloor");
    floor.setLayer(layers::goreGround);
    floor.local().position = Vec3(0.0f, 0.15f, 0.0f);
    // A trigger stops nothing, so this solid block is what the ball lands on. Its top at 0.3 is
    // also where the pad's underside lies, and it has no dissolve component of its own.
    floor.addComponent<physics::BoxCollider>(Vec3(1.2f, 0.3f, 1.2f));
    floor.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(1.2f, 0.3f, 1.2f)),
                                             render::Material::lit(Color(0.5f, 0.5f, 0.52f, 1.0f)));
    Object& ball = scene.createObject("Ball");
    ball.setTag("Ball");
    ball.local().position = Vec3(0.05f, 3.2f, 0.0f);
    ball.addComponent<render::MeshRenderer>(render::Mesh::sphere(0.4f, 24, 16),
                                            render::Material::lit(Color(0.8f, 0.25f, 0.25f, 1.0f)));
    ball.addComponent<physics::SphereCollider>(0.4f);
    // The rigid body is what makes the ball fall; the other exhibits have none and stay where they
    // are put.
    ball.addComponent<physics::RigidBody>().mass = 2.0f;

    // Burning from the start, one with its own pattern offset.
    auto burning = [&](const std::string& name, float x, Color colour, bool randomPattern) {
        Object& o = pedestal(name, x);
        // Each call makes a new material, so the two blocks keep separate colours and dissolve
        // values. Here the pattern and glow are set on the material itself, where the exhibits
        // above hand them to their components.
        auto m = render::Material::dissolve(colour);
        m->setTexture("_DissolveTex", pattern);
        m->setColor("_DissolveEmissionColor", Color(0.9f, 0.2f, 1.0f, 1.0f));
        m->setFloat("_DissolveEmissionThickness", -0.05f);
        m->setFloat("_DissolvePower", 0.65f);
        // With a height of 1.2 around a centre of 1.0, the block starts at 0.4 and hovers 0.1 over
        // its pedestal.
        o.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(0.9f, 1.2f, 0.9f)), m);
        if (randomPattern) o.addComponent<DissolveRandomPattern>();
        o.addComponent<DissolveOnSceneLoad>();
    };
    burning("OnSceneLoad", 2.0f, Color(0.55f, 0.65f, 0.4f, 1.0f), false);
    burning("RandomPattern", 4.0f, Color(0.6f, 0.5f, 0.7f, 1.0f), true);

    Object& root = demoCanvas(
        scene, "DISSOLVE",
        "Tap anywhere after 3 s  |  tap the sphere  |  the ball burns on the pad  |  two burn on their own");
    const char* labels[] = {"AFTER SECONDS", "ON CLICK", "ON COLLISION", "ON SCENE LOAD", "RANDOM PATTERN"};
    for (int i = 0; i < 5; ++i)
        style::text(scene, root, labels[i],
                    {.anchor = {0.5f, 1.0f},
                     .position = {-370.0f + 185.0f * static_cast<float>(i), -150},
                     .size = {180, 30}},
                    style::font::small, style::palette::khaki);
    // Fills the canvas so that the buttons' anchor of 1.0 refers to the bottom of the screen.
    // Centres 200 apart and widths of 180 leave 20 between the two.
    Object& navObject = scene.createObject("Navigation", &root);
    navObject.addComponent<ui::Rect>().fill();
    auto& nav = navObject.addComponent<DemoNavigation>();
    button(scene, navObject, "DEMOS", {.anchor = {0.5f, 1.0f}, .position = {-100, -60}, .size = {180, 56}},
           nav, ENGINE_HANDLER(DemoNavigation, OnDemos), style::ButtonKind::Secondary);
    button(scene, navObject, "AGAIN", {.anchor = {0.5f, 1.0f}, .position = {100, -60}, .size = {180, 56}},
           nav, ENGINE_HANDLER(DemoNavigation, OnRestart), style::ButtonKind::Secondary);
}

}  // namespace ridgeline
