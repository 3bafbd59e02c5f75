/*
 * Assembles the five gore demonstration scenes: the hub, the mine field, the shooting range, the
 * healing room and the dissolve exhibits. Each build function resets the clock, sets up light,
 * ground and camera, places the characters or props and ends with the canvas and its buttons.
 * Buttons call components that live in the same scene, and those do the work or load the next
 * scene. The order inside a function matters where a later piece needs an earlier one, such as
 * panels that need a canvas or a read-out that needs its character.
 */
#include "game/gore/demo_scenes.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/input/cross_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/style.h"
#include "game/gore/character_setup.h"
#include "game/gore/demo_hub.h"
#include "game/gore/dissolve.h"
#include "game/gore/gore_character.h"
#include "game/gore/healing.h"
#include "game/gore/limb.h"
#include "game/gore/mine_level.h"
#include "kits/touch/touch_button.h"
#include "kits/touch/touch_layout.h"

using namespace engine;
namespace style = engine::ui::style;

namespace ridgeline {

namespace {

// Used for the ground, the pedestals and the floor under the pad as well as in shotMask, so a
// change here keeps objects and mask in step.
constexpr int groundLayer = 8;

// What a tap can hit: limbs and the ground behind them (so a miss stops there).
constexpr physics::LayerMask shotMask =
    physics::layerBit(gore::limbLayer) | physics::layerBit(groundLayer) | physics::layerBit(0);

// The fog starts at a fixed 30, so any other fogEnd has to be larger than that; the scenes below
// all use the default.
void sun(Scene& scene, float fogEnd = 120.0f) {
    Object& o = scene.createObject("Sun");
    o.local().rotation = eulerDegrees(-52.0f, 30.0f, 0.0f);
    auto& light = o.addComponent<render::Light>();
    light.fogStart = 30.0f;
    light.fogEnd = fogEnd;
}

// Ground of `size` metres, gently rolling where `bumps` is above 0.
void ground(Scene& scene, float size, float bumps, Color colour) {
    // 41 points a side make 40 cells: 1 m each on a ground of 40 m, 1.5 m each on the mine field's
    // 60 m.
    constexpr int grid = 41;
    std::vector<float> heights(static_cast<std::size_t>(grid * grid));
    for (int r = 0; r < grid; ++r)
        for (int c = 0; c < grid; ++c) {
            // Centres the grid on the origin. With size 60, column 0 lies at -30, column 20 at 0
            // and column 40 at 30.
            float x = (static_cast<float>(c) / (grid - 1) - 0.5f) * size;
            float z = (static_cast<float>(r) / (grid - 1) - 0.5f) * size;
            // Stored row by row, the layout that both the mesh and the collider are given. The two
            // waves add up to at most 1.5 times `bumps`, so the range's 0.12 stays within 0.18 m
            // of level, and 0 gives a flat field.
            heights[static_cast<std::size_t>(r * grid + c)] =
                bumps * (std::sin(x * 1.3f) * std::cos(z * 1.1f) + 0.5f * std::sin(x * 2.9f + z * 2.3f));
        }
    Object& g = scene.createObject("Ground");
    g.setLayer(groundLayer);
    auto mat = render::Material::lit(colour);
    mat->setTexture("_MainTex", render::texture("Noise"));
    // The scale grows with the ground, about 2.9 for 40 m and 4.3 for 60 m, so the noise is not
    // stretched further on a larger field.
    mat->setTextureScale("_MainTex", Vec2(size / 14.0f));
    g.addComponent<render::MeshRenderer>(render::Mesh::terrain(heights, grid, grid, Vec2(size)), mat);
    auto& field = g.addComponent<physics::HeightFieldCollider>();
    // Grid, size and heights must be the same as the mesh was given, or feet and shots would meet
    // a different surface from the one on screen.
    field.columns = field.rows = grid;
    field.size = Vec2(size);
    field.heights = heights;
    field.friction = 0.9f;
}

// `at` and `lookAt` must differ, and the view must not run straight up or down: the rotation is
// built from their normalized difference against the vertical axis.
render::Camera& camera(Scene& scene, Vec3 at, Vec3 lookAt) {
    Object& o = scene.createObject("Main Camera");
    o.setTag("MainCamera");
    o.local().position = at;
    o.local().rotation = glm::quatLookAt(glm::normalize(lookAt - at), Vec3(0.0f, 1.0f, 0.0f));
    auto& cam = o.addComponent<render::Camera>();
    cam.farClip = 200.0f;
    cam.fieldOfView = 55.0f;
    return cam;
}

// The demo's canvas with its title and a one-line hint at the top.
Object& demoCanvas(Scene& scene, const std::string& title, const std::string& hint) {
    auto& canvas = style::canvas(scene, "Canvas", 1);
    Object& root = canvas.object();
    auto& band = style::image(
        scene, root, {.anchor = {0.5f, 0.0f}, .position = {0, 0}, .size = {1280, 92}, .pivot = {0.5f, 0.0f}},
        Color(0.0f, 0.0f, 0.0f, 0.45f), {}, "TitleBand");
    // The band is only a backdrop for the title, so it does not take taps.
    band.raycastTarget = false;
    style::title(scene, root, title, {.anchor = {0.5f, 0.0f}, .position = {0, 30}, .size = {900, 50}},
                 style::font::large);
    style::text(scene, root, hint, {.anchor = {0.5f, 0.0f}, .position = {0, 70}, .size = {1100, 30}},
                style::font::small, style::palette::textMuted);
    return root;
}

// A screen-wide tap area that holds "Fire1", under every other control, so that a finger
// on a phone shoots where a mouse click would.
void tapToShoot(Scene& scene, Object& canvasRoot) {
    // The scenes call this before they add their buttons, which puts the area ahead of them among
    // the canvas's children. Keep that order, since an area of this size on top would cover the
    // whole screen.
    Object& o = scene.createObject("TapToShoot", &canvasRoot);
    o.addComponent<ui::Rect>().fill();
    auto& img = o.addComponent<ui::Image>();
    // All four components are zero, alpha included, so the image offers a surface to tap without
    // being seen. The button's colours below are zero too, because a visible pressed colour would
    // flash over the whole screen.
    img.color = Color(0.0f);
    auto& button = o.addComponent<touch::TouchButton>();
    button.buttonName = engine::input_names::fire1;
    button.normalColor = button.pressedColor = Color(0.0f);
}

// Makes a body-font button and binds it to a method of `target`. The method takes no arguments,
// which is why the limb buttons of the healing scene set onClick themselves. The name is a
// separate string that the compiler does not check against the method, so both have to be renamed
// together.
template <class C>
ui::Button& button(Scene& scene, Object& parent, const std::string& label, const style::Place& place,
                   C& target, void (C::*method)(), const std::string& name,
                   style::ButtonKind kind = style::ButtonKind::Primary) {
    return style::button(scene, parent, label, place, kind, style::font::body).bind(target, method, name);
}

// A panel that says how a mine-field run ended; hidden until then.
Object& outcomePanel(Scene& scene, Object& canvasRoot, const std::string& name, const std::string& title,
                     const std::string& line, Color colour) {
    // Low on the screen, so that what happened stays in view.
    auto& panel = style::panel(scene, canvasRoot,
                               {.anchor = {0.5f, 1.0f}, .position = {0, -130}, .size = {620, 180}}, name);
    // The panel lies over the field and should not catch touches meant for the controls.
    panel.raycastTarget = false;
    Object& o = panel.object();
    auto& t = style::title(scene, o, title, {.anchor = {0.5f, 0.0f}, .position = {0, 60}, .size = {580, 70}},
                           style::font::heading);
    t.color = colour;
    style::text(scene, o, line, {.anchor = {0.5f, 1.0f}, .position = {0, -45}, .size = {580, 40}});
    // Hidden only after its texts are in place; the level manager gets the returned object and can
    // switch it on.
    o.setActive(false);
    return o;
}

}  // namespace

// --- hub --------------------------------------------------------------------------------

void buildDemoHubScene(Scene& scene) {
    // The clock belongs to the engine, not to the scene, so a time scale set by the scene before
    // could still be in force. The cursor lock below is the engine's as well, and a menu needs the
    // pointer free.
    scene.engine().clock().setTimeScale(1.0f);
    scene.engine().input().setCursorLocked(false);
    sun(scene);
    ground(scene, 40.0f, 0.0f, Color(0.36f, 0.40f, 0.30f, 1.0f));
    // The view aims at x = 0.6, to the right of the zombie at x = -0.2, so the figure stands left
    // of centre and clear of the menu panel on the right.
    camera(scene, Vec3(1.4f, 1.5f, 3.2f), Vec3(0.6f, 1.1f, 0.0f));
    buildGoreCharacter(scene, {.name = "Zombie", .position = Vec3(-0.2f, 0.0f, 0.0f), .yaw = 200.0f});

    auto& canvas = style::canvas(scene, "Canvas", 1);
    Object& root = canvas.object();
    Object& hub = scene.createObject("DemoHub", &root);
    // Fills the canvas, so that the panel's anchor refers to the right edge of the screen.
    hub.addComponent<ui::Rect>().fill();
    auto& nav = hub.addComponent<DemoHub>();
    auto& panel =
        style::panel(scene, hub, {.anchor = {1.0f, 0.5f}, .position = {-250, 0}, .size = {420, 560}});
    Object& p = panel.object();
    style::title(scene, p, "GORE DEMOS", {.anchor = {0.5f, 0.0f}, .position = {0, 50}, .size = {380, 60}});
    style::text(scene, p, "Shoot them apart, heal them, burn them.",
                {.anchor = {0.5f, 0.0f}, .position = {0, 100}, .size = {380, 30}}, style::font::small,
                style::palette::textMuted);
    // Rows are 76 apart for buttons 60 high, at 170, 246, 322 and 398. The way back to the game
    // gets 12 more, at 486, which sets it apart from the demos.
    const float top = 170.0f, step = 76.0f;
    button(scene, p, "MINE FIELD", {.anchor = {0.5f, 0.0f}, .position = {0, top}, .size = {320, 60}}, nav,
           &DemoHub::OnMineLevel, "DemoHub.OnMineLevel");
    button(scene, p, "SHOOTING RANGE",
           {.anchor = {0.5f, 0.0f}, .position = {0, top + step}, .size = {320, 60}}, nav,
           &DemoHub::OnShootingRange, "DemoHub.OnShootingRange");
    button(scene, p, "HEALING", {.anchor = {0.5f, 0.0f}, .position = {0, top + 2 * step}, .size = {320, 60}},
           nav, &DemoHub::OnHealing, "DemoHub.OnHealing");
    button(scene, p, "DISSOLVE", {.anchor = {0.5f, 0.0f}, .position = {0, top + 3 * step}, .size = {320, 60}},
           nav, &DemoHub::OnDissolve, "DemoHub.OnDissolve");
    button(scene, p, "BACK TO THE GAME",
           {.anchor = {0.5f, 0.0f}, .position = {0, top + 4 * step + 12}, .size = {320, 60}}, nav,
           &DemoHub::OnBackToGame, "DemoHub.OnBackToGame", style::ButtonKind::Secondary);
}

// --- mine field ---------------------------------------------------------------------------

void buildMineLevelScene(Scene& scene) {
    scene.engine().clock().setTimeScale(1.0f);
    sun(scene);
    ground(scene, 60.0f, 0.0f, Color(0.45f, 0.40f, 0.30f, 1.0f));

    Object& managerObject = scene.createObject("LevelManager");
    managerObject.setTag("LevelManager");
    // Created before the mines, goal and walker; its two panels are filled in further down, once
    // there is a canvas to hold them.
    auto& manager = managerObject.addComponent<MineLevelManager>();

    // Mines across the field, with a safe lane along the right-hand edge.
    auto mineMetal = render::Material::lit(Color(0.30f, 0.32f, 0.28f, 1.0f));
    // The lamp and casing materials are made once, outside the loops, and handed to all twenty
    // mines.
    auto mineLight = render::Material::unlit(Color(1.0f, 0.15f, 0.1f, 1.0f));
    int n = 0;
    for (float z : {4.0f, 1.0f, -2.0f, -5.0f})
        for (float x : {-3.0f, -1.5f, 0.0f, 1.5f, 3.0f}) {
            // Shifts every second row by half the 1.5 m spacing, so the gaps of one row face the
            // mines of the next. The rows at 4 and -2 are even and move by 0.75; 1 and -5 leave a
            // remainder and do not. The first row thus runs from -2.65 to 3.35 and the second from
            // -3.4 to 2.6.
            float shift = (static_cast<int>(z) % 2 == 0) ? 0.75f : 0.0f;
            Object& mine = scene.createObject("Mine" + std::to_string(++n));
            mine.local().position = Vec3(x + shift - 0.4f, 0.0f, z);
            // The sphere reaches 0.45 m out, beyond the casing's 0.26, so it is entered before the
            // casing is reached. Neighbours in a row are 1.5 m apart, which leaves 0.6 m between
            // their spheres.
            auto& trigger = mine.addComponent<physics::SphereCollider>(0.45f, Vec3(0.0f, 0.1f, 0.0f));
            // As a trigger the mine notices the walker without blocking the way.
            trigger.isTrigger = true;
            mine.addComponent<MineScript>();
            // Casing and lamp are children without colliders: they are there to be seen, and the
            // parent's sphere alone does the detecting.
            Object& body = scene.createObject("Casing", &mine);
            body.local().position = Vec3(0.0f, 0.04f, 0.0f);
            body.addComponent<render::MeshRenderer>(render::Mesh::cylinder(0.26f, 0.08f, 16), mineMetal);
            Object& lamp = scene.createObject("Lamp", &mine);
            lamp.local().position = Vec3(0.0f, 0.1f, 0.0f);
            lamp.addComponent<render::MeshRenderer>(render::Mesh::sphere(0.05f, 8, 6), mineLight);
        }

    // The goal: a strip across the far end with a flag.
    Object& goal = scene.createObject("Goal");
    // The centre is at height 1 and the trigger is 2 high, so it reaches from the ground to 2 m.
    // It is 12 m wide, and its near edge lies at z = -9.25.
    goal.local().position = Vec3(0.0f, 1.0f, -10.0f);
    auto& goalTrigger = goal.addComponent<physics::BoxCollider>(Vec3(12.0f, 2.0f, 1.5f));
    goalTrigger.isTrigger = true;
    goal.addComponent<MineWin>();
    Object& strip = scene.createObject("Strip", &goal);
    // Relative to the goal's centre: 1 - 0.99 puts the strip's middle at 0.01, so with its
    // thickness of 0.02 it lies right on the ground. Moving the goal up or down needs a new offset
    // here.
    strip.local().position = Vec3(0.0f, -0.99f, 0.0f);
    strip.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(12.0f, 0.02f, 1.5f)),
                                             render::Material::unlit(Color(0.35f, 0.75f, 0.35f, 1.0f)));
    Object& pole = scene.createObject("Pole", &goal);
    // 1 + 0.2 = 1.2 is half the pole's 2.4 m, so it stands on the ground. The flag is 0.8 wide and
    // centred 0.4 further right, so it begins at the pole's axis.
    pole.local().position = Vec3(4.5f, 0.2f, 0.0f);
    pole.addComponent<render::MeshRenderer>(render::Mesh::cylinder(0.04f, 2.4f, 8),
                                            render::Material::lit(Color(0.8f, 0.8f, 0.8f, 1.0f)));
    Object& flag = scene.createObject("Flag", &goal);
    flag.local().position = Vec3(4.9f, 1.1f, 0.0f);
    flag.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(0.8f, 0.5f, 0.03f)),
                                            render::Material::lit(Color(0.2f, 0.7f, 0.25f, 1.0f)));

    // Starts 4 m short of the first row of mines at z = 4 and has to cover the field towards
    // negative z.
    Object& hero = buildGoreCharacter(scene, {.name = "Walker", .position = Vec3(0.0f, 0.0f, 8.0f)});
    hero.addComponent<ExplodeCharacter>();
    hero.addComponent<CharacterMovement>();

    // The opening view is 6.5 m up and 7 m behind the walker's start, so a new start position
    // calls for new numbers here too.
    auto& cam = camera(scene, Vec3(0.0f, 6.5f, 15.0f), Vec3(0.0f, 0.8f, 8.0f));
    cam.object().addComponent<FollowCamera>().target = &hero;

    Object& root = demoCanvas(scene, "MINE FIELD",
                              "Steer with the stick (or W A S D) to the green strip; keep off the mines.");
    // Anchors count y downwards, so {0, 1} is the bottom left corner and the negative offset moves
    // the stick up into the screen.
    touch::addJoystick(root, {0.0f, 1.0f}, {190.0f, -190.0f}, 260.0f);
    // The manager keeps a link to the panel, which outcomePanel() returns already hidden. The 3
    // seconds are only wording here, so a different restart delay has to be repeated in this line.
    manager.deadObj = &outcomePanel(scene, root, "DeadPanel", "BOOM!",
                                    "You stepped on a mine. Again in 3 seconds.", style::palette::danger);
    manager.winObj = &outcomePanel(scene, root, "WinPanel", "YOU MADE IT", "Across the field in one piece.",
                                   style::palette::accent);
    button(scene, root, "DEMOS", {.anchor = {1.0f, 0.0f}, .position = {-110, 140}, .size = {180, 56}},
           manager, &MineLevelManager::MainMenu, "MineLevelManager.MainMenu", style::ButtonKind::Secondary);
}

