/*
 * Builds a demonstration scene in two halves, a 3D world and a screen overlay, from hard-coded
 * positions and sizes. The entry function first makes one kit of shared meshes and materials,
 * which registers the shooter kit's textures before looking any up, and passes it to the world
 * builder; the overlay needs just the scene. One height function shapes the terrain and also sets
 * the foot height of trees and filler, so the ground and what stands on it agree. The two extra
 * counts add meshes and overlay images as benchmark load and leave the rest unchanged.
 */
#include "game/scenes/showcase_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/data/layers.h"
#include "game/presentation/house_style.h"
#include "kits/shooter/kit_assets.h"

namespace ridgeline {

namespace {

using namespace engine;
using namespace engine::render;

MeshPtr withLod(std::shared_ptr<Mesh> detailed, MeshPtr coarse, float distance) {
    detailed->lod = std::move(coarse);
    detailed->lodDistance = distance;
    return detailed;
}

// One set of meshes and materials reused by all the props. Changing a material here changes each
// object drawn with it, so a prop that needs its own settings must get its own material, as the
// dissolving crate does. The shapes are about one unit in size, which lets a part's scale serve as
// its dimensions.
struct Kit {
    MeshPtr box = Mesh::box();
    MeshPtr sphere = Mesh::sphere(0.5f, 20, 12);
    // Twelve sides close up, six from 45 units on, where the difference in outline is hard to see.
    MeshPtr cylinder = withLod(Mesh::cylinder(0.5f, 1.0f, 12), Mesh::cylinder(0.5f, 1.0f, 6), 45.0f);
    MeshPtr cone = Mesh::cone(0.5f, 1.0f, 12);
    MeshPtr capsule = Mesh::capsule(0.5f, 2.0f, 16, 6);
    MaterialPtr camo = Material::lit(Color(0.40f, 0.44f, 0.27f, 1.0f));  // the Camo texture only shades it
    MaterialPtr skin = Material::lit(Color(0.80f, 0.62f, 0.48f, 1.0f));
    MaterialPtr helmet = Material::lit(Color(0.30f, 0.35f, 0.20f, 1.0f));
    MaterialPtr boots = Material::lit(Color(0.16f, 0.14f, 0.12f, 1.0f));
    MaterialPtr rifle = Material::lit(Color(0.12f, 0.12f, 0.13f, 1.0f));
    MaterialPtr crate = Material::lit(Color(0.58f, 0.46f, 0.29f, 1.0f));
    MaterialPtr concrete = Material::lit(Color(0.62f, 0.62f, 0.58f, 1.0f));
    MaterialPtr barrel = Material::lit(Color(0.36f, 0.42f, 0.26f, 1.0f));
    MaterialPtr rust = Material::lit(Color(0.55f, 0.27f, 0.15f, 1.0f));
    MaterialPtr sand = Material::lit(Color(0.64f, 0.57f, 0.42f, 1.0f));
    MaterialPtr foliage = Material::lit(Color(0.20f, 0.33f, 0.16f, 1.0f));
    MaterialPtr bark = Material::lit(Color(0.35f, 0.25f, 0.16f, 1.0f));

