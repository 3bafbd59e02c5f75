#include "game/scenes/battle_environment.h"

#include <cmath>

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
#include "kits/shooter/layers.h"

using namespace engine;
using namespace engine::render;

namespace battle_environment {

namespace {

constexpr float kTerrainSize = 170.0f;
constexpr int kTerrainResolution = 86;

Color rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

Color dim(Color c, float f) {
    return {c.x * f, c.y * f, c.z * f, c.w};
}

// One material per colour per scene, so the renderer can batch everything that shares it.
struct Palette {
    MaterialPtr ground, wall, roof, trim, cover, trunk, leaves, dark, lamp;
};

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
    o.setLayer(shooter::layers::ground);
    auto& r = o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    r.castShadows = true;
    return o;
}

void solid(Object& o, Vec3 size, Vec3 center = Vec3(0.0f)) {
    // Left untagged: automatic fire triggers on "Metal", "Flesh" and "HitBox" colliders, and
    // a wall must not make the gun fire.
    o.addComponent<physics::BoxCollider>(size, center);
}

}  // namespace

Look lookFor(const std::string& env, bool night) {
    Look l{};
    if (env == "desert") {
        l = {rgb(0.78f, 0.66f, 0.45f),
             rgb(0.70f, 0.57f, 0.38f),
             rgb(0.83f, 0.74f, 0.58f),
             rgb(0.62f, 0.50f, 0.36f),
             rgb(0.52f, 0.45f, 0.30f),
             rgb(0.45f, 0.35f, 0.22f),
             rgb(0.45f, 0.52f, 0.25f),
             rgb(0.33f, 0.55f, 0.85f),
             rgb(0.88f, 0.82f, 0.70f),
             rgb(0.86f, 0.80f, 0.68f),
             rgb(1.0f, 0.95f, 0.82f),
             rgb(0.55f, 0.50f, 0.45f),
             1.15f,
             320.0f,
             9.0f};
    } else if (env == "forest") {
        l = {rgb(0.33f, 0.45f, 0.22f),
             rgb(0.28f, 0.38f, 0.18f),
             rgb(0.55f, 0.45f, 0.33f),
             rgb(0.35f, 0.22f, 0.16f),
             rgb(0.40f, 0.32f, 0.22f),
             rgb(0.36f, 0.26f, 0.17f),
             rgb(0.17f, 0.36f, 0.16f),
             rgb(0.36f, 0.58f, 0.84f),
             rgb(0.74f, 0.82f, 0.84f),
             rgb(0.66f, 0.74f, 0.74f),
             rgb(1.0f, 0.96f, 0.86f),
             rgb(0.40f, 0.45f, 0.42f),
             1.0f,
             200.0f,
             14.0f};
    } else if (env == "village") {
        l = {rgb(0.42f, 0.48f, 0.27f),
             rgb(0.50f, 0.45f, 0.32f),
             rgb(0.80f, 0.76f, 0.66f),
             rgb(0.55f, 0.25f, 0.18f),
             rgb(0.45f, 0.38f, 0.28f),
             rgb(0.38f, 0.28f, 0.18f),
             rgb(0.25f, 0.42f, 0.20f),
             rgb(0.40f, 0.60f, 0.86f),
             rgb(0.80f, 0.85f, 0.88f),
             rgb(0.76f, 0.80f, 0.82f),
             rgb(1.0f, 0.95f, 0.84f),
             rgb(0.45f, 0.47f, 0.48f),
             1.05f,
             260.0f,
             10.0f};
    } else if (env == "snow") {
        l = {rgb(0.90f, 0.92f, 0.95f),
             rgb(0.80f, 0.84f, 0.90f),
             rgb(0.50f, 0.54f, 0.58f),
             rgb(0.30f, 0.33f, 0.38f),
             rgb(0.40f, 0.43f, 0.46f),
             rgb(0.30f, 0.24f, 0.20f),
             rgb(0.20f, 0.32f, 0.26f),
             rgb(0.52f, 0.64f, 0.80f),
             rgb(0.86f, 0.89f, 0.93f),
             rgb(0.84f, 0.87f, 0.91f),
             rgb(0.95f, 0.97f, 1.0f),
             rgb(0.55f, 0.58f, 0.64f),
             0.95f,
             180.0f,
             16.0f};
    } else {  // nighttown: a walled town of taller blocks
        l = {rgb(0.36f, 0.36f, 0.38f),
             rgb(0.30f, 0.30f, 0.32f),
             rgb(0.55f, 0.52f, 0.50f),
             rgb(0.28f, 0.26f, 0.26f),
             rgb(0.42f, 0.40f, 0.36f),
             rgb(0.30f, 0.24f, 0.18f),
             rgb(0.20f, 0.30f, 0.20f),
             rgb(0.36f, 0.50f, 0.72f),
             rgb(0.72f, 0.76f, 0.80f),
             rgb(0.70f, 0.72f, 0.76f),
             rgb(1.0f, 0.95f, 0.86f),
             rgb(0.45f, 0.45f, 0.50f),
             1.0f,
             220.0f,
             6.0f};
    }
    if (night) {
        // Moonlight: a cool, dim key light, dark blue sky and close fog; colours keep
        // enough brightness that soldiers stay readable against the ground.
        l.skyTop = rgb(0.02f, 0.03f, 0.08f);
        l.skyHorizon = rgb(0.10f, 0.13f, 0.22f);
        l.fog = rgb(0.07f, 0.09f, 0.15f);
        l.sun = rgb(0.62f, 0.70f, 0.95f);
        l.sunIntensity = 0.55f;
        l.ambient = rgb(0.22f, 0.25f, 0.36f);
        l.fogEnd = 140.0f;
    }
    return l;
}