// --- shooting range -------------------------------------------------------------------------

namespace {
// RESET goes to the Shoot component passed in, while DEMOS and EXIT go to the two components added
// to this object.
void rangeCommon(Scene& scene, Object& canvasRoot, Shoot& shoot) {
    Object& controls = scene.createObject("SimpleControl", &canvasRoot);
    // Fills the canvas, so that the buttons' anchors mean the top right corner of the screen. They
    // follow at steps of 66, leaving 10 between buttons 56 high.
    controls.addComponent<ui::Rect>().fill();
    auto& simple = controls.addComponent<SimpleControl>();
    auto& nav = controls.addComponent<DemoNavigation>();
    button(scene, controls, "RESET", {.anchor = {1.0f, 0.0f}, .position = {-110, 140}, .size = {180, 56}},
           shoot, &Shoot::ResetLevel, "Shoot.ResetLevel", style::ButtonKind::Secondary);
    button(scene, controls, "DEMOS", {.anchor = {1.0f, 0.0f}, .position = {-110, 206}, .size = {180, 56}},
           nav, &DemoNavigation::OnDemos, "DemoNavigation.OnDemos", style::ButtonKind::Secondary);
    button(scene, controls, "EXIT", {.anchor = {1.0f, 0.0f}, .position = {-110, 272}, .size = {180, 56}},
           simple, &SimpleControl::OnPause, "SimpleControl.OnPause", style::ButtonKind::Danger);
}
}  // namespace

