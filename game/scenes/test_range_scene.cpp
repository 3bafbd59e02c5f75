/*
 * Builds an outdoor shooting range in code: hilly ground, cover, targets, trees, patrolling
 * soldiers, deer, a player, a climbable block and quality switches. A single height function ties
 * it together: the terrain samples it into a grid, and the builders call it again to stand their
 * objects on the ground, so changing it moves everything. Small components defined here handle
 * keys, the mouse lock and the climb while the scene runs. The navigation mesh is built after all
 * the objects have been created.
 */
#include "game/scenes/test_range_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/combat/edge_climb_trigger_activate.h"
#include "game/data/layers.h"
#include "game/quality/auto_quality.h"
#include "game/quality/demo_remote_control.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/player_input.h"
#include "kits/shooter/shooter_hud.h"
#include "kits/touch/touch_layout.h"
#include "kits/touch/touch_visibility.h"

using namespace engine;

namespace ridgeline {

namespace {

// Points per side, not cells: 65 points make 64 cells of 240 / 64 = 3.75 units each.
constexpr int gridSize = 65;
constexpr float terrainSize = 240.0f;

// Gentle hills, flattened around the firing line so the player starts on level ground.
float heightAt(float x, float z) {
    // The two waves add up to at most 3.7 units above or below zero, before the rim and the
    // flattening.
    float h = 2.6f * std::sin(x * 0.031f) * std::cos(z * 0.027f) +
              1.1f * std::sin(x * 0.071f + 1.0f) * std::sin(z * 0.063f);
    // Grows with the square of the distance from the origin: about 1.15 at the middle of an edge
    // (120 units out) and 2.3 in a corner.
    h += 0.004f * (x * x + z * z) * 0.02f;  // a rim of higher ground at the edges
    // 0 within 8 units of (0, 24), 1 from 28 units outwards and a straight ramp between, so 18
    // units away the hills have half their height.
    float nearSpawn = std::clamp((glm::length(glm::vec2(x, z - 24.0f)) - 8.0f) / 20.0f, 0.0f, 1.0f);
    return h * nearSpawn;
}

// Lets go of the mouse on Escape and takes it again on a click, so a windowed player can
// leave the game's view.
// O, P and T ask the quality auto-adjuster for on, off and a toggle through the remote switch.
class QualityKeys : public Component {
public:
    Ref<DemoRemoteControl> remote;
    void update() override {
        DemoRemoteControl* r = remote.get();
        // Without a remote the keys do nothing. A press only raises a request flag on it; this
        // class never lowers one.
        if (!r) return;
        if (input().buttonDown("O")) r->enabledSettingsEnable = true;
        if (input().buttonDown("P")) r->enabledSettingsDisable = true;
        if (input().buttonDown("T")) r->toggleEnabled = true;
    }
};

// The top of the climbing block: once armed by walking up to the block, touching its face
// lifts the player onto it.
class ClimbOnto : public Component {
public:
    // Where the player object's own position goes, so it must include the player's offset above
    // the surface, not just the block's height.
    Vec3 top{0.0f};
    int climbs = 0;
    void triggerEnter(Object& other) override {
        auto* body = other.getComponentInParent<shooter::FirstPersonController>();
        // Searches upwards from whatever touched the trigger, so a collider on a child of the
        // player counts, and anything without that controller above it is ignored.
        if (!body) return;
        body->object().setWorldPosition(top);
        ++climbs;
    }
    void describe(Describer& d) override { d.field(ENGINE_NAMED(climbs)); }
};

// Holds the mouse from the start. The click is tested after Escape, so if both arrive in one frame
// the mouse stays locked.
class RangeCursor : public Component {
public:
    void start() override { input().setCursorLocked(true); }
    void update() override {
        if (input().buttonDown("Escape")) input().setCursorLocked(false);
        if (input().buttonDown("Mouse0")) input().setCursorLocked(true);
    }
};

// A unit cube stretched to `size` on a child object. Scaling the child leaves the parent unscaled,
// so the parent's collider can be given the real size without being stretched again.
Object& visualBox(Scene& scene, Object& parent, Vec3 size, const render::MaterialPtr& material) {
    Object& v = scene.createObject("Mesh", &parent);
    v.setLayer(parent.layer());
    v.local().scale = size;
    v.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(1.0f)), material).castShadows = true;
    return v;
}

