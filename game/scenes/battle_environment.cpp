#include "game/scenes/battle_environment.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/data/layers.h"

namespace ridgeline::scenes {

using namespace engine;
using namespace engine::render;

namespace {

constexpr float terrainSize = 170.0f;
constexpr int terrainResolution = 86;
// The ground beyond the terrain, drawn only: wide enough that a camera anywhere over the
// terrain sees fog, not the world's edge, before it sees past the ground (the level-1
// fly-over starts outside the arena, 45 m beyond the terrain's edge).
constexpr float outerGroundSize = 5.0f * terrainSize;
constexpr int outerGroundResolution = 80;  // 10.6 m quads, a vertex line on the terrain's edge
constexpr int outerGroundTiles = 4;

Color rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

Color dim(Color c, float f) {
    return {c.x * f, c.y * f, c.z * f, c.w};
}

MaterialPtr lit(const Color& c, const char* texture = nullptr, Vec2 scale = Vec2(1.0f)) {
    auto m = std::make_shared<Material>("lit", c);
    if (texture) {
        m->setTexture("_MainTex", render::texture(texture));
        m->setTextureScale("_MainTex", scale);
    }
    return m;
}

Object& part(Scene& scene, Object* parent, const char* name, MeshPtr mesh, MaterialPtr material,
             Vec3 position, Vec3 scale = Vec3(1.0f), float yawDegrees = 0.0f) {
    Object& o = scene.createObject(name, parent);
    o.local().position = position;
    o.local().scale = scale;
    o.local().rotation = glm::angleAxis(glm::radians(yawDegrees), Vec3(0, 1, 0));
    o.setLayer(layers::ground);
    auto& r = o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    r.castShadows = true;
    return o;
}

void solid(Object& o, Vec3 size, Vec3 center = Vec3(0.0f)) {
    // Left untagged: automatic fire triggers on "Metal", "Flesh" and "HitBox" colliders, and
    // a wall must not make the gun fire.
    o.addComponent<physics::BoxCollider>(size, center);
}

// The colours and light of an environment by day; moonlit() turns any of them to night.
struct Look {
    Color ground, wall, roof, cover, trunk, leaves;
    Color skyTop, skyHorizon, fog, sun, ambient;
    float sunIntensity = 1.0f;
    float fogEnd = 200.0f;
    float hillHeight = 10.0f;  // how high the rim of the arena rises
};

struct NamedLook {
    const char* environment;
    Look look;
};

// The last entry also stands for any environment not named here.
const NamedLook looks[] = {
    {"desert",
     {.ground = rgb(0.78f, 0.66f, 0.45f),
      .wall = rgb(0.83f, 0.74f, 0.58f),
      .roof = rgb(0.62f, 0.50f, 0.36f),
      .cover = rgb(0.52f, 0.45f, 0.30f),
      .trunk = rgb(0.45f, 0.35f, 0.22f),
      .leaves = rgb(0.45f, 0.52f, 0.25f),
      .skyTop = rgb(0.33f, 0.55f, 0.85f),
      .skyHorizon = rgb(0.88f, 0.82f, 0.70f),
      .fog = rgb(0.86f, 0.80f, 0.68f),
      .sun = rgb(1.0f, 0.95f, 0.82f),
      .ambient = rgb(0.55f, 0.50f, 0.45f),
      .sunIntensity = 1.15f,
      .fogEnd = 320.0f,
      .hillHeight = 9.0f}},
    {"forest",
     {.ground = rgb(0.33f, 0.45f, 0.22f),
      .wall = rgb(0.55f, 0.45f, 0.33f),
      .roof = rgb(0.35f, 0.22f, 0.16f),
      .cover = rgb(0.40f, 0.32f, 0.22f),
      .trunk = rgb(0.36f, 0.26f, 0.17f),
      .leaves = rgb(0.17f, 0.36f, 0.16f),
      .skyTop = rgb(0.36f, 0.58f, 0.84f),
      .skyHorizon = rgb(0.74f, 0.82f, 0.84f),
      .fog = rgb(0.66f, 0.74f, 0.74f),
      .sun = rgb(1.0f, 0.96f, 0.86f),
      .ambient = rgb(0.40f, 0.45f, 0.42f),
      .sunIntensity = 1.0f,
      .fogEnd = 200.0f,
      .hillHeight = 14.0f}},
    {"village",
     {.ground = rgb(0.42f, 0.48f, 0.27f),
      .wall = rgb(0.80f, 0.76f, 0.66f),
      .roof = rgb(0.55f, 0.25f, 0.18f),
      .cover = rgb(0.45f, 0.38f, 0.28f),
      .trunk = rgb(0.38f, 0.28f, 0.18f),
      .leaves = rgb(0.25f, 0.42f, 0.20f),
      .skyTop = rgb(0.40f, 0.60f, 0.86f),
      .skyHorizon = rgb(0.80f, 0.85f, 0.88f),
      .fog = rgb(0.76f, 0.80f, 0.82f),
      .sun = rgb(1.0f, 0.95f, 0.84f),
      .ambient = rgb(0.45f, 0.47f, 0.48f),
      .sunIntensity = 1.05f,
      .fogEnd = 260.0f,
      .hillHeight = 10.0f}},
    {"snow",
     {.ground = rgb(0.90f, 0.92f, 0.95f),
      .wall = rgb(0.50f, 0.54f, 0.58f),
      .roof = rgb(0.30f, 0.33f, 0.38f),
      .cover = rgb(0.40f, 0.43f, 0.46f),
      .trunk = rgb(0.30f, 0.24f, 0.20f),
      .leaves = rgb(0.20f, 0.32f, 0.26f),
      .skyTop = rgb(0.52f, 0.64f, 0.80f),
      .skyHorizon = rgb(0.86f, 0.89f, 0.93f),
      .fog = rgb(0.84f, 0.87f, 0.91f),
      .sun = rgb(0.95f, 0.97f, 1.0f),
      .ambient = rgb(0.55f, 0.58f, 0.64f),
      .sunIntensity = 0.95f,
      .fogEnd = 180.0f,
      .hillHeight = 16.0f}},
    // A walled town of taller blocks.
    {"nighttown",
     {.ground = rgb(0.36f, 0.36f, 0.38f),
      .wall = rgb(0.55f, 0.52f, 0.50f),
      .roof = rgb(0.28f, 0.26f, 0.26f),
      .cover = rgb(0.42f, 0.40f, 0.36f),
      .trunk = rgb(0.30f, 0.24f, 0.18f),
      .leaves = rgb(0.20f, 0.30f, 0.20f),
      .skyTop = rgb(0.36f, 0.50f, 0.72f),
      .skyHorizon = rgb(0.72f, 0.76f, 0.80f),
      .fog = rgb(0.70f, 0.72f, 0.76f),
      .sun = rgb(1.0f, 0.95f, 0.86f),
      .ambient = rgb(0.45f, 0.45f, 0.50f),
      .sunIntensity = 1.0f,
      .fogEnd = 220.0f,
      .hillHeight = 6.0f}},
};

// Moonlight: a cool, dim key light, dark blue sky and close fog; colours keep enough
// brightness that soldiers stay readable against the ground.
Look moonlit(Look l) {
    l.skyTop = rgb(0.02f, 0.03f, 0.08f);
    l.skyHorizon = rgb(0.10f, 0.13f, 0.22f);
    l.fog = rgb(0.07f, 0.09f, 0.15f);
    l.sun = rgb(0.62f, 0.70f, 0.95f);
    l.sunIntensity = 0.55f;
    l.ambient = rgb(0.22f, 0.25f, 0.36f);
    l.fogEnd = 140.0f;
    return l;
}

Look lookFor(const std::string& environment, bool atNight) {
    const NamedLook* found = &looks[std::size(looks) - 1];
    for (const NamedLook& n : looks)
        if (environment == n.environment) found = &n;
    return atNight ? moonlit(found->look) : found->look;
}

// One material per colour per scene, so the renderer can batch everything that shares it.
struct Palette {
    MaterialPtr ground, wall, roof, trim, cover, trunk, leaves, dark, lamp;
};

Palette paletteFor(const Look& look) {
    Palette p;
    p.ground = lit(look.ground, "Noise", Vec2(24.0f));
    p.wall = lit(look.wall, "Noise", Vec2(2.0f));
    p.roof = lit(look.roof);
    p.trim = lit(dim(look.wall, 0.7f));
    p.cover = lit(look.cover, "Noise", Vec2(1.5f));
    p.trunk = lit(look.trunk);
    p.leaves = lit(look.leaves, "Noise", Vec2(2.0f));
    p.dark = lit(rgb(0.12f, 0.12f, 0.13f));
    p.lamp = std::make_shared<Material>("unlit", rgb(1.0f, 0.86f, 0.55f));
    return p;
}

// The generated shapes everything above the ground is made of, shared by the whole scene.
struct Shapes {
    MeshPtr box, cylinder, cone, sphere;
};

// What every builder needs: where it builds, what it builds from.
struct Site {
    Scene& scene;
    const level_data::Environment& env;
    bool night;
    const Palette& palette;
    const Shapes& shapes;
    float heightAt(float x, float z) const { return groundHeight(env.name, x, z); }
};

void buildSun(Scene& scene, const Look& look, bool atNight) {
    Object& sun = scene.createObject("Sun");
    sun.local().rotation = glm::quatLookAt(glm::normalize(Vec3(-0.45f, -0.8f, -0.35f)), Vec3(0, 1, 0));
    auto& light = sun.addComponent<Light>();
    light.color = look.sun;
    light.intensity = look.sunIntensity;
    light.ambient = look.ambient;
    light.fogColor = look.fog;
    light.fogStart = atNight ? 25.0f : 60.0f;
    light.fogEnd = look.fogEnd;
}

// One height table feeds the mesh and the collider.
void buildGround(Scene& scene, const std::string& environment, const Palette& palette) {
    Object& ground = scene.createObject("Ground");
    ground.setLayer(layers::ground);
    std::vector<float> heights;
    heights.reserve(static_cast<std::size_t>(terrainResolution * terrainResolution));
    for (int r = 0; r < terrainResolution; ++r)
        for (int c = 0; c < terrainResolution; ++c) {
            float x = (static_cast<float>(c) / (terrainResolution - 1) - 0.5f) * terrainSize;
            float z = (static_cast<float>(r) / (terrainResolution - 1) - 0.5f) * terrainSize;
            heights.push_back(groundHeight(environment, x, z));
        }
    ground.addComponent<MeshRenderer>(
        Mesh::terrain(heights, terrainResolution, terrainResolution, Vec2(terrainSize)), palette.ground);
    auto& field = ground.addComponent<physics::HeightFieldCollider>();
    field.columns = field.rows = terrainResolution;
    field.size = Vec2(terrainSize);
    field.heights = std::move(heights);
}

// The outer ground follows the same heights but is coarse, so inside the terrain's edge it
// sinks out of sight under the terrain instead of showing through it; the sunk quads lean
// down from the edge, so the seam never opens onto the sky. Normals come from the real
// heights, so the light shows no seam either. No collider: nobody can go there.
void buildOuterGround(Scene& scene, const std::string& environment, const Palette& palette) {
    Object& outer = scene.createObject("OuterGround");
    outer.setLayer(layers::ground);
    const float edge = terrainSize * 0.5f - 0.01f;
    auto sunk = [&](float x, float z) {
        const float h = groundHeight(environment, x, z);
        return std::max(std::fabs(x), std::fabs(z)) < edge ? h - 20.0f : h;
    };
    const float step = 0.5f;
    for (auto& tile :
         Mesh::terrainTiles(sunk, Vec2(outerGroundSize), outerGroundResolution, outerGroundTiles)) {
        for (Vertex& v : tile.mesh->vertices) {
            const float x = v.position.x + tile.center.x, z = v.position.z + tile.center.z;
            const float sx =
                (groundHeight(environment, x + step, z) - groundHeight(environment, x - step, z)) /
                (2.0f * step);
            const float sz =
                (groundHeight(environment, x, z + step) - groundHeight(environment, x, z - step)) /
                (2.0f * step);
            v.normal = glm::normalize(Vec3(-sx, 1.0f, -sz));
        }
        Object& piece = scene.createObject("OuterGroundTile", &outer);
        piece.setLayer(layers::ground);
        piece.local().position = tile.center;
        piece.addComponent<MeshRenderer>(tile.mesh, palette.ground);
    }
}

// Each house: a roof slab with an overhang, a door and a row of dark windows on the long
// sides (lit on the back at night).
void buildBuildings(const Site& site) {
    const Palette& p = site.palette;
    const MeshPtr& box = site.shapes.box;
    Object& buildings = site.scene.createObject("Buildings");
    for (const auto& b : site.env.buildings) {
        const float y = site.heightAt(b.position.x, b.position.y);
        const float height = b.size.y + 0.6f;  // sunk into the ground on slopes
        Object& house =
            part(site.scene, &buildings, "Building", box, p.wall,
                 {b.position.x, y + b.size.y * 0.5f - 0.3f, b.position.y}, {b.size.x, height, b.size.z});
        solid(house, Vec3(1.0f));
        part(site.scene, &house, "Roof", box, p.roof, {0.0f, 0.5f + 0.04f, 0.0f}, {1.06f, 0.08f, 1.06f});
        part(site.scene, &house, "Door", box, p.dark, {0.0f, -0.5f + 1.1f / height, 0.505f},
             {1.3f / b.size.x, 2.2f / height, 0.01f});
        const int windows = std::max(1, static_cast<int>(b.size.x / 3.0f));
        for (int w = 0; w < windows; ++w) {
            const float wx = (static_cast<float>(w) + 0.5f) / static_cast<float>(windows) - 0.5f;
            if (std::fabs(wx) < 0.12f) continue;  // leave room for the door
            part(site.scene, &house, "Window", box, site.night ? p.lamp : p.dark, {wx, 0.22f, -0.505f},
                 {0.9f / b.size.x, 0.12f, 0.01f});
            part(site.scene, &house, "Window", box, p.dark, {wx, 0.22f, 0.505f},
                 {0.9f / b.size.x, 0.12f, 0.01f});
        }
    }
}

void buildCover(const Site& site) {
    const Palette& p = site.palette;
    const Shapes& s = site.shapes;
    Scene& scene = site.scene;
    Object& cover = scene.createObject("Cover");
    for (const auto& c : site.env.cover) {
        const Vec3 at{c.position.x, site.heightAt(c.position.x, c.position.y), c.position.y};
        if (c.kind == "crate") {
            Object& crate =
                part(scene, &cover, "Crate", s.box, p.cover, at + Vec3(0, 0.6f, 0), Vec3(1.2f), c.yaw);
            solid(crate, Vec3(1.0f));
            part(scene, &crate, "CrateLid", s.box, p.trim, {0.0f, 0.52f, 0.0f}, {1.04f, 0.06f, 1.04f});
        } else if (c.kind == "sandbags") {
            Object& row = part(scene, &cover, "Sandbags", s.box, p.cover, at + Vec3(0, 0.45f, 0),
                               {3.2f, 0.9f, 0.9f}, c.yaw);
            solid(row, Vec3(1.0f));
            for (int i = 0; i < 3; ++i)
                part(scene, &row, "Bag", s.sphere, p.cover,
                     {(static_cast<float>(i) - 1.0f) * 0.33f, 0.45f, 0.0f}, {0.34f, 0.3f, 1.0f});
        } else if (c.kind == "wall") {
            Object& wall =
                part(scene, &cover, "Wall", s.box, p.wall, at + Vec3(0, 0.8f, 0), {4.0f, 1.6f, 0.45f}, c.yaw);
            solid(wall, Vec3(1.0f));
        } else if (c.kind == "log") {
            Object& log = part(scene, &cover, "Log", s.cylinder, p.trunk, at + Vec3(0, 0.4f, 0),
                               {0.8f, 3.2f, 0.8f}, c.yaw);
            log.local().rotation = log.local().rotation * glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));
            solid(log, Vec3(1.0f, 1.0f, 1.0f));
        } else {  // rock
            Object& rock = part(scene, &cover, "Rock", s.sphere, p.trim, at + Vec3(0, 0.5f, 0),
                                {2.2f, 1.5f, 1.8f}, c.yaw);
            solid(rock, Vec3(0.9f));
        }
    }
    // What soldiers under fire run to.
    for (Object* piece : cover.children()) piece->setTag("Cover");
}