void buildShootingRangeScene(Scene& scene) {
    scene.engine().clock().setTimeScale(1.0f);
    scene.engine().input().setCursorLocked(false);
    sun(scene);
    ground(scene, 40.0f, 0.12f, Color(0.38f, 0.42f, 0.30f, 1.0f));
    auto& cam = camera(scene, Vec3(0.0f, 1.6f, 4.6f), Vec3(0.0f, 1.0f, 0.0f));
    auto& shoot = cam.object().addComponent<Shoot>();
    // Layers outside this mask are ignored by the shot, so anything new that should stop or take
    // one needs a layer that is in it.
    shoot.hitMask = shotMask;

    for (int i = 0; i < 3; ++i) {
        // Gives x = -1.6, 0 and 1.6, a row centred in front of the camera.
        float x = -1.6f + 1.6f * static_cast<float>(i);
        // Forward is -Z, so a yaw of 180 turns the zombies to face the camera at z = 4.6. The
        // names run from Zombie1 to Zombie3.
        buildGoreCharacter(
            scene,
            {.name = "Zombie" + std::to_string(i + 1), .position = Vec3(x, 0.0f, 0.0f), .yaw = 180.0f});
    }
    Object& spawnPoint = scene.createObject("SpawnPoint");
    // To the right of the row and 2 m behind it, so a newcomer does not appear inside one of the
    // first three.
    spawnPoint.local().position = Vec3(2.6f, 0.0f, -2.0f);
    spawnPoint.local().rotation = eulerDegrees(0.0f, 200.0f, 0.0f);
    Object& spawner = scene.createObject("Spawner");
    auto& spawn = spawner.addComponent<Spawn>();
    spawn.zombie = gore_templates::character;
    spawn.spawnPoint = &spawnPoint;

    Object& root =
        demoCanvas(scene, "SHOOTING RANGE", "Tap a limb to shoot it off. J (or SPAWN) brings another one.");
    tapToShoot(scene, root);
    // The button carries the name "J", the same as the key in the hint, and sits in the bottom
    // left corner, away from the column of controls at the top right.
    touch::addTouchButton(root, "J", "SPAWN", {0.0f, 1.0f}, {110.0f, -110.0f}, 130.0f,
                          touch::ButtonMode::Tap);
    rangeCommon(scene, root, shoot);
}