// A solid box standing on the ground at (x, z), tagged for its role.
Object& prop(Scene& scene, const std::string& name, float x, float z, Vec3 size, float yaw,
             const render::MaterialPtr& material, const std::string& tag) {
    Object& o = scene.createObject(name);
    o.setTag(tag);
    o.setLayer(layers::ground);
    // The box's origin is its centre, hence half the height. The extra 0.05 sinks it a little,
    // which hides small gaps on sloping ground: a crate 1.2 high has its centre 0.55 above the
    // ground.
    o.local().position = Vec3(x, heightAt(x, z) + size.y * 0.5f - 0.05f, z);
    o.local().rotation = eulerDegrees(0.0f, yaw, 0.0f);
    o.addComponent<physics::BoxCollider>(size);
    visualBox(scene, o, size, material);
    return o;
}

void tree(Scene& scene, float x, float z, float scale) {
    // Made on the first call and shared by every tree, so a change to either material shows on all
    // of them.
    static const auto bark = render::Material::lit(Color(0.33f, 0.24f, 0.16f, 1.0f));
    static const auto leaves = render::Material::lit(Color(0.20f, 0.34f, 0.16f, 1.0f));
    Object& t = scene.createObject("Tree");
    t.setLayer(layers::ground);
    t.local().position = Vec3(x, heightAt(x, z), z);
    // Centred at half its height so that it starts at the ground. Only the trunk is solid; the
    // crowns have no collider.
    t.addComponent<physics::CapsuleCollider>(0.25f * scale, 4.0f * scale, Vec3(0.0f, 2.0f * scale, 0.0f));
    Object& trunk = scene.createObject("Trunk", &t);
    trunk.local().position = Vec3(0.0f, 2.0f * scale, 0.0f);
    trunk.addComponent<render::MeshRenderer>(render::Mesh::cylinder(0.22f * scale, 4.0f * scale, 10), bark)
        .castShadows = true;
    // Three cones, each higher and narrower: at scale 1 they sit at 2.2, 3.5 and 4.8 with radii
    // 2.0, 1.5 and 1.0. Only the lowest and widest casts a shadow.
    for (int i = 0; i < 3; ++i) {
        Object& crown = scene.createObject("Crown", &t);
        float fi = static_cast<float>(i);
        crown.local().position = Vec3(0.0f, (2.2f + fi * 1.3f) * scale, 0.0f);
        crown
            .addComponent<render::MeshRenderer>(
                render::Mesh::cone((2.0f - fi * 0.5f) * scale, 2.4f * scale, 12), leaves)
            .castShadows = i == 0;
    }
}

// Where a prop stands on the range; for trees `yaw` is the size.
struct Spot {
    float x, z, yaw;
};
// The order sets the names: the first entry becomes Crate0, the last Crate5.
constexpr Spot crates[] = {{-9, 5, 10},  {7, -6, -20},   {-2, -12, 35},
                           {15, -10, 0}, {-18, -13, 15}, {2, -26, -10}};
constexpr Spot walls[] = {{1, 12, 0}, {13, -2, 20}, {-12, -1, -15}};
constexpr Spot rocks[] = {{-30, -10, 20}, {28, -14, 50}, {-36, -46, 70},
                          {34, -60, 10},  {-8, -80, 40}, {22, 6, 30}};
// The third number multiplies every dimension, so 1.2 gives a trunk 4.8 high.
constexpr Spot trees[] = {{-26, 12, 1.0f},  {30, 20, 1.2f},  {-40, -25, 1.1f}, {40, -35, 0.9f},
                          {-45, -70, 1.3f}, {45, -80, 1.0f}, {-15, -95, 1.2f}, {15, -100, 1.1f},
                          {-55, 0, 1.0f},   {55, -5, 1.2f}};

void buildSun(Scene& scene) {
    Object& sun = scene.createObject("Sun");
    sun.local().rotation = eulerDegrees(-50.0f, 35.0f, 0.0f);
    auto& light = sun.addComponent<render::Light>();
    // Fog ends at 260, well before the player camera's far clip of 400, so distant things fade
    // before they are cut off.
    light.fogStart = 60.0f;
    light.fogEnd = 260.0f;
}