// Broadleaf crowns where it is warm, two cones of needles elsewhere; sizes vary by place,
// the same on every run.
void buildTrees(const Site& site) {
    const Palette& p = site.palette;
    const Shapes& s = site.shapes;
    Scene& scene = site.scene;
    Object& trees = scene.createObject("Trees");
    const bool broadleaf = site.env.name == "village" || site.env.name == "desert";
    for (const auto& t : site.env.trees) {
        const float size = 0.8f + 0.4f * std::fabs(std::sin(t.x * 12.9898f + t.y * 78.233f));
        Object& tree = scene.createObject("Tree", &trees);
        tree.local().position = {t.x, site.heightAt(t.x, t.y), t.y};
        tree.local().scale = Vec3(size);
        tree.setLayer(layers::ground);
        part(scene, &tree, "Trunk", s.cylinder, p.trunk, {0.0f, 1.5f, 0.0f}, {0.35f, 3.0f, 0.35f});
        if (broadleaf) {
            part(scene, &tree, "Crown", s.sphere, p.leaves, {0.0f, 4.0f, 0.0f}, {3.2f, 2.8f, 3.2f});
        } else {
            part(scene, &tree, "Needles", s.cone, p.leaves, {0.0f, 3.2f, 0.0f}, {3.0f, 3.4f, 3.0f});
            part(scene, &tree, "Top", s.cone, p.leaves, {0.0f, 5.2f, 0.0f}, {2.0f, 2.6f, 2.0f});
        }
        auto& trunk = tree.addComponent<physics::CapsuleCollider>();
        trunk.radius = 0.3f;
        trunk.height = 4.0f;
        trunk.center = {0.0f, 2.0f, 0.0f};
    }
}