// --- healing --------------------------------------------------------------------------------

void buildHealingScene(Scene& scene) {
    scene.engine().clock().setTimeScale(1.0f);
    sun(scene);
    ground(scene, 40.0f, 0.0f, Color(0.36f, 0.40f, 0.36f, 1.0f));
    auto& cam = camera(scene, Vec3(0.0f, 1.45f, 3.4f), Vec3(0.0f, 1.05f, 0.0f));
    auto& shoot = cam.object().addComponent<Shoot>();
    // The same mask as on the range, so here too a tap can hit the patient's limbs or stop at the
    // ground behind.
    shoot.hitMask = shotMask;

    Object& patient = buildGoreCharacter(scene, {.name = "Patient", .yaw = 180.0f});
    // Must sit on the patient itself: its start() looks for the CharacterSetup on its own object
    // and shows nothing if there is none.
    auto& readout = patient.addComponent<CharacterHealingUIExample>();

    Object& root = demoCanvas(scene, "HEALING",
                              "Tap the body to hurt it, then heal it with the buttons. Cut limbs stay cut.");
    tapToShoot(scene, root);

    // The read-out, on the left.
    auto& left = style::panel(scene, root,
                              {.anchor = {0.0f, 0.5f}, .position = {190, 40}, .size = {340, 470}}, "ReadOut");
    Object& lp = left.object();
    float y = 40.0f;
    // `y` is captured by reference and moves down with each call, so the calls below must stay in
    // display order. Plain lines take 40 each and derived ones 38.
    auto line = [&](Ref<ui::Text>& field, bool derived) {
        auto& t = style::text(
            scene, lp, "",
            {.anchor = {0.0f, 0.0f}, .position = {30, y}, .size = {290, 34}, .pivot = {0.0f, 0.5f}},
            style::font::body, derived ? style::palette::accent : style::palette::text, ui::Align::Start);
        // Hands the new text to the read-out, which writes into it on its next refresh. Wire the
        // fields before the read-out's start() runs, because that is when the empty lines are
        // first filled.
        field = &t;
        y += derived ? 38.0f : 40.0f;
    };
    line(readout.totalHealth, false);
    line(readout.headHealth, false);
    line(readout.rightArmHealth, false);
    line(readout.leftArmHealth, false);
    line(readout.rightLegHealth, false);
    line(readout.leftLegHealth, false);
    // Separates the derived values from the health lines: six lines end at 280, so the first
    // derived one sits at 292.
    y += 12.0f;
    line(readout.accuracyAMT, true);
    line(readout.speedAMT, true);
    line(readout.meleeDamageAMT, true);
    line(readout.focusAMT, true);

    // MenuHealing's buttons, on the right.
    auto& right = style::panel(
        scene, root, {.anchor = {1.0f, 0.5f}, .position = {-190, 40}, .size = {340, 520}}, "HealingButtons");
    Object& rp = right.object();
    rp.addComponent<HealingEvents>();
    auto& menu = rp.addComponent<MenuHealing>();
    menu.target = &patient;
    float by = 46.0f;
    // Returns the current slot and then moves `by` down by 62, leaving 10 between buttons 52 high.
    // Call it once per button, from top to bottom: the total is at 46, the limbs at 108 to 356 and
    // all limbs at 418.
    auto place = [&]() {
        style::Place p{.anchor = {0.5f, 0.0f}, .position = {0, by}, .size = {290, 52}};
        by += 62.0f;
        return p;
    };
    button(scene, rp, "HEAL TOTAL +300", place(), menu, &MenuHealing::AddTotalHealth,
           "MenuHealing.AddTotalHealth", style::ButtonKind::Accent);
    struct LimbButton {
        const char* label;
        int id;
    };
    // These are healing_limb numbers, not the limb_id numbers that hits use. The +50 in the labels
    // is only text; the click passes on the id and no amount.
    const LimbButton limbs[] = {{"HEAD +50", healing_limb::head},
                                {"RIGHT ARM +50", healing_limb::rightUpperArm},
                                {"LEFT ARM +50", healing_limb::leftUpperArm},
                                {"RIGHT LEG +50", healing_limb::rightLeg},
                                {"LEFT LEG +50", healing_limb::leftLeg}};
    // The limb buttons need an argument, so they use a lambda instead of the bound method of
    // button(). The Ref is checked on each click, which then does nothing if the menu no longer
    // exists.
    Ref<MenuHealing> menuRef(&menu);
    for (const auto& l : limbs) {
        auto& b = style::button(scene, rp, l.label, place());
        // Set by hand, because this button does not go through bind() with a name.
        b.handler = "MenuHealing.AddtoLimbHealth";
        // Copied by value: the `limbs` table is gone when this function returns, but the lambda
        // stays with the button.
        const int id = l.id;
        b.onClick = [menuRef, id] {
            if (MenuHealing* m = menuRef.get()) m->AddtoLimbHealth(id);
        };
    }
    button(scene, rp, "ALL LIMBS +100", place(), menu, &MenuHealing::AddtoAllLimbs,
           "MenuHealing.AddtoAllLimbs", style::ButtonKind::Accent);

    // This scene has no DemoNavigation, so the way back goes through the menu component and RESET
    // through the Shoot on the camera. The two are centred 100 to either side of the middle.
    button(scene, root, "DEMOS", {.anchor = {0.5f, 1.0f}, .position = {-100, -50}, .size = {180, 56}}, menu,
           &MenuHealing::MainMenu, "MenuHealing.MainMenu", style::ButtonKind::Secondary);
    button(scene, root, "RESET", {.anchor = {0.5f, 1.0f}, .position = {100, -50}, .size = {180, 56}}, shoot,
           &Shoot::ResetLevel, "Shoot.ResetLevel", style::ButtonKind::Secondary);
}