    explicit Kit(Engine& engine) {
        // The soldiers' cloth is the shooter kit's, and these soldiers are built here, not by it.
        shooter::registerTextures(engine);
        // The member initialisers have already run, so the materials exist by now; the texture
        // names are looked up after the registration above.
        camo->setTexture("_MainTex", texture(engine, "Camo"));
        crate->setTexture("_MainTex", texture(engine, "Crate"));
    }
};

// Position, scale and rotation are relative to the parent; a null parent leaves them in world
// space. The angles are in degrees. Scale is set on the part itself, so anything later parented to
// it would be stretched too, which is why the soldier and tree hang their parts from an unscaled
// root.
Object& part(Scene& scene, Object* parent, const std::string& name, const MeshPtr& mesh,
             const MaterialPtr& mat, Vec3 position, Vec3 scale, Vec3 euler = Vec3(0.0f)) {
    Object& o = scene.createObject(name, parent);
    o.local().position = position;
    o.local().scale = scale;
    o.local().rotation = eulerDegrees(euler.x, euler.y, euler.z);
    o.addComponent<MeshRenderer>(mesh, mat);
    return o;
}

// A standing soldier about 1.8 units tall, built from limb boxes, feet at the origin.
Object& soldier(Scene& scene, const Kit& kit, const std::string& name, Vec3 at, float yaw, float aim) {
    // The model faces -z at yaw 0: the boots and the rifle are offset that way. The helmet sets
    // the height, as its centre at 1.69 plus half of 0.2 gives 1.79.
    Object& root = scene.createObject(name);
    root.local().position = at;
    root.local().rotation = eulerDegrees(0.0f, yaw, 0.0f);
    auto limbPart = [&](const std::string& n, const MeshPtr& mesh, const MaterialPtr& mat, Vec3 p, Vec3 s,
                        Vec3 e = Vec3(0.0f)) -> Object& {
        Object& o = part(scene, &root, n, mesh, mat, p, s, e);
        // The layer is set on each part because the parts hold the renderers; the root draws
        // nothing.
        o.setLayer(layers::showcaseSoldier);
        return o;
    };
    limbPart("LeftLeg", kit.box, kit.camo, {-0.13f, 0.45f, 0.0f}, {0.2f, 0.8f, 0.24f});
    limbPart("RightLeg", kit.box, kit.camo, {0.13f, 0.45f, 0.0f}, {0.2f, 0.8f, 0.24f}, {-8.0f, 0.0f, 0.0f});
    limbPart("LeftBoot", kit.box, kit.boots, {-0.13f, 0.06f, -0.05f}, {0.22f, 0.12f, 0.34f});
    limbPart("RightBoot", kit.box, kit.boots, {0.13f, 0.06f, -0.05f}, {0.22f, 0.12f, 0.34f});
    Object& torso = limbPart("Torso", kit.box, kit.camo, {0.0f, 1.15f, 0.0f}, {0.52f, 0.62f, 0.3f});
    // The torso alone is made to cast a shadow, so a soldier gets one shadow of a chosen size in
    // place of ten overlapping ones.
    torso.getComponent<MeshRenderer>()->castShadows = true;
    torso.getComponent<MeshRenderer>()->shadowSize = 1.1f;
    limbPart("Head", kit.sphere, kit.skin, {0.0f, 1.62f, 0.0f}, {0.26f, 0.28f, 0.26f});
    limbPart("Helmet", kit.sphere, kit.helmet, {0.0f, 1.69f, 0.0f}, {0.31f, 0.2f, 0.33f});
    // The aim angle pitches each arm about its own centre, not about the shoulder. At -80 the arms
    // lie almost flat along z, towards the rifle; at -20 they stay nearly upright.
    limbPart("LeftArm", kit.box, kit.camo, {-0.34f, 1.1f, -0.12f}, {0.15f, 0.56f, 0.15f}, {aim, 0.0f, 8.0f});
    limbPart("RightArm", kit.box, kit.camo, {0.34f, 1.1f, -0.12f}, {0.15f, 0.56f, 0.15f}, {aim, 0.0f, -8.0f});
    limbPart("Rifle", kit.box, kit.rifle, {0.1f, 1.2f, -0.42f}, {0.07f, 0.1f, 0.9f});
    return root;
}

// Every size but the trunk's thickness follows the height. For a height of 5 the trunk is 2 tall
// with its centre at 1, so it starts at the ground, and the crown is 2.25 wide and 4 tall with its
// origin at 1.5.
void tree(Scene& scene, const Kit& kit, Vec3 at, float height) {
    Object& root = scene.createObject("Tree");
    root.local().position = at;
    part(scene, &root, "Trunk", kit.cylinder, kit.bark, {0.0f, height * 0.2f, 0.0f},
         {0.3f, height * 0.4f, 0.3f});
    Object& crown = part(scene, &root, "Crown", kit.cone, kit.foliage, {0.0f, height * 0.3f, 0.0f},
                         {height * 0.45f, height * 0.8f, height * 0.45f});
    crown.getComponent<MeshRenderer>()->castShadows = true;
}

// Two crates on the ground and one across them. The lower pair is centred at x 0 and 1.05, leaving
// a narrow gap, and the upper one at x 0.5 rests on both, its centre one crate height above
// theirs. The small turns keep the stack from looking machine-placed.
void crateStack(Scene& scene, const Kit& kit, Vec3 at) {
    part(scene, nullptr, "Crate", kit.box, kit.crate, at + Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f))
        .getComponent<MeshRenderer>()
        ->castShadows = true;
    part(scene, nullptr, "Crate", kit.box, kit.crate, at + Vec3(1.05f, 0.5f, 0.2f), Vec3(1.0f),
         {0.0f, 12.0f, 0.0f})
        .getComponent<MeshRenderer>()
        ->castShadows = true;
    part(scene, nullptr, "Crate", kit.box, kit.crate, at + Vec3(0.5f, 1.5f, 0.1f), Vec3(1.0f),
         {0.0f, -8.0f, 0.0f});
}

void buildWorld(Scene& scene, const Kit& kit, int extraMeshes) {
    Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.local().position = {0.0f, 4.2f, 14.0f};
    cam.local().rotation = eulerDegrees(-11.0f, 0.0f, 0.0f);
    Camera& camera = cam.addComponent<Camera>();
    camera.fieldOfView = 55.0f;
    // Beyond the fog's end at 380, so distant ground has faded out completely before the far plane
    // cuts it off.
    camera.farClip = 400.0f;
    camera.sky = Material::sky(Color(0.25f, 0.45f, 0.75f, 1.0f), Color(0.76f, 0.83f, 0.88f, 1.0f),
                               Color(0.40f, 0.38f, 0.32f, 1.0f));

    Object& sun = scene.createObject("Sun");
    sun.local().rotation = eulerDegrees(-48.0f, -35.0f, 0.0f);
    Light& light = sun.addComponent<Light>();
    // The same colour as the sky's second one, so that land fading into the fog blends with the
    // sky behind it. Change the two together.
    light.fogColor = Color(0.76f, 0.83f, 0.88f, 1.0f);
    light.fogStart = 60.0f;
    light.fogEnd = 380.0f;

    Object& ground = scene.createObject("Terrain");
    MaterialPtr grass = Material::lit(Color(0.42f, 0.50f, 0.26f, 1.0f));
    grass->setTexture("_MainTex", texture(scene.engine(), "Grass"));
    // The tiles come from the same height function that places the trees and filler below. Each
    // mesh is put at its tile's centre, and all of them share one grass material.
    for (const TerrainTile& tile : Mesh::terrainTiles(showcaseTerrainHeight, Vec2(400.0f), 128, 8)) {
        Object& piece = scene.createObject("Terrain Tile", &ground);
        piece.local().position = tile.center;
        piece.addComponent<MeshRenderer>(tile.mesh, grass);
    }

    // A dirt road across the front.
    part(scene, nullptr, "Road", Mesh::plane(Vec2(1.0f), 1), Material::lit(Color(0.52f, 0.45f, 0.33f, 1.0f)),
         {0.0f, 0.03f, 4.0f}, {60.0f, 1.0f, 3.5f});

    // The figures and props placed by hand stand within 14 units of the origin, where the terrain
    // height is exactly 0, so their y values need no height lookup. Moving one further out would
    // need it.
    soldier(scene, kit, "Soldier 1", {-3.2f, 0.0f, 3.0f}, 25.0f, -70.0f);
    soldier(scene, kit, "Soldier 2", {-1.0f, 0.0f, 1.2f}, -10.0f, -80.0f);
    soldier(scene, kit, "Soldier 3", {1.6f, 0.0f, 2.4f}, -35.0f, -20.0f);
    soldier(scene, kit, "Soldier 4", {3.8f, 0.0f, -0.5f}, 160.0f, -75.0f);

    crateStack(scene, kit, {-7.0f, 0.0f, -1.0f});
    crateStack(scene, kit, {5.5f, 0.0f, 3.5f});
    // Concrete barrier blocks.
    for (int i = 0; i < 5; ++i)
        part(scene, nullptr, "Barrier", kit.box, kit.concrete,
             {-4.0f + static_cast<float>(i) * 2.1f, 0.45f, -5.0f}, {1.9f, 0.9f, 0.6f})
            .getComponent<MeshRenderer>()
            ->castShadows = true;
    // Barrels, a post and a sand-bag style capsule.
    part(scene, nullptr, "Barrel", kit.cylinder, kit.barrel, {7.5f, 0.6f, 0.5f}, {0.8f, 1.2f, 0.8f});
    part(scene, nullptr, "Barrel", kit.cylinder, kit.rust, {8.4f, 0.6f, 1.1f}, {0.8f, 1.2f, 0.8f});
    part(scene, nullptr, "Sandbag", kit.capsule, kit.sand, {-5.0f, 0.3f, 4.2f}, {0.6f, 0.6f, 1.6f},
         {90.0f, 0.0f, 0.0f});
    // The sphere's radius of 0.5 times 1.4 is 0.7, the same as its y, so it just touches the
    // ground.
    part(scene, nullptr, "Ball", kit.sphere, kit.concrete, {-9.5f, 0.7f, -3.5f}, Vec3(1.4f));

    // A crate burning away through the dissolve shader, its rim glowing.
    MaterialPtr dissolve = Material::dissolve(Color(0.58f, 0.46f, 0.29f, 1.0f));
    // These settings go on a separate material with the kit crate's colour, so the ordinary crates
    // stay whole.
    dissolve->setFloat("_DissolvePower", 0.52f);
    dissolve->setColor("_DissolveEmissionColor", Color(1.0f, 0.55f, 0.12f, 1.0f));
    dissolve->setTextureScale("_DissolveTex", Vec2(0.5f));
    part(scene, nullptr, "Dissolving Crate", kit.box, dissolve, {3.2f, 0.6f, 5.2f}, Vec3(1.2f),
         {0.0f, 30.0f, 0.0f});

    for (int i = 0; i < 14; ++i) {
        float a = static_cast<float>(i) * 2.399963f;  // golden angle: an even, unpatterned spread
        // The radius cycles through 16, 22, 28, 34 and 40, while the negated absolute sine keeps
        // each tree at z = -4 or further back, behind the figures as the camera sees them. For i =
        // 1 the angle is about 137.5 degrees and r is 22, giving x near -16.2 and z near -18.9.
        float r = 16.0f + static_cast<float>(i % 5) * 6.0f;
        Vec3 p(std::cos(a) * r, 0.0f, -std::abs(std::sin(a)) * r - 4.0f);
        // The height depends on both x and z, so it is looked up once they are final.
        p.y = showcaseTerrainHeight(p.x, p.z);
        tree(scene, kit, p, 4.5f + static_cast<float>(i % 3));
    }

    // Smoke and fire from the rusty barrel.
    Object& fire = scene.createObject("Fire");
    // The rusty barrel is 1.2 tall and centred at 0.6, so its top is at 1.2 and the flames start
    // just above it. The x and z repeat the barrel's and must move with it.
    fire.local().position = {8.4f, 1.25f, 1.1f};
    ParticleSystem& ps = fire.addComponent<ParticleSystem>();
    // At 40 particles a second living about 1.6 seconds, roughly 64 are alive once the fire has
    // settled. Each grows from about 0.45 to 2.6 times that, about 1.17.
    ps.rateOverTime = 40.0f;
    ps.startLifetime = 1.6f;
    ps.lifetimeVariation = 0.3f;
    ps.startSpeed = 1.6f;
    ps.speedVariation = 0.4f;
    ps.startSize = 0.45f;
    ps.endSizeFactor = 2.6f;
    ps.coneAngle = 30.0f;
    ps.emitRadius = 0.25f;
    // The gravity vector points up, so the particles speed up as they rise, like hot smoke.
    ps.gravity = Vec3(0.0f, 1.0f, 0.0f);
    ps.gravityModifier = 0.6f;
    // Keys run over the share of life from 0 to 1: flame colours first, then grey. Alpha reaches 0
    // at the last key, so particles fade out instead of popping.
    ps.colorOverLife = {{0.0f, Color(1.0f, 0.75f, 0.25f, 0.9f)},
                        {0.25f, Color(0.95f, 0.35f, 0.08f, 0.7f)},
                        {0.6f, Color(0.35f, 0.33f, 0.32f, 0.45f)},
                        {1.0f, Color(0.30f, 0.30f, 0.30f, 0.0f)}};
    // The burst at time 0 gives the fire some body at once, before the steady rate has built up.
    ps.bursts = {{0.0f, 20}};
    ps.seed = 7;

    // Benchmark filler: crates and barrels spread over the hills in the camera's view.
    for (int i = 0; i < extraMeshes; ++i) {
        // Runs from 0 towards 1 without reaching it, so the filler lies between 14 and just under
        // 124 units from the camera, however many pieces are asked for. A larger count packs the
        // same area more densely.
        const float f = static_cast<float>(i) / static_cast<float>(std::max(extraMeshes, 1));
        // Stepping by the golden ratio's fraction spreads the angles evenly over 76 degrees for
        // any count. For i = 1 it gives -38 + 76 * 0.618, about 9 degrees to the right.
        const float a = glm::radians(-38.0f + 76.0f * std::fmod(static_cast<float>(i) * 0.618034f, 1.0f));
        const float r = 14.0f + f * 110.0f;
        // Polar coordinates about the camera's own x and z, 0 and 14, with angle 0 pointing along
        // -z, the way it looks.
        Vec3 p(std::sin(a) * r, 0.0f, 14.0f - std::cos(a) * r);
        p.y = showcaseTerrainHeight(p.x, p.z);
        const bool box = i % 3 != 0;
        // Every third piece, starting with the first, is a barrel. Both shapes are one unit tall,
        // so the same lift of 0.5 suits either, and the yaw step of 37 degrees varies the turns
        // without random numbers.
        part(scene, nullptr, box ? "Filler Crate" : "Filler Barrel", box ? kit.box : kit.cylinder,
             box ? kit.crate : kit.barrel, p + Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f),
             {0.0f, static_cast<float>(i * 37 % 360), 0.0f});
    }
}

