/*
 * Builds the pieces that gore demonstration scenes are put together from: light, rolling ground,
 * camera, canvas, tap area, outcome panels and the button and read-out columns. Each function adds
 * objects to the scene it is given, and the references returned point at those objects, so they
 * are good only as long as the scene keeps them. A canvas root from demoCanvas() is the parent the
 * screen pieces expect. The healing pieces also write into the components passed in or created,
 * which ties the texts and buttons to them.
 */
#include "game/gore/demo_parts.h"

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
#include "game/data/layers.h"
#include "game/gore/character_healing_ui_example.h"
#include "game/gore/demo_hub.h"
#include "game/gore/demo_navigation.h"
#include "game/gore/menu_healing.h"
#include "game/gore/shoot.h"
#include "game/gore/simple_control.h"
#include "game/presentation/house_style.h"
#include "kits/gore/character_setup.h"
#include "kits/gore/gore_character.h"
#include "kits/gore/healing.h"
#include "kits/gore/healing_events.h"
#include "kits/touch/touch_button.h"
#include "kits/touch/touch_layout.h"

using namespace engine;
using namespace gore;

namespace ridgeline::gore_demo {

// The fog starts at a fixed 30, so fogEnd has to be larger than that.
void sun(Scene& scene, float fogEnd) {
    Object& o = scene.createObject("Sun");
    o.local().rotation = eulerDegrees(-52.0f, 30.0f, 0.0f);
    auto& light = o.addComponent<render::Light>();
    light.fogStart = 30.0f;
    light.fogEnd = fogEnd;
}

// Ground of `size` metres, gently rolling where `bumps` is above 0.
void ground(Scene& scene, float size, float bumps, Color colour) {
    // 41 points a side make 40 cells, so a ground of 40 m has cells of 1 m.
    constexpr int grid = 41;
    std::vector<float> heights(static_cast<std::size_t>(grid * grid));
    for (int r = 0; r < grid; ++r)
        for (int c = 0; c < grid; ++c) {
            // Centres the grid on the origin: with size 40, column 0 lies at -20, column 10 at -10
            // and column 40 at 20.
            float x = (static_cast<float>(c) / (grid - 1) - 0.5f) * size;
            float z = (static_cast<float>(r) / (grid - 1) - 0.5f) * size;
            // Stored row by row, the layout that both the mesh and the collider below are given.
            // The waves add up to at most 1.5 times `bumps`.
            heights[static_cast<std::size_t>(r * grid + c)] =
                bumps * (std::sin(x * 1.3f) * std::cos(z * 1.1f) + 0.5f * std::sin(x * 2.9f + z * 2.3f));
        }
    Object& g = scene.createObject("Ground");
    g.setLayer(layers::goreGround);
    auto mat = render::Material::lit(colour);
    mat->setTexture("_MainTex", render::texture("Noise"));
    mat->setTextureScale("_MainTex", Vec2(size / 14.0f));
    g.addComponent<render::MeshRenderer>(render::Mesh::terrain(heights, grid, grid, Vec2(size)), mat);
    auto& field = g.addComponent<physics::HeightFieldCollider>();
    // Grid, size and heights must match those of the mesh, or characters would stand above or
    // below the ground that is seen.
    field.columns = field.rows = grid;
    field.size = Vec2(size);
    field.heights = heights;
    field.friction = 0.9f;
}

// `at` and `lookAt` must differ, and the view must not run straight up or down, since the rotation
// is built against the vertical axis.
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
    // Decoration only, so it does not take taps.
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
    Object& o = scene.createObject("TapToShoot", &canvasRoot);
    o.addComponent<ui::Rect>().fill();
    auto& img = o.addComponent<ui::Image>();
    // All four components are zero, alpha included: the image gives the tap area a surface without
    // showing. The button's two colours are zero as well, so a press does not show either.
    img.color = Color(0.0f);
    auto& button = o.addComponent<touch::TouchButton>();
    button.buttonName = engine::input::fire1;
    button.normalColor = button.pressedColor = Color(0.0f);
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
    // Hidden once it is complete; the caller keeps the reference to switch it on when the run
    // ends.
    o.setActive(false);
    return o;
}

