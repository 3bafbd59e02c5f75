/*
 * Builds a fixed scene with something of each kind to draw: sky, fog, tiled ground, a row of
 * crates, a post with a blob shadow, a glass pane, two particle systems and a canvas with text and
 * buttons. The world is made first and the interface after it. Many positions and colours are
 * named constants, so code that shares them can work out where a thing should appear. Nothing is
 * set moving, and the particles use a fixed seed.
 */
#include "example_scene.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/style.h"

namespace example_scene {

using namespace engine;
using namespace engine::render;
namespace style = engine::ui::style;

namespace {

// The returned renderer lets the caller add settings such as shadows after placing it.
MeshRenderer& place(Scene& scene, const char* name, const MeshPtr& mesh, const MaterialPtr& material, Vec3 at,
                    Vec3 scale) {
    Object& o = scene.createObject(name);
    o.local().position = at;
    o.local().scale = scale;
    return o.addComponent<MeshRenderer>(mesh, material);
}

// Particles that stay where they are born, in one colour, for as long as the test runs.
void particles(Scene& scene, const char* name, Vec3 at, bool inWorld, Color color) {
    Object& o = scene.createObject(name);
    o.local().position = at;
    auto& ps = o.addComponent<ParticleSystem>();
    ps.rateOverTime = 0.0f;
    ps.bursts = {{0.0f, 12}};
    ps.startSpeed = 0.0f;
    ps.startLifetime = 100.0f;
    ps.startSize = 1.2f;
    // The twelve are born almost on one spot, and at a size of 1.2 they overlap into a single
    // blob.
    ps.emitRadius = 0.05f;
    ps.startColor = color;
    ps.simulateInWorldSpace = inWorld;
    ps.seed = 3;
}

void buildWorld(Scene& scene) {
    Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.local().position = cameraPosition;
    cam.local().rotation = eulerDegrees(cameraPitch, 0.0f, 0.0f);
    Camera& camera = cam.addComponent<Camera>();
    camera.fieldOfView = 55.0f;
    camera.farClip = 400.0f;
    camera.sky = Material::sky(Color(0.25f, 0.45f, 0.75f, 1.0f), Color(0.70f, 0.80f, 0.90f, 1.0f),
                               Color(0.40f, 0.38f, 0.32f, 1.0f));

    Object& sun = scene.createObject("Sun");
    sun.local().rotation = eulerDegrees(-50.0f, -30.0f, 0.0f);
    Light& light = sun.addComponent<Light>();
    light.fogColor = Color(0.70f, 0.80f, 0.90f, 1.0f);
    light.fogStart = 80.0f;
    // Fog is complete at 380, before the far plane at 400, so distant things fade out before they
    // could be cut off.
    light.fogEnd = 380.0f;

    // Flat ground in tiles: a height field, so blob shadows have something to lie on.
    MaterialPtr grass = Material::lit(groundColor);
    for (const TerrainTile& tile :
         Mesh::terrainTiles([](float, float) { return 0.0f; }, Vec2(300.0f), 32, 4)) {
        Object& piece = scene.createObject("Ground");
        // Without this the tiles would pile up at the origin.
        piece.local().position = tile.center;
        piece.addComponent<MeshRenderer>(tile.mesh, grass);
    }

    const MeshPtr box = Mesh::box();
    const MaterialPtr crate = Material::lit(crateColor);
    // Crates are 0.8 on a side and one unit apart, which leaves gaps of 0.2; a centre at 0.4
    // stands them on the ground.
    for (int i = 0; i < crates; ++i)
        place(scene, "Crate", box, crate, {crateX0 + static_cast<float>(i), 0.4f, crateRowZ}, Vec3(0.8f));

    MeshRenderer& post = place(scene, "Post", box, Material::lit(Color(0.2f, 0.2f, 0.22f, 1.0f)),
                               postPosition, {0.15f, 2.0f, 0.15f});
    post.castShadows = true;
    post.shadowSize = postShadow;

    MaterialPtr glass = Material::unlit(paneColor);
    glass->blend = BlendMode::AlphaBlend;
    glass->doubleSided = true;
    place(scene, "Pane", box, glass, panePosition, {1.0f, 0.6f, 0.02f});

    // One system simulates in world space and the other in its own, so both paths are drawn.
    particles(scene, "Embers", embers, true, emberColor);
    particles(scene, "Sparks", sparks, false, sparkColor);
}

void buildUi(Scene& scene) {
    ui::Canvas& canvas = style::canvas(scene, "Example Canvas");
    Object& root = canvas.object();
    ui::Image& header = style::panel(
        scene, root,
        {.anchor = {0.0f, 0.0f}, .position = {24, 24}, .size = {420, 120}, .pivot = {0.0f, 0.0f}}, "Header");
    style::title(scene, header.object(), "ENGINE",
                 {.anchor = {0.5f, 0.0f}, .position = {0, 16}, .size = {400, 64}, .pivot = {0.5f, 0.0f}},
                 style::Theme{}.headingSize + 8.0f);
    // Starts at 80, where the title's box ends (16 + 64), and ends at 112 inside the panel's 120.
    style::text(scene, header.object(), "Example scene",
                {.anchor = {0.5f, 0.0f}, .position = {0, 80}, .size = {400, 32}, .pivot = {0.5f, 0.0f}},
                style::Theme{}.bodySize, style::Theme{}.text);
    // Anchor and pivot are both the far corner, so offsets are negative. The button below fills 24
    // to 88 from the edge, so 104 leaves a gap of 16.
    style::button(scene, root, "PRIMARY",
                  {.anchor = {1.0f, 1.0f}, .position = {-24, -104}, .size = {300, 68}, .pivot = {1.0f, 1.0f}},
                  style::ButtonKind::Primary, 32.0f);
    style::button(scene, root, "ACCENT",
                  {.anchor = {1.0f, 1.0f}, .position = {-24, -24}, .size = {144, 64}, .pivot = {1.0f, 1.0f}},
                  style::ButtonKind::Accent);
}

}  // namespace

void build(Scene& scene) {
    buildWorld(scene);
    buildUi(scene);
}

}  // namespace example_scene