// Every widget here sits with the same point of itself on the same point of its parent.
style::Place at(Vec2 corner, Vec2 position, Vec2 size) {
    // With pivot and anchor equal, the position is the inset from that corner: positive values
    // move right and down, so widgets on the right or bottom edge need negative ones to stay
    // inside. A top-right panel at {-24, 24} sits 24 in from both edges.
    return {.anchor = corner, .position = position, .size = size, .pivot = corner};
}

// Fractions of the parent's size, with y growing downwards, so 1 is the bottom edge.
constexpr Vec2 topLeft{0.0f, 0.0f};
constexpr Vec2 topCentre{0.5f, 0.0f};
constexpr Vec2 topRight{1.0f, 0.0f};
constexpr Vec2 middleLeft{0.0f, 0.5f};
constexpr Vec2 centre{0.5f, 0.5f};
constexpr Vec2 middleRight{1.0f, 0.5f};
constexpr Vec2 bottomLeft{0.0f, 1.0f};
constexpr Vec2 bottomRight{1.0f, 1.0f};

// The part of a meter that shows its share, laid over its back; taps go to the back.
ui::Image& meterFill(Scene& scene, ui::Image& back, const Color& colour, ui::FillMethod method, float amount,
                     float cornerRadius, const std::string& name) {
    // A child that fills its back, so it follows the back's size. The corner radius should equal
    // the back's, or their edges will not line up; the amount is a share from 0 to 1.
    ui::Image& fill = style::image(scene, back.object(), style::Place::filling(), colour, {}, name);
    fill.fillMethod = method;
    fill.fillAmount = amount;
    fill.cornerRadius = cornerRadius;
    fill.raycastTarget = false;
    return fill;
}

