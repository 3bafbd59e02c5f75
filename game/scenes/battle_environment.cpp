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
#include "game/presentation/game_textures.h"
#include "game/scenes/detail_for_quality.h"
#include "game/scenes/scenery_meshes.h"

namespace ridgeline::scenes {

using namespace engine;
using namespace engine::render;

namespace {

constexpr float terrainSize = 170.0f;
constexpr int terrainResolution = 86;
// The drawn ground is coarser than the collider's grid: its waves are 30 m and longer, so 3 m
// cells stay within a centimetre of it where anyone walks, at well under half the triangles,
// the most of any one thing in the battle.
constexpr int drawnTerrainResolution = 57;
// The ground beyond the terrain, drawn only: wide enough that a camera anywhere over the
// terrain sees fog, not the world's edge, before it sees past the ground (the level-1
// fly-over starts outside the arena, 45 m beyond the terrain's edge).
constexpr float outerGroundSize = 5.0f * terrainSize;
constexpr int outerGroundResolution = 80;  // 10.6 m quads, a vertex line on the terrain's edge
constexpr int outerGroundTiles = 4;
// Beyond these a house or tree draws its coarser stand-in; at 1280 x 720 a window frame is
// then under 2 px and a tree's tiers blur into one outline anyway.
constexpr float houseLodDistance = 55.0f;
constexpr float treeLodDistance = 40.0f;
// A bag's seams and a boulder's facets are a pixel or two from here on.
constexpr float sandbagsLodDistance = 15.0f;
constexpr float boulderLodDistance = 30.0f;
constexpr float stoneLodDistance = 10.0f;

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

// The surfaces of a place: which generated texture each kind of thing wears.
struct Surfaces {
    const char *ground, *wall, *roof, *trim, *lowWall;
    bool gabled, porch;
};

Surfaces surfacesFor(const std::string& environment) {
    if (environment == "desert") return {"Sand", "Plaster", "Plaster", "Wood", "Plaster", false, false};
    if (environment == "snow") return {"Snow", "Brick", "Metal", "Wood", "Rock", true, true};
    if (environment == "forest") return {"Grass", "Wood", "Shingles", "Wood", "Rock", true, true};
    if (environment == "nighttown") return {"Brick", "Plaster", "Metal", "Rock", "Brick", false, false};
    return {"Grass", "Plaster", "Shingles", "Wood", "Brick", true, true};  // village and any other
}

float tileOf(const char* surface) {
    for (const SurfaceTexture& s : surfaceTextures())
        if (std::string(s.name) == surface) return s.metresPerTile;
    return 1.0f;
}

// A lit material wearing a surface and its normal map; `scale` is for meshes whose texture
// coordinates are not already in the surface's tiles.
MaterialPtr surface(const Color& c, const char* name, Vec2 scale = Vec2(1.0f)) {
    auto m = lit(c, name, scale);
    m->setTexture("_BumpMap", render::texture(normalMapName(name)));
    m->setTextureScale("_BumpMap", scale);
    return m;
}

// Alpha-tested, swaying foliage cards.
MaterialPtr card(const Color& c, const char* name, float sway) {
    auto m = surface(c, name);
    m->doubleSided = true;
    m->setFloat("_Cutoff", 0.5f);
    m->setFloat("_Sway", sway);
    return m;
}

// One material per surface per scene, so the renderer can batch everything that shares it.
struct Palette {
    Surfaces surfaces;
    MaterialPtr ground, wall, roof, trim, cover, sandbags, lowWall, coping, trunk, leaves, rock, glass, dark,
        lamp;
};

Palette paletteFor(const std::string& environment, const Look& look) {
    Palette p;
    p.surfaces = surfacesFor(environment);
    const Surfaces& s = p.surfaces;
    // The terrain's coordinates run at 0.1 a metre.
    p.ground = surface(look.ground, s.ground, Vec2(10.0f / tileOf(s.ground)));
    p.wall = surface(look.wall, s.wall);
    p.roof = surface(look.roof, s.roof);
    p.trim = surface(dim(look.wall, 0.62f), s.trim);
    p.cover = surface(look.cover, "Crate");
    p.sandbags = surface(dim(look.cover, 1.25f), "Plaster");
    p.lowWall = surface(look.wall, s.lowWall);
    p.coping = surface(dim(look.wall, 0.8f), "Rock");
    p.trunk = surface(look.trunk, "Bark");
    p.leaves = surface(look.leaves, "Leaves");
    p.rock = surface(dim(look.cover, 1.15f), "Rock");
    p.glass = lit(rgb(0.10f, 0.12f, 0.15f));
    p.dark = lit(rgb(0.12f, 0.12f, 0.13f));
    p.lamp = std::make_shared<Material>("unlit", rgb(1.0f, 0.86f, 0.55f));
    return p;
}

// The generated shapes everything above the ground is made of, shared by the whole scene.
struct Shapes {
    MeshPtr box, cylinder, sphere;
    MeshPtr crate, battens, lowWall, coping, log;
    // Handed to the quality levels, which move their far stand-ins nearer on Low.
    std::shared_ptr<Mesh> sandbags;
    std::vector<std::shared_ptr<Mesh>> rocks;
    std::vector<TreeMeshes> conifers, broadleaves;
};

Shapes shapesFor(const Palette& p) {
    Shapes s;
    s.box = Mesh::box();
    s.cylinder = Mesh::cylinder(0.5f, 1.0f, 10);
    s.sphere = Mesh::sphere(0.5f, 12, 8);
    s.crate = crateMesh();
    s.battens = crateBattensMesh();
    s.sandbags = sandbagsMesh(tileOf("Plaster") * 0.5f, sandbagsLodDistance);
    s.lowWall = lowWallMesh(tileOf(p.surfaces.lowWall));
    s.coping = lowWallCapMesh(tileOf("Rock"));
    s.log = logMesh(tileOf("Bark"));
    for (int v = 0; v < 3; ++v) {
        s.rocks.push_back(rockMesh(v, tileOf("Rock"), boulderLodDistance));
        s.conifers.push_back(conifer(v, treeLodDistance));
        s.broadleaves.push_back(broadleaf(v, treeLodDistance));
    }
    return s;
}

// What every builder needs: where it builds, what it builds from.
struct Site {
    Scene& scene;
    const level_data::Environment& env;
    bool night;
    const Palette& palette;
    const Shapes& shapes;
    DetailForQuality& detail;  // where every far stand-in is handed to the quality levels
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

std::vector<float> groundHeights(const std::string& environment, int resolution) {
    std::vector<float> heights;
    heights.reserve(static_cast<std::size_t>(resolution * resolution));
    for (int r = 0; r < resolution; ++r)
        for (int c = 0; c < resolution; ++c) {
            float x = (static_cast<float>(c) / static_cast<float>(resolution - 1) - 0.5f) * terrainSize;
            float z = (static_cast<float>(r) / static_cast<float>(resolution - 1) - 0.5f) * terrainSize;
            heights.push_back(groundHeight(environment, x, z));
        }
    return heights;
}

// The mesh and the collider sample the same heights, each at its own spacing; both have a
// vertex line on the terrain's edge, where the outer ground meets it.
void buildGround(Scene& scene, const std::string& environment, const Palette& palette) {
    Object& ground = scene.createObject("Ground");
    ground.setLayer(layers::ground);
    std::vector<float> heights = groundHeights(environment, terrainResolution);
    ground.addComponent<MeshRenderer>(
        Mesh::terrain(groundHeights(environment, drawnTerrainResolution), drawnTerrainResolution,
                      drawnTerrainResolution, Vec2(terrainSize)),
        palette.ground);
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

// A renderer on its own object under `parent`, positioned in the parent's frame.
Object& drawn(Scene& scene, Object& parent, const char* name, MeshPtr mesh, MaterialPtr material,
              Vec3 position = Vec3(0.0f), Vec3 scale = Vec3(1.0f)) {
    Object& o = scene.createObject(name, &parent);
    o.local().position = position;
    o.local().scale = scale;
    o.setLayer(layers::ground);
    auto& r = o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    r.castShadows = true;
    return o;
}

// Each house: walls with framed windows and a door, a base, corner boards, a roof with
// eaves (or a parapet where roofs are flat) and a porch; the back windows glow at night.
// Its collider is the plain box of its walls, as the soldiers and the navigation know it.
void buildBuildings(const Site& site) {
    const Palette& p = site.palette;
    Object& buildings = site.scene.createObject("Buildings");
    HouseStyle style;
    style.gabled = p.surfaces.gabled;
    style.porch = p.surfaces.porch;
    style.wallTile = tileOf(p.surfaces.wall);
    style.trimTile = tileOf(p.surfaces.trim);
    style.roofTile = tileOf(p.surfaces.roof);
    style.litWindows = site.night;
    for (const auto& b : site.env.buildings) {
        const float y = site.heightAt(b.position.x, b.position.y);
        Object& house = site.scene.createObject("Building", &buildings);
        house.setLayer(layers::ground);
        house.local().position = {b.position.x, y, b.position.y};
        solid(house, {b.size.x, b.size.y + 0.6f, b.size.z}, {0.0f, b.size.y * 0.5f - 0.3f, 0.0f});
        const HouseMeshes meshes = houseMeshes(b.size, style, houseLodDistance);
        for (const auto& m : {meshes.walls, meshes.trim, meshes.trimMid, meshes.glass, meshes.litGlass})
            site.detail.addStandIn(m);
        drawn(site.scene, house, "Walls", meshes.walls, p.wall);
        drawn(site.scene, house, "Trim", meshes.trim, p.trim);
        drawn(site.scene, house, "Roof", meshes.roof, p.roof);
        if (meshes.glass)
            drawn(site.scene, house, "Windows", meshes.glass, p.glass)
                .getComponent<MeshRenderer>()
                ->castShadows = false;
        if (meshes.litGlass)
            drawn(site.scene, house, "LitWindows", meshes.litGlass, p.lamp)
                .getComponent<MeshRenderer>()
                ->castShadows = false;
    }
}

// Cover keeps the pieces the soldiers know (position, turn, scale and collider, which the
// cover search reads); what is drawn hangs under each at its real size in metres.
void buildCover(const Site& site) {
    const Palette& p = site.palette;
    const Shapes& s = site.shapes;
    Scene& scene = site.scene;
    Object& cover = scene.createObject("Cover");
    auto piece = [&](const char* name, Vec3 at, Vec3 scale, float yaw) -> Object& {
        Object& o = scene.createObject(name, &cover);
        o.setLayer(layers::ground);
        o.local().position = at;
        o.local().scale = scale;
        o.local().rotation = glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0));
        return o;
    };
    int n = 0;
    for (const auto& c : site.env.cover) {
        const Vec3 at{c.position.x, site.heightAt(c.position.x, c.position.y), c.position.y};
        ++n;
        if (c.kind == "crate") {
            Object& crate = piece("Crate", at + Vec3(0, 0.6f, 0), Vec3(1.2f), c.yaw);
            solid(crate, Vec3(1.0f));
            const Vec3 unscale(1.0f / 1.2f);
            drawn(scene, crate, "CrateBox", s.crate, p.cover, Vec3(0.0f), unscale);
            drawn(scene, crate, "CrateBattens", s.battens, p.trim, Vec3(0.0f), unscale);
        } else if (c.kind == "sandbags") {
            Object& row = piece("Sandbags", at + Vec3(0, 0.45f, 0), {3.2f, 0.9f, 0.9f}, c.yaw);
            solid(row, Vec3(1.0f));
            drawn(scene, row, "Bags", s.sandbags, p.sandbags, Vec3(0.0f), 1.0f / Vec3(3.2f, 0.9f, 0.9f));
        } else if (c.kind == "wall") {
            Object& wall = piece("Wall", at + Vec3(0, 0.8f, 0), {4.0f, 1.6f, 0.45f}, c.yaw);
            solid(wall, Vec3(1.0f));
            const Vec3 unscale = 1.0f / Vec3(4.0f, 1.6f, 0.45f);
            drawn(scene, wall, "WallBody", s.lowWall, p.lowWall, Vec3(0.0f), unscale);
            drawn(scene, wall, "WallCoping", s.coping, p.coping, Vec3(0.0f), unscale);
        } else if (c.kind == "log") {
            Object& log = piece("Log", at + Vec3(0, 0.4f, 0), {0.8f, 3.2f, 0.8f}, c.yaw);
            log.local().rotation = log.local().rotation * glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));
            solid(log, Vec3(1.0f, 1.0f, 1.0f));
            // The piece lies turned onto its side; the mesh lies along x already.
            Object& body = drawn(scene, log, "LogBody", s.log, p.trunk, Vec3(0.0f), Vec3(1.0f));
            body.local().rotation = glm::angleAxis(glm::radians(-90.0f), Vec3(0, 0, 1));
            body.local().scale = Vec3(1.0f / 3.2f, 1.0f / 0.8f, 1.0f / 0.8f);
        } else {  // rock
            Object& rock = piece("Rock", at + Vec3(0, 0.5f, 0), {2.2f, 1.5f, 1.8f}, c.yaw);
            solid(rock, Vec3(0.9f));
            drawn(scene, rock, "Boulder", s.rocks[static_cast<std::size_t>(n) % s.rocks.size()], p.rock,
                  Vec3(0.0f, 0.05f, 0.0f));
        }
    }
    // What soldiers under fire run to.
    for (Object* piece : cover.children()) piece->setTag("Cover");
}