// --- dissolve -------------------------------------------------------------------------------

void buildDissolveScene(Scene& scene) {
    scene.engine().clock().setTimeScale(1.0f);
    scene.engine().input().setCursorLocked(false);
    sun(scene);
    ground(scene, 40.0f, 0.0f, Color(0.30f, 0.32f, 0.36f, 1.0f));
    // Far enough back to take in five exhibits that stand 2 m apart, from x = -4 to 4.
    camera(scene, Vec3(0.0f, 2.4f, 7.5f), Vec3(0.0f, 0.9f, 0.0f));

    // One noise texture serves as the pattern of all five exhibits.
    const auto pattern = render::texture("Noise");
    const Color rim(1.0f, 0.45f, 0.08f, 1.0f);
    // Makes a pedestal and, above it, an empty object for the exhibit, which the caller gives its
    // mesh. The two are not parent and child, so an exhibit can burn away and leave its pedestal
    // standing.
    auto pedestal = [&](const std::string& name, float x) -> Object& {
        Object& base = scene.createObject(name + "Pedestal");
        base.setLayer(groundLayer);
        base.local().position = Vec3(x, 0.15f, 0.0f);
        base.addComponent<render::MeshRenderer>(render::Mesh::cylinder(0.55f, 0.3f, 20),
                                                render::Material::lit(Color(0.5f, 0.5f, 0.52f, 1.0f)));
        // A box as wide as the cylinder, twice 0.55 m, and as high.
        base.addComponent<physics::BoxCollider>(Vec3(1.1f, 0.3f, 1.1f));
        Object& o = scene.createObject(name);
        o.local().position = Vec3(x, 1.0f, 0.0f);
        return o;
    };
    auto statue = [&](Object& o, const render::MaterialPtr& m) {
        o.addComponent<render::MeshRenderer>(render::Mesh::capsule(0.35f, 1.3f, 20, 10), m);
        // The box encloses the capsule: 0.7 is twice its radius and 1.3 its height.
        o.addComponent<physics::BoxCollider>(Vec3(0.7f, 1.3f, 0.7f));
    };

    // Tap anywhere once its three seconds are up.
    Object& after = pedestal("AfterSeconds", -4.0f);
    statue(after, render::Material::lit(Color(0.75f, 0.62f, 0.45f, 1.0f)));
    auto& a = after.addComponent<DissolveAfterSeconds>();
    a.dissolvePattern = pattern;
    a.dissolveEmissionColor = rim;
    // The canvas hint also says 3 s, so change both together.
    a.timeToDissolve = 3.0f;

    // Tap it.
    Object& click = pedestal("OnClick", -2.0f);
    click.addComponent<render::MeshRenderer>(render::Mesh::sphere(0.5f, 24, 16),
                                             render::Material::lit(Color(0.35f, 0.55f, 0.75f, 1.0f)));
    // Same radius as the mesh, so what can be tapped is what is seen.
    click.addComponent<physics::SphereCollider>(0.5f);
    auto& c = click.addComponent<DissolveOnClick>();
    c.dissolvePattern = pattern;
    c.dissolveEmissionColor = Color(0.3f, 0.8f, 1.0f, 1.0f);

    // A ball drops onto a glowing pad and burns away; the pad goes with it.
    Object& pad = scene.createObject("OnCollision");
    pad.local().position = Vec3(0.0f, 0.35f, 0.0f);
    pad.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(1.2f, 0.1f, 1.2f)),
                                           render::Material::unlit(Color(1.0f, 0.5f, 0.1f, 1.0f)));
    // The trigger is much taller than the pad: raised by 0.3, it spans heights 0.35 to 0.95. A
    // ball resting on the floor below reaches from 0.3 to 1.1 and so lies well inside it. A
    // trigger does not hold the ball up; PadFloor does that.
    pad.addComponent<physics::BoxCollider>(Vec3(1.2f, 0.6f, 1.2f), Vec3(0.0f, 0.3f, 0.0f)).isTrigger = true;
    auto& col = pad.addComponent<DissolveOnCollision>();
    col.dissolvePattern = pattern;
    col.dissolveEmissionColor = Color(1.0f, 0.8f, 0.2f, 1.0f);
    col.checkForTag = true;
    // Has to match the tag given to the ball below, or the pad would not react to it.
    col.objectTag = "Ball";
    Object& floor = scene.createObject("PadFloor");
    floor.setLayer(groundLayer);
    // Centred at half its height of 0.3, so its top is at 0.3, where the visible pad begins.
    floor.local().position = Vec3(0.0f, 0.15f, 0.0f);
    floor.addComponent<physics::BoxCollider>(Vec3(1.2f, 0.3f, 1.2f));
    floor.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(1.2f, 0.3f, 1.2f)),
                                             render::Material::lit(Color(0.5f, 0.5f, 0.52f, 1.0f)));
    Object& ball = scene.createObject("Ball");
    ball.setTag("Ball");
    ball.local().position = Vec3(0.05f, 3.2f, 0.0f);
    ball.addComponent<render::MeshRenderer>(render::Mesh::sphere(0.4f, 24, 16),
                                            render::Material::lit(Color(0.8f, 0.25f, 0.25f, 1.0f)));
    ball.addComponent<physics::SphereCollider>(0.4f);
    // The only exhibit with a rigid body, which is what makes the ball fall; its lowest point
    // starts 2.5 m above the floor.
    ball.addComponent<physics::RigidBody>().mass = 2.0f;

    // Burning from the start, one with its own pattern offset.
    auto burning = [&](const std::string& name, float x, Color colour, bool randomPattern) {
        Object& o = pedestal(name, x);
        // These two begin with a dissolve material whose pattern and rim are set here. The first
        // three begin with ordinary materials and give their pattern and colour to the dissolve
        // component instead.
        auto m = render::Material::dissolve(colour);
        m->setTexture("_DissolveTex", pattern);
        m->setColor("_DissolveEmissionColor", Color(0.9f, 0.2f, 1.0f, 1.0f));
        m->setFloat("_DissolveEmissionThickness", -0.05f);
        m->setFloat("_DissolvePower", 0.65f);
        // No collider is added, as these boxes wait for neither a tap nor a touch.
        o.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(0.9f, 1.2f, 0.9f)), m);
        if (randomPattern) o.addComponent<DissolveRandomPattern>();
        o.addComponent<DissolveOnSceneLoad>();
    };
    burning("OnSceneLoad", 2.0f, Color(0.55f, 0.65f, 0.4f, 1.0f), false);
    burning("RandomPattern", 4.0f, Color(0.6f, 0.5f, 0.7f, 1.0f), true);

    Object& root = demoCanvas(
        scene, "DISSOLVE",
        "Tap anywhere after 3 s  |  tap the sphere  |  the ball burns on the pad  |  two burn on their own");
    // The order is that of the exhibits from left to right, so moving an exhibit means moving its
    // label.
    const char* labels[] = {"AFTER SECONDS", "ON CLICK", "ON COLLISION", "ON SCENE LOAD", "RANDOM PATTERN"};
    // Labels are centred 185 apart at -370, -185, 0, 185 and 370, roughly under the exhibits. They
    // are placed on the canvas and not in the world, so a change to the camera shifts the exhibits
    // but not the labels.
    for (int i = 0; i < 5; ++i)
        style::text(scene, root, labels[i],
                    {.anchor = {0.5f, 1.0f},
                     .position = {-370.0f + 185.0f * static_cast<float>(i), -150},
                     .size = {180, 30}},
                    style::font::small, style::palette::khaki);
    Object& navObject = scene.createObject("Navigation", &root);
    // Fills the canvas, so that the two buttons' anchors mean the bottom edge of the screen.
    navObject.addComponent<ui::Rect>().fill();
    auto& nav = navObject.addComponent<DemoNavigation>();
    button(scene, navObject, "DEMOS", {.anchor = {0.5f, 1.0f}, .position = {-100, -60}, .size = {180, 56}},
           nav, &DemoNavigation::OnDemos, "DemoNavigation.OnDemos", style::ButtonKind::Secondary);
    // Loads this scene again, which brings back what has burned away.
    button(scene, navObject, "AGAIN", {.anchor = {0.5f, 1.0f}, .position = {100, -60}, .size = {180, 56}},
           nav, &DemoNavigation::OnRestart, "DemoNavigation.OnRestart", style::ButtonKind::Secondary);
}

}  // namespace ridgeline