// Top left: the title panel.
void titlePanel(Scene& scene, Object& root) {
    ui::Image& header = style::panel(scene, root, at(topLeft, {24, 24}, {420, 170}), "Header");
    style::title(scene, header.object(), "RIDGELINE", at(topCentre, {0, 16}, {400, 64}),
                 style::font::heading + 8.0f);
    struct Line {
        const char* text;
        float top;
        Vec2 size;
        float fontSize;
        Color colour;
    };
    // Tops are measured from the header's upper edge and stack without gaps: the title ends at 16
    // + 64 = 80, the first line at 80 + 32 = 112, and the second at 160, within the panel's 170.
    const Line lines[] = {
        {"Renderer showcase", 80, {400, 32}, style::font::body, style::palette::text},
        {"Terrain, sky, fog, blob shadows, particles, dissolve and every widget.",
         112,
         {380, 48},
         style::font::small,
         style::palette::textMuted},
    };
    for (const Line& l : lines)
        style::text(scene, header.object(), l.text, at(topCentre, {0, l.top}, l.size), l.fontSize, l.colour);
}

// Top right: a radial reload meter and a vertical fill gauge.
void meterPanel(Scene& scene, Object& root) {
    ui::Image& panel = style::panel(scene, root, at(topRight, {-24, 24}, {250, 170}), "Meters");

    ui::Image& ring = style::image(scene, panel.object(), at(middleLeft, {24, 0}, {120, 120}),
                                   style::palette::slateLight, {}, "Ring Back");
    // Half of the 120 side, which rounds the square into a disc.
    ring.cornerRadius = 60.0f;
    ring.raycastTarget = false;
    meterFill(scene, ring, style::palette::accent, ui::FillMethod::Radial360, 0.7f, 60.0f, "Reload");
    // Covers the middle of the radial fill so that a ring remains, so it must be created after the
    // fill. An inset of 18 on each side leaves 120 - 36 = 84, and half of that is the radius
    // below. The label follows so that it lies on top; its text is fixed and has to be changed
    // along with the 0.7 above.
    ui::Image& hole = style::image(scene, ring.object(), style::Place::filling(18.0f),
                                   style::palette::slatePanel, {}, "Ring Hole");
    hole.cornerRadius = 42.0f;
    hole.raycastTarget = false;
    style::text(scene, ring.object(), "70%", style::Place::filling(), style::font::body, style::palette::text,
                ui::Align::Center, true);

    ui::Image& gaugeBack = style::image(scene, panel.object(), at(middleRight, {-30, 0}, {34, 120}),
                                        style::palette::slateLight, {}, "Gauge Back");
    gaugeBack.cornerRadius = 6.0f;
    meterFill(scene, gaugeBack, style::palette::oliveLight, ui::FillMethod::Vertical, 0.55f, 6.0f, "Gauge");
}