void rangeControls(Scene& scene, Object& canvasRoot, Shoot& shoot) {
    Object& controls = scene.createObject("SimpleControl", &canvasRoot);
    // Fills the canvas so that the buttons' anchors refer to the corner of the screen. Their
    // centres are 66 apart at a height of 56, which leaves gaps of 10.
    controls.addComponent<ui::Rect>().fill();
    auto& simple = controls.addComponent<SimpleControl>();
    auto& nav = controls.addComponent<DemoNavigation>();
    button(scene, controls, "RESET", {.anchor = {1.0f, 0.0f}, .position = {-110, 140}, .size = {180, 56}},
           shoot, ENGINE_HANDLER(Shoot, ResetLevel), style::ButtonKind::Secondary);
    button(scene, controls, "DEMOS", {.anchor = {1.0f, 0.0f}, .position = {-110, 206}, .size = {180, 56}},
           nav, ENGINE_HANDLER(DemoNavigation, OnDemos), style::ButtonKind::Secondary);
    button(scene, controls, "EXIT", {.anchor = {1.0f, 0.0f}, .position = {-110, 272}, .size = {180, 56}},
           simple, ENGINE_HANDLER(SimpleControl, OnPause), style::ButtonKind::Danger);
}

void healingReadout(Scene& scene, Object& root, CharacterHealingUIExample& readout) {
    // The read-out, on the left.
    auto& left = style::panel(scene, root,
                              {.anchor = {0.0f, 0.5f}, .position = {190, 40}, .size = {340, 470}}, "ReadOut");
    Object& lp = left.object();
    float y = 40.0f;
    // `y` is captured by reference and moves down with each call, so the order of the calls is the
    // order on screen. The plain lines sit at 40 to 240 and the derived ones begin at 280 + 12 =
    // 292.
    auto line = [&](Ref<ui::Text>& field, bool derived) {
        auto& t = style::text(
            scene, lp, "",
            {.anchor = {0.0f, 0.0f}, .position = {30, y}, .size = {290, 34}, .pivot = {0.0f, 0.5f}},
            style::font::body, derived ? style::palette::accent : style::palette::text, ui::Align::Start);
        // The text starts empty and is filled when the read-out refreshes, so the fields should be
        // wired before its start() runs.
        field = &t;
        y += derived ? 38.0f : 40.0f;
    };
    line(readout.totalHealth, false);
    line(readout.headHealth, false);
    line(readout.rightArmHealth, false);
    line(readout.leftArmHealth, false);
    line(readout.rightLegHealth, false);
    line(readout.leftLegHealth, false);
    y += 12.0f;
    line(readout.accuracyAMT, true);
    line(readout.speedAMT, true);
    line(readout.meleeDamageAMT, true);
    line(readout.focusAMT, true);
}

MenuHealing& healingButtons(Scene& scene, Object& root, Object& patient) {
    // MenuHealing's buttons, on the right.
    auto& right = style::panel(
        scene, root, {.anchor = {1.0f, 0.5f}, .position = {-190, 40}, .size = {340, 520}}, "HealingButtons");
    Object& rp = right.object();
    rp.addComponent<HealingEvents>();
    auto& menu = rp.addComponent<MenuHealing>();
    menu.target = &patient;
    float by = 46.0f;
    // Returns the current slot and then moves `by` on, so place() must be called once per button,
    // from top to bottom: 46, 108, 170 and so on to 418 for the seventh.
    auto place = [&]() {
        style::Place p{.anchor = {0.5f, 0.0f}, .position = {0, by}, .size = {290, 52}};
        by += 62.0f;
        return p;
    };
    button(scene, rp, "HEAL TOTAL +300", place(), menu, ENGINE_HANDLER(MenuHealing, AddTotalHealth),
           style::ButtonKind::Accent);
    struct LimbButton {
        const char* label;
        int id;
    };
    // These are healing_limb numbers, a separate set from the limb_id numbers used for hits.
    const LimbButton limbs[] = {{"HEAD +50", gore::healing_limb::head},
                                {"RIGHT ARM +50", gore::healing_limb::rightUpperArm},
                                {"LEFT ARM +50", gore::healing_limb::leftUpperArm},
                                {"RIGHT LEG +50", gore::healing_limb::rightLeg},
                                {"LEFT LEG +50", gore::healing_limb::leftLeg}};
    // bind() as used by button() takes methods without arguments, so the limb buttons get a lambda
    // that carries the id. Holding a Ref instead of a pointer makes a click do nothing once the
    // menu is gone.
    Ref<MenuHealing> menuRef(&menu);
    for (const auto& l : limbs) {
        auto& b = style::button(scene, rp, l.label, place());
        b.handler = "MenuHealing.AddtoLimbHealth";
        // Copied by value because the `limbs` table ends with this function while the lambda lives
        // on in the button.
        const int id = l.id;
        b.onClick = [menuRef, id] {
            if (MenuHealing* m = menuRef.get()) m->AddtoLimbHealth(id);
        };
    }
    button(scene, rp, "ALL LIMBS +100", place(), menu, ENGINE_HANDLER(MenuHealing, AddtoAllLimbs),
           style::ButtonKind::Accent);

    // Returned so that the caller can bind more buttons to the same menu.
    return menu;
}

}  // namespace ridgeline::gore_demo