void buildTerrain(Scene& scene) {
    // One height table for the drawn mesh and the collider.
    std::vector<float> heights(static_cast<std::size_t>(gridSize * gridSize));
    for (int r = 0; r < gridSize; ++r)
        for (int c = 0; c < gridSize; ++c) {
            // Centres the grid on the origin: column 0 is at x = -120, column 32 at 0 and column
            // 64 at 120. Rows do the same along z.
            float x = (static_cast<float>(c) / (gridSize - 1) - 0.5f) * terrainSize;
            float z = (static_cast<float>(r) / (gridSize - 1) - 0.5f) * terrainSize;
            // Row by row, with x running fastest; the mesh and the collider both receive the table
            // in this order.
            heights[static_cast<std::size_t>(r * gridSize + c)] = heightAt(x, z);
        }
    Object& ground = scene.createObject("Terrain");
    ground.setLayer(layers::ground);
    auto grass = render::Material::lit(Color(0.42f, 0.50f, 0.28f, 1.0f));
    grass->setTexture("_MainTex", render::texture("Noise"));
    ground.addComponent<render::MeshRenderer>(
        render::Mesh::terrain(heights, gridSize, gridSize, Vec2(terrainSize)), grass);
    auto& field = ground.addComponent<physics::HeightFieldCollider>();
    // Must match the counts and size given to the mesh, or shots and feet would meet a different
    // surface from the one drawn.
    field.columns = field.rows = gridSize;
    field.size = Vec2(terrainSize);
    field.heights = heights;
}

void buildProps(Scene& scene) {
    // Cover for the squad, steel targets for the player, rocks and trees for the view.
    auto crate = render::Material::lit(Color(0.52f, 0.40f, 0.24f, 1.0f));
    auto sandbag = render::Material::lit(Color(0.62f, 0.56f, 0.42f, 1.0f));
    auto steel = render::Material::lit(Color(0.55f, 0.57f, 0.60f, 1.0f));
    auto rock = render::Material::lit(Color(0.45f, 0.44f, 0.42f, 1.0f));
    int n = 0;
    for (const auto& c : crates)
        prop(scene, "Crate" + std::to_string(n++), c.x, c.z, Vec3(1.6f, 1.2f, 1.6f), c.yaw, crate, "Cover");
    for (const auto& w : walls)
        prop(scene, "Sandbags", w.x, w.z, Vec3(4.0f, 1.1f, 0.9f), w.yaw, sandbag, "Cover");
    for (int i = 0; i < 4; ++i) {
        // Four plates in a row at x = 22, with z = 14, 19, 24 and 29. They are thin along x, so
        // their broad side faces the player's start at (0, 24).
        float z = 14.0f + 5.0f * static_cast<float>(i);
        prop(scene, "SteelTarget" + std::to_string(i), 22.0f, z, Vec3(0.08f, 1.6f, 0.9f), 0.0f, steel,
             "Metal");
    }
    for (const auto& r : rocks)
        prop(scene, "Rock", r.x, r.z, Vec3(3.0f, 1.8f, 2.4f), r.yaw, rock, "Untagged");
    for (const auto& t : trees) tree(scene, t.x, t.z, t.yaw);
}

void buildSquad(Scene& scene) {
    // The squad: patrols across the field between the cover.
    struct Patrol {
        Vec3 start;
        std::vector<Vec3> route;
    };
    // Each route begins at its soldier's start. The heights here are all 0; the loop below
    // replaces the start's with the ground height and passes the route on as written.
    const Patrol patrols[] = {
        {{-5, 0, 8}, {{-5, 0, 8}, {6, 0, 6}}},         {{10, 0, 0}, {{10, 0, 0}, {10, 0, -14}, {2, 0, -8}}},
        {{-14, 0, -6}, {{-14, 0, -6}, {-20, 0, -18}}}, {{3, 0, -20}, {{3, 0, -20}, {-8, 0, -18}}},
        {{-20, 0, 10}, {{-20, 0, 10}, {-16, 0, 18}}},
    };
    int n = 0;
    for (const auto& p : patrols) {
        shooter::SoldierSetup s;
        // Counts up before use, so the names run from Soldier1 to Soldier5, unlike the crates,
        // which begin at 0.
        s.name = "Soldier" + std::to_string(++n);
        s.position = p.start;
        s.position.y = heightAt(p.start.x, p.start.z);
        s.yaw = 180.0f;
        s.waypoints = p.route;
        // A practice range: the squad fights back, but its rounds only sting.
        shooter::buildSoldier(scene, s).object().getComponent<shooter::EnemyAttack>()->damage = 0.5f;
    }
    shooter::buildDeer(scene, Vec3(-32.0f, heightAt(-32.0f, -20.0f), -20.0f), 60.0f, "Deer1");
    shooter::buildDeer(scene, Vec3(36.0f, heightAt(36.0f, -44.0f), -44.0f), -120.0f, "Deer2");
}