// Bottom left: settings widgets.
void settingsPanel(Scene& scene, Object& root) {
    ui::Image& panel = style::panel(scene, root, at(bottomLeft, {24, -24}, {420, 250}), "Settings");
    Object& body = panel.object();
    // The width of 372 is the panel's 420 less a margin of 24 on both sides, and the widgets below
    // use it too.
    auto heading = [&](const char* text, float top) {
        style::text(scene, body, text, at(topLeft, {24, top}, {372, 28}), style::font::small,
                    style::palette::khaki, ui::Align::Start, true);
    };
    heading("LOOK SENSITIVITY", 18);
    style::slider(scene, body, at(topLeft, {24, 58}, {372, 18}), 0.0f, 1.0f, 0.4f);
    heading("FIRE MODE", 96);
    // The toggles are children of the group for layout and also receive its pointer, which ties
    // them together as alternatives. One starts on.
    ui::ToggleGroup& group = style::toggleGroup(scene, body, at(topLeft, {24, 130}, {372, 96}));
    struct Choice {
        const char* label;
        float top;
        bool on;
    };
    for (const Choice& c : {Choice{"Automatic", 0, true}, Choice{"Manual", 52, false}})
        style::toggle(scene, group.object(), c.label, at(topLeft, {0, c.top}, {372, 40}), &group, c.on);
}