// Broadleaf crowns where it is warm, tiers of needles elsewhere; sizes and shapes vary by
// place, the same on every run. A few shared shapes, so the renderer instances them.
void buildTrees(const Site& site) {
    const Palette& p = site.palette;
    const Shapes& s = site.shapes;
    Scene& scene = site.scene;
    Object& trees = scene.createObject("Trees");
    const bool warm = site.env.name == "village" || site.env.name == "desert";
    for (const auto& t : site.env.trees) {
        const float pick = std::fabs(std::sin(t.x * 12.9898f + t.y * 78.233f));
        const float size = 0.8f + 0.4f * pick;
        const auto& kinds = warm ? s.broadleaves : s.conifers;
        const TreeMeshes& shape = kinds[static_cast<std::size_t>(pick * 97.0f) % kinds.size()];
        Object& tree = scene.createObject("Tree", &trees);
        tree.local().position = {t.x, site.heightAt(t.x, t.y), t.y};
        tree.local().scale = Vec3(size);
        tree.local().rotation = glm::angleAxis(pick * 6.283f, Vec3(0, 1, 0));
        tree.setLayer(layers::ground);
        drawn(scene, tree, "Trunk", shape.trunk, p.trunk);
        drawn(scene, tree, "Crown", shape.crown, p.leaves);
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
            // At night the lamp lights the street between the posts and the walls facing it:
            // hanging at 4.5 m, a shorter reach only made its foot glow. Only the posts get
            // this reach; the soldiers' own lamps and muzzle flashes keep theirs.
            if (site.night) {
                auto& glow = lamp.addComponent<PointLight>();
                glow.color = Color(1.0f, 0.82f, 0.55f, 1.0f);
                glow.intensity = 1.8f;
                glow.range = 20.0f;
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

void buildSmallScenery(Scene& scene, const std::string& env, bool night, Vec2 keepClear) {
    Object& root = scene.createObject("SmallScenery");
    root.setLayer(layers::smallScenery);
    // The extra grass that only Medium and High draw.
    Object& fine = scene.createObject("FineScenery");
    fine.setLayer(layers::smallScenery);
    auto& detail = root.addComponent<DetailForQuality>();
    detail.target = &fine;
    const Look look = lookFor(env, false);
    const float shade = night ? 0.45f : 1.0f;
    // Grass a little greener than the ground it grows on, so tufts read; on snow, dry stalks
    // and dark shrubs poke through instead of white blades.
    Color grassColour = look.ground * Vec4(0.85f, 1.0f, 0.7f, 1.0f), bushColour = look.leaves * 1.2f;
    float grassShare = 1.0f;
    if (env == "snow") {
        grassColour = rgb(0.62f, 0.56f, 0.42f);
        bushColour = rgb(0.20f, 0.30f, 0.24f);
        grassShare = 0.5f;
    } else if (env == "desert") {
        grassColour = rgb(0.66f, 0.58f, 0.36f);
        bushColour = rgb(0.45f, 0.47f, 0.28f);
        grassShare = 0.6f;
    } else if (env == "nighttown") {
        grassShare = 0.4f;
    }
    grassColour.w = bushColour.w = 1.0f;
    auto grass = card(dim(grassColour, shade), "GrassCard", 0.08f);
    auto bush = card(dim(bushColour, shade), "BushCard", 0.05f);
    auto stone = surface(dim(rgb(0.48f, 0.47f, 0.44f), shade), "Rock");
    // Two crossed cards make a bush: they cover the most screen, so they get the fewest.
    const MeshPtr tuft = cardClump(0.8f, 0.55f, 3), shrub = cardClump(1.5f, 1.1f, 2);
    std::vector<std::shared_ptr<Mesh>> stones;
    for (int v = 0; v < 3; ++v) {
        stones.push_back(rockMesh(v + 3, tileOf("Rock"), stoneLodDistance));
        detail.addStandIn(stones.back());
    }
    auto place = [&](Object& parent, const char* name, float x, float z, float yaw, MeshPtr mesh,
                     MaterialPtr material, Vec3 scale, int layer = layers::smallScenery) {
        Object& o = scene.createObject(name, &parent);
        o.setLayer(layer);
        o.local().position = {x, groundHeight(env, x, z), z};
        o.local().scale = scale;
        o.local().rotation = glm::angleAxis(yaw, Vec3(0.0f, 1.0f, 0.0f));
        o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    };
    // A fixed pattern (golden-angle spiral), so every run of a level looks the same; half the
    // tufts are the coarse set that Low keeps.
    const int count = 480;
    for (int i = 0; i < count; ++i) {
        const float r = 6.0f + 104.0f * std::sqrt(static_cast<float>(i) / count);
        const float a = static_cast<float>(i) * 2.39996f;
        const float x = r * std::cos(a), z = r * std::sin(a);
        // Nothing right at the player's feet, where it would fill the first view, and
        // nothing beyond the terrain, where the ground below is only a coarse backdrop.
        if (glm::length(Vec2(x, z) - keepClear) < 6.0f || !onTerrain(x, z, 1.0f)) continue;
        const float s = 0.7f + 0.6f * std::fmod(static_cast<float>(i) * 0.618f, 1.0f);
        const float chance = std::fmod(static_cast<float>(i) * 0.7548f, 1.0f);
        if (i % 6 == 0) {
            place(root, "Stone", x, z, a, stones[static_cast<std::size_t>(i / 6) % stones.size()], stone,
                  Vec3(0.45f * s, 0.35f * s, 0.4f * s));
        } else if (i % 6 == 3) {
            place(root, "Bush", x, z, a, shrub, bush, Vec3(s));
        } else if (chance < grassShare) {
            place(i % 3 == 1 ? root : fine, "Tuft", x, z, a, tuft, grass, Vec3(s), layers::grass);
        }
    }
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
    const Palette palette = paletteFor(env.name, look);
    buildGround(scene, env.name, palette);
    buildOuterGround(scene, env.name, palette);
    const Shapes shapes = shapesFor(palette);
    auto& detail = scene.createObject("SceneryDetail").addComponent<DetailForQuality>();
    for (const auto* kinds : {&shapes.conifers, &shapes.broadleaves})
        for (const TreeMeshes& t : *kinds) {
            detail.addStandIn(t.trunk);
            detail.addStandIn(t.crown);
        }
    detail.addStandIn(shapes.sandbags);
    for (const auto& rock : shapes.rocks) detail.addStandIn(rock);
    const Site site{scene, env, night, palette, shapes, detail};
    buildBuildings(site);
    buildCover(site);
    buildTrees(site);
    buildLamps(site);
    buildBounds(scene);
}

}  // namespace ridgeline::scenes