// Street lamps along the main street; at night they are what lights the way.
void buildLamps(const Site& site) {
    if (site.env.name != "nighttown" && !site.night) return;
    Object& lamps = site.scene.createObject("Lamps");
    for (int i = 0; i < 6; ++i) {
        const float z = 40.0f - static_cast<float>(i) * 18.0f;
        for (float x : {-9.0f, 9.0f}) {
            const float y = site.heightAt(x, z);
            Object& pole = part(site.scene, &lamps, "LampPost", site.shapes.cylinder, site.palette.dark,
                                {x, y + 2.2f, z}, {0.16f, 4.4f, 0.16f});
            solid(pole, Vec3(1.0f));
            Object& lamp = part(site.scene, &lamps, "Lamp", site.shapes.sphere, site.palette.lamp,
                                {x, y + 4.5f, z}, Vec3(0.55f));
            // At night the lamp lights the street round its foot.
            if (site.night) {
                auto& glow = lamp.addComponent<PointLight>();
                glow.color = Color(1.0f, 0.82f, 0.55f, 1.0f);
                glow.intensity = 1.6f;
                glow.range = 14.0f;
            }
        }
    }
}

// The arena's edge: invisible walls just inside the hills.
void buildBounds(Scene& scene) {
    Object& bounds = scene.createObject("ArenaBounds");
    const float h = level_data::arenaHalfSize + 1.0f;
    for (auto [pos, size] :
         {std::pair{Vec3(0, 5, -h), Vec3(2 * h, 30, 1)}, std::pair{Vec3(0, 5, h), Vec3(2 * h, 30, 1)},
          std::pair{Vec3(-h, 5, 0), Vec3(1, 30, 2 * h)}, std::pair{Vec3(h, 5, 0), Vec3(1, 30, 2 * h)}}) {
        Object& wall = scene.createObject("Bound", &bounds);
        wall.local().position = pos;
        wall.setLayer(layers::ground);
        wall.addComponent<physics::BoxCollider>(size);
    }
}

}  // namespace