void buildRangePlayer(Scene& scene) {
    shooter::PlayerSetup setup;
    // The ground here is exactly 0 because of the flattening, so the player starts at y = 0.95.
    // The climbing block uses the same 0.95 to set the player down.
    setup.position = Vec3(0.0f, heightAt(0.0f, 24.0f) + 0.95f, 24.0f);
    auto player = shooter::buildPlayer(scene, setup);
    // Longer than the terrain's diagonal of about 339 units, so the far corner stays in range from
    // anywhere on it.
    player.camera->getComponent<render::Camera>()->farClip = 400.0f;
    // Touch controls need a HUD to hang on; without one the player is still built, just without
    // them.
    if (player.hud) {
        touch::TouchLayout layout = touch::buildTouchLayout(player.hud->object());
        if (Object* controls = layout.root.get()) {
            // Anchored to the bottom right corner, so negative offsets move left and up. Switching
            // weapon is a single tap, while crouch below is a toggle that holds its state between
            // taps.
            touch::addTouchButton(*controls, shooter::switchWeapon, "SWITCH", {1.0f, 1.0f},
                                  {-480.0f, -150.0f}, 84.0f, touch::ButtonMode::Tap);
            touch::addTouchButton(*controls, shooter::crouch, "CROUCH", {1.0f, 1.0f}, {-600.0f, -90.0f},
                                  76.0f, touch::ButtonMode::Toggle);
            player.hud->object().addComponent<touch::TouchVisibility>().controls = controls;
        }
    }
    player.controller->object().addComponent<RangeCursor>();
}

// A block to climb: the trigger in front of it arms the one on its face.
void buildClimbBlock(Scene& scene) {
    // The block's front is at z = 15.5. Coming from the start, the player crosses the approach
    // trigger at 18.5 to 16.5 and then the face trigger at 16.0 to 15.4.
    const Vec3 at(8.0f, heightAt(8.0f, 14.0f), 14.0f);
    Object& block = scene.createObject("ClimbBlock");
    block.setLayer(layers::ground);
    block.local().position = at + Vec3(0.0f, 1.0f, 0.0f);
    block.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(3.0f, 2.0f, 3.0f)),
                                             render::Material::lit(Color(0.55f, 0.52f, 0.47f, 1.0f)));
    block.addComponent<physics::BoxCollider>(Vec3(3.0f, 2.0f, 3.0f));
    Object& face = scene.createObject("EdgeTop");
    face.local().position = at + Vec3(0.0f, 1.2f, 1.7f);
    auto& faceTrigger = face.addComponent<physics::BoxCollider>(Vec3(3.0f, 1.6f, 0.6f));
    faceTrigger.isTrigger = true;
    // Off until the approach trigger arms it, so touching the face does nothing before then.
    faceTrigger.setEnabled(false);
    // The block's height of 2 plus the player's 0.95, so the player lands standing on top rather
    // than inside it.
    face.addComponent<ClimbOnto>().top = at + Vec3(0.0f, 2.0f + 0.95f, 0.0f);
    Object& approach = scene.createObject("EdgeBottom");
    approach.local().position = at + Vec3(0.0f, 1.0f, 3.5f);
    approach.addComponent<physics::BoxCollider>(Vec3(4.0f, 2.0f, 2.0f)).isTrigger = true;
    approach.addComponent<EdgeClimbTriggerActivate>().triggerToActivate = &faceTrigger;
}

// Links three components on one object: the keys set flags on the remote, and the remote is
// pointed at the quality adjuster.
void buildQualityControls(Scene& scene) {
    Object& manager = scene.createObject("SettingsManager");
    auto& quality = manager.addComponent<AutoQuality>();
    auto& remote = manager.addComponent<DemoRemoteControl>();
    remote.settings = &quality;
    manager.addComponent<QualityKeys>().remote = &remote;
}

void buildWind(Scene& scene) {
    Object& wind = scene.createObject("Wind");
    auto& ambience = wind.addComponent<AudioSource>();
    ambience.clip = "ambient_wind";
    ambience.loop = true;
    ambience.playOnEnable = true;
    ambience.volume = 0.4f;
}

}  // namespace

void buildTestRangeScene(Scene& scene) {
    // The clock belongs to the engine, not the scene, so a slowed or paused time scale could
    // otherwise carry over into the range.
    scene.engine().clock().setTimeScale(1.0f);
    // These steps take ground heights from the height function, never from the terrain object. The
    // navigation build below does need their finished objects, so new obstacles belong before it.
    buildSun(scene);
    buildTerrain(scene);
    buildProps(scene);
    buildSquad(scene);
    buildRangePlayer(scene);
    buildClimbBlock(scene);
    buildQualityControls(scene);
    buildWind(scene);
    // Built before the soldiers start, from the range's ground, props and trees.
    navigation::NavSettings nav;
    nav.layers = layers::walkable;
    navigation::NavMesh::of(scene).build(nav);
}

}  // namespace ridgeline