float groundHeight(const std::string& env, float x, float z) {
    const float hill = lookFor(env, false).hillHeight;
    // Rolling ground: a few low sine waves, kept small inside the arena.
    float rolling = 0.6f * std::sin(x * 0.08f) * std::cos(z * 0.07f) + 0.35f * std::sin((x + z) * 0.13f);
    float r = std::max(std::fabs(x), std::fabs(z));
    float rim = 0.0f;
    if (r > level_data::kArenaHalfSize - 2.0f) {
        float t = std::min(1.0f, (r - (level_data::kArenaHalfSize - 2.0f)) / 22.0f);
        rim = hill * t * t * (1.4f + 0.4f * std::sin(x * 0.21f + z * 0.17f));
    }
    return rolling + rim;
}

void applySky(Camera& camera, const std::string& env, bool night) {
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

void build(Scene& scene, const level_data::Environment& env, bool night) {
    const Look look = lookFor(env.name, night);

    Object& sun = scene.createObject("Sun");
    sun.local().rotation = glm::quatLookAt(glm::normalize(Vec3(-0.45f, -0.8f, -0.35f)), Vec3(0, 1, 0));
    auto& light = sun.addComponent<Light>();
    light.color = look.sun;
    light.intensity = look.sunIntensity;
    light.ambient = look.ambient;
    light.fogColor = look.fog;
    light.fogStart = night ? 25.0f : 60.0f;
    light.fogEnd = look.fogEnd;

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

    // Ground: one height table feeds the mesh and the collider.
    Object& ground = scene.createObject("Ground");
    ground.setLayer(shooter::layers::ground);
    std::vector<float> heights;
    heights.reserve(static_cast<std::size_t>(kTerrainResolution * kTerrainResolution));
    for (int r = 0; r < kTerrainResolution; ++r)
        for (int c = 0; c < kTerrainResolution; ++c) {
            float x = (static_cast<float>(c) / (kTerrainResolution - 1) - 0.5f) * kTerrainSize;
            float z = (static_cast<float>(r) / (kTerrainResolution - 1) - 0.5f) * kTerrainSize;
            heights.push_back(groundHeight(env.name, x, z));
        }
    ground.addComponent<MeshRenderer>(
        Mesh::terrain(heights, kTerrainResolution, kTerrainResolution, Vec2(kTerrainSize)), p.ground);
    auto& field = ground.addComponent<physics::HeightFieldCollider>();
    field.columns = field.rows = kTerrainResolution;
    field.size = Vec2(kTerrainSize);
    field.heights = std::move(heights);

    auto box = Mesh::box();
    auto cylinder = Mesh::cylinder(0.5f, 1.0f, 10);
    auto cone = Mesh::cone(0.5f, 1.0f, 10);
    auto sphere = Mesh::sphere(0.5f, 12, 8);

    Object& buildings = scene.createObject("Buildings");
    int index = 0;
    for (const auto& b : env.buildings) {
        float y = groundHeight(env.name, b.position.x, b.position.y);
        Object& house = part(scene, &buildings, "Building", box, p.wall,
                             {b.position.x, y + b.size.y * 0.5f - 0.3f, b.position.y},
                             {b.size.x, b.size.y + 0.6f, b.size.z});
        solid(house, Vec3(1.0f));
        // Roof slab with an overhang, a door and a row of dark windows on the long sides.
        part(scene, &house, "Roof", box, p.roof, {0.0f, 0.5f + 0.04f, 0.0f}, {1.06f, 0.08f, 1.06f});
        part(scene, &house, "Door", box, p.dark, {0.0f, -0.5f + 1.1f / (b.size.y + 0.6f), 0.505f},
             {1.3f / b.size.x, 2.2f / (b.size.y + 0.6f), 0.01f});
        int windows = std::max(1, static_cast<int>(b.size.x / 3.0f));
        for (int w = 0; w < windows; ++w) {
            float wx = (static_cast<float>(w) + 0.5f) / static_cast<float>(windows) - 0.5f;
            if (std::fabs(wx) < 0.12f) continue;  // leave room for the door
            part(scene, &house, "Window", box, night ? p.lamp : p.dark, {wx, 0.22f, -0.505f},
                 {0.9f / b.size.x, 0.12f, 0.01f});
            part(scene, &house, "Window", box, p.dark, {wx, 0.22f, 0.505f}, {0.9f / b.size.x, 0.12f, 0.01f});
        }
        ++index;
    }

    Object& cover = scene.createObject("Cover");
    for (const auto& c : env.cover) {
        float y = groundHeight(env.name, c.position.x, c.position.y);
        Vec3 at{c.position.x, y, c.position.y};
        if (c.kind == "crate") {
            Object& crate =
                part(scene, &cover, "Crate", box, p.cover, at + Vec3(0, 0.6f, 0), Vec3(1.2f), c.yaw);
            solid(crate, Vec3(1.0f));
            part(scene, &crate, "CrateLid", box, p.trim, {0.0f, 0.52f, 0.0f}, {1.04f, 0.06f, 1.04f});
        } else if (c.kind == "sandbags") {
            Object& row = part(scene, &cover, "Sandbags", box, p.cover, at + Vec3(0, 0.45f, 0),
                               {3.2f, 0.9f, 0.9f}, c.yaw);
            solid(row, Vec3(1.0f));
            for (int i = 0; i < 3; ++i)
                part(scene, &row, "Bag", sphere, p.cover,
                     {(static_cast<float>(i) - 1.0f) * 0.33f, 0.45f, 0.0f}, {0.34f, 0.3f, 1.0f});
        } else if (c.kind == "wall") {
            Object& wall =
                part(scene, &cover, "Wall", box, p.wall, at + Vec3(0, 0.8f, 0), {4.0f, 1.6f, 0.45f}, c.yaw);
            solid(wall, Vec3(1.0f));
        } else if (c.kind == "log") {
            Object& log = part(scene, &cover, "Log", cylinder, p.trunk, at + Vec3(0, 0.4f, 0),
                               {0.8f, 3.2f, 0.8f}, c.yaw);
            log.local().rotation = log.local().rotation * glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));
            solid(log, Vec3(1.0f, 1.0f, 1.0f));
        } else {  // rock
            Object& rock =
                part(scene, &cover, "Rock", sphere, p.trim, at + Vec3(0, 0.5f, 0), {2.2f, 1.5f, 1.8f}, c.yaw);
            solid(rock, Vec3(0.9f));
        }
    }

    Object& trees = scene.createObject("Trees");
    const bool broadleaf = env.name == "village" || env.name == "desert";
    for (const auto& t : env.trees) {
        float y = groundHeight(env.name, t.x, t.y);
        float size = 0.8f + 0.4f * std::fabs(std::sin(t.x * 12.9898f + t.y * 78.233f));
        Object& tree = scene.createObject("Tree", &trees);
        tree.local().position = {t.x, y, t.y};
        tree.local().scale = Vec3(size);
        tree.setLayer(shooter::layers::ground);
        part(scene, &tree, "Trunk", cylinder, p.trunk, {0.0f, 1.5f, 0.0f}, {0.35f, 3.0f, 0.35f});
        if (broadleaf) {
            part(scene, &tree, "Crown", sphere, p.leaves, {0.0f, 4.0f, 0.0f}, {3.2f, 2.8f, 3.2f});
        } else {
            part(scene, &tree, "Needles", cone, p.leaves, {0.0f, 3.2f, 0.0f}, {3.0f, 3.4f, 3.0f});
            part(scene, &tree, "Top", cone, p.leaves, {0.0f, 5.2f, 0.0f}, {2.0f, 2.6f, 2.0f});
        }
        auto& trunk = tree.addComponent<physics::CapsuleCollider>();
        trunk.radius = 0.3f;
        trunk.height = 4.0f;
        trunk.center = {0.0f, 2.0f, 0.0f};
    }

    if (env.name == "nighttown" || night) {
        // Street lamps along the main street; at night they are what lights the way.
        Object& lamps = scene.createObject("Lamps");
        for (int i = 0; i < 6; ++i) {
            float z = 40.0f - static_cast<float>(i) * 18.0f;
            for (float x : {-9.0f, 9.0f}) {
                float y = groundHeight(env.name, x, z);
                Object& pole =
                    part(scene, &lamps, "LampPost", cylinder, p.dark, {x, y + 2.2f, z}, {0.16f, 4.4f, 0.16f});
                solid(pole, Vec3(1.0f));
                part(scene, &lamps, "Lamp", sphere, p.lamp, {x, y + 4.5f, z}, Vec3(0.55f));
            }
        }
    }

    // The arena's edge: invisible walls just inside the hills.
    Object& bounds = scene.createObject("ArenaBounds");
    const float h = level_data::kArenaHalfSize + 1.0f;
    for (auto [pos, size] :
         {std::pair{Vec3(0, 5, -h), Vec3(2 * h, 30, 1)}, std::pair{Vec3(0, 5, h), Vec3(2 * h, 30, 1)},
          std::pair{Vec3(-h, 5, 0), Vec3(1, 30, 2 * h)}, std::pair{Vec3(h, 5, 0), Vec3(1, 30, 2 * h)}}) {
        Object& wall = scene.createObject("Bound", &bounds);
        wall.local().position = pos;
        wall.setLayer(shooter::layers::ground);
        wall.addComponent<physics::BoxCollider>(size);
    }
}

}  // namespace battle_environment