// Bottom right: the health bar and the buttons.
void healthAndButtons(Scene& scene, Object& root) {
    ui::Image& healthBack = style::image(scene, root, at(bottomRight, {-24, -190}, {300, 22}),
                                         style::palette::slateLight, {}, "Health Back");
    healthBack.cornerRadius = 11.0f;
    // The amount and the label's number below are separate constants that must agree: 0.8 and 80.
    meterFill(scene, healthBack, style::palette::danger, ui::FillMethod::Horizontal, 0.8f, 11.0f, "Health");
    style::text(scene, root, "HEALTH 80", at(bottomRight, {-24, -218}, {300, 26}), style::font::small,
                style::palette::text, ui::Align::End, true);
    struct Key {
        const char* label;
        Vec2 position;
        Vec2 size;
        style::ButtonKind kind;
        float fontSize;
    };
    // Positions are for each button's lower right corner. The lower two fill the width of the
    // upper one: 144 + 12 + 144 = 300, which puts the left one at -24 - 144 - 12 = -180. The lower
    // row ends 88 up and the wide button starts at 104, a gap of 16.
    const Key keys[] = {
        {"DEPLOY", {-24, -104}, {300, 68}, style::ButtonKind::Primary, style::font::large},
        {"ARSENAL", {-24, -24}, {144, 64}, style::ButtonKind::Accent, style::font::body},
        {"BACK", {-180, -24}, {144, 64}, style::ButtonKind::Secondary, style::font::body},
    };
    for (const Key& k : keys)
        style::button(scene, root, k.label, at(bottomRight, k.position, k.size), k.kind, k.fontSize);
}