float terrainHalfSize() {
    return terrainSize * 0.5f;
}

float drawnGroundHalfSize() {
    return outerGroundSize * 0.5f;
}

bool onTerrain(float x, float z, float margin) {
    const float limit = terrainHalfSize() - margin;
    return std::fabs(x) <= limit && std::fabs(z) <= limit;
}

float sightDistance(const std::string& environment, bool night) {
    return lookFor(environment, night).fogEnd;
}

float groundHeight(const std::string& env, float x, float z) {
    const float hill = lookFor(env, false).hillHeight;
    // Rolling ground: a few low sine waves, kept small inside the arena.
    float rolling = 0.6f * std::sin(x * 0.08f) * std::cos(z * 0.07f) + 0.35f * std::sin((x + z) * 0.13f);
    float r = std::max(std::fabs(x), std::fabs(z));
    float rim = 0.0f;
    if (r > level_data::arenaHalfSize - 2.0f) {
        float t = std::min(1.0f, (r - (level_data::arenaHalfSize - 2.0f)) / 22.0f);
        rim = hill * t * t * (1.4f + 0.4f * std::sin(x * 0.21f + z * 0.17f));
    }
    return rolling + rim;
}

void applyBattleSky(Camera& camera, const std::string& env, bool night) {
    Look l = lookFor(env, night);
    auto sky = std::make_shared<Material>("sky");
    sky->setColor("_SkyTop", l.skyTop);
    sky->setColor("_SkyHorizon", l.skyHorizon);
    sky->setColor("_Ground", l.fog);
    sky->setFloat("_HorizonSharpness", 3.0f);
    camera.sky = sky;
    camera.clearMode = ClearMode::Sky;
    camera.farClip = 1000.0f;
}

void buildBattleEnvironment(Scene& scene, const level_data::Environment& env, bool night) {
    const Look look = lookFor(env.name, night);
    buildSun(scene, look, night);
    const Palette palette = paletteFor(look);
    buildGround(scene, env.name, palette);
    buildOuterGround(scene, env.name, palette);
    const Shapes shapes{Mesh::box(), Mesh::cylinder(0.5f, 1.0f, 10), Mesh::cone(0.5f, 1.0f, 10),
                        Mesh::sphere(0.5f, 12, 8)};
    const Site site{scene, env, night, palette, shapes};
    buildBuildings(site);
    buildCover(site);
    buildTrees(site);
    buildLamps(site);
    buildBounds(scene);
}

}  // namespace ridgeline::scenes