void crosshair(Scene& scene, Object& root) {
    struct Tick {
        Vec2 offset;
        Vec2 size;
    };
    // Each tick is 12 long and centred 14 out, so it covers 8 to 20 from the middle and leaves the
    // aiming point clear. None takes taps, so the crosshair does not block what lies under it.
    const Tick ticks[] = {{{0, -14}, {3, 12}}, {{0, 14}, {3, 12}}, {{-14, 0}, {12, 3}}, {{14, 0}, {12, 3}}};
    for (const Tick& t : ticks)
        style::image(scene, root, at(centre, t.offset, t.size), Color(1.0f, 1.0f, 1.0f, 0.85f), {},
                     "Crosshair")
            .raycastTarget = false;
}

// Benchmark filler: small ammo pips along the top edge, between the panels.
void ammoPips(Scene& scene, Object& root, int count) {
    const int perRow = 25;
    for (int i = 0; i < count; ++i) {
        // Starts right of the title panel, which ends at 24 + 420 = 444. Pips of 10 at a step of
        // 13 leave gaps of 3; i = 27 is column 2 of row 1, at x 496 and y 43.
        const float x = 470.0f + static_cast<float>(i % perRow) * 13.0f;
        const float y = 30.0f + static_cast<float>(i / perRow) * 13.0f;
        ui::Image& pip = style::image(scene, root, at(topLeft, {x, y}, {10, 10}),
                                      i % 4 == 0 ? style::palette::accent : style::palette::khaki, {}, "Pip");
        pip.cornerRadius = 2.0f;
        pip.raycastTarget = false;
    }
}

void buildUi(Scene& scene, int extraUi) {
    // The sections share nothing but this root and each anchors to its own corner or centre, so
    // one can be dropped without shifting the others.
    Object& root = style::canvas(scene, "Showcase Canvas").object();
    titlePanel(scene, root);
    meterPanel(scene, root);
    settingsPanel(scene, root);
    healthAndButtons(scene, root);
    crosshair(scene, root);
    ammoPips(scene, root, extraUi);
}

}  // namespace

float showcaseTerrainHeight(float x, float z) {
    // Flat where the figures stand, rolling hills further out.
    const float d = std::sqrt(x * x + z * z);
    // 0 up to 14 units from the origin, 1 from 44 on. Squaring it below makes the slope start at
    // zero, so the flat area meets the hills without a crease; at 29 units the rise is 0.5 and the
    // hills have a quarter of their height.
    const float rise = std::clamp((d - 14.0f) / 30.0f, 0.0f, 1.0f);
    const float hills =
        std::sin(x * 0.045f) * 4.0f + std::cos(z * 0.06f + 1.3f) * 3.0f + std::sin((x + z) * 0.11f) * 1.2f;
    // The waves sum to between -8.2 and 8.2, so the offset raises the land on average but valleys
    // can still dip below 0.
    return rise * rise * (hills + 3.5f);
}

void buildShowcaseScene(Scene& scene) {
    buildShowcaseScene(scene, 0, 0);
}

void buildShowcaseScene(Scene& scene, int extraMeshes, int extraUi) {
    // Made first because its constructor registers textures. It is gone when this function
    // returns, so nothing in the scene may keep a reference to the kit itself.
    const Kit kit(scene.engine());
    buildWorld(scene, kit, extraMeshes);
    buildUi(scene, extraUi);
}

}  // namespace ridgeline
