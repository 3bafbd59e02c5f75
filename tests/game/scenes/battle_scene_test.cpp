// Level 1 as the game builds it: the ground its fly-over sees, where its scenery stands, and
// what START brings on screen.
#include "game/scenes/battle_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "game/battle/count_down.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "game/data/run_state.h"
#include "game/presentation/fly_over_path.h"
#include "game/presentation/general_script.h"
#include "game/scenes/battle_environment.h"
#include "game/scenes/scene_list.h"
#include "kits/shooter/shooter_hud.h"

using namespace ridgeline;
using namespace engine;

namespace {

struct LevelOne {
    engine::testing::World world;
    const level_data::Level& level = *level_data::campaign().level(1);
    LevelOne() {
        world.engine().settings().setInt(keys::LevelCount, 1);
        registerGameResources(world.engine().resources());
        world.loadScene(buildBattleScene);
    }
    Object& group(const char* name) {
        Object* o = world.scene().findObject(name, true);
        if (!o) ADD_FAILURE() << "no " << name;
        return o ? *o : world.scene().createObject("missing");
    }
};

// The square of ground that is drawn, from the meshes themselves.
struct Extent {
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
};
Extent drawnGround(Scene& scene) {
    Extent e;
    for (auto* r : scene.findAll<render::MeshRenderer>(true)) {
        if (!r->mesh || !r->mesh->heightField) continue;
        const render::Aabb b = r->mesh->bounds().transformed(r->object().worldMatrix());
        e.minX = std::min(e.minX, b.min.x), e.maxX = std::max(e.maxX, b.max.x);
        e.minZ = std::min(e.minZ, b.min.z), e.maxZ = std::max(e.maxZ, b.max.z);
    }
    return e;
}

}  // namespace

// Scenery beyond the terrain stood on nothing (or on the coarse backdrop, which only
// roughly follows the heights): every piece stands on the terrain, at its height.
TEST(BattleScene, EveryPieceOfLevelOneSceneryStandsOnTheTerrain) {
    LevelOne one;
    struct Group {
        const char* name;
        float lowest, highest;  // the piece's origin against the ground under it
    };
    const Group groups[] = {
        {"SmallScenery", 0.0f, 0.3f},
        {"ForestEdge", -0.01f, 0.01f},
        {"Trees", -0.01f, 0.01f},
        {"Cover", 0.0f, 0.9f},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        Object& root = one.group(g.name);
        EXPECT_FALSE(root.children().empty());
        int outside = 0;
        for (const Object* piece : root.children()) {
            const Vec3 at = piece->worldPosition();
            if (!scenes::onTerrain(at.x, at.z, 0.5f)) ++outside;
            const float above = at.y - scenes::groundHeight(one.level.environment, at.x, at.z);
            EXPECT_GE(above, g.lowest) << piece->name() << " at " << at.x << ", " << at.z;
            EXPECT_LE(above, g.highest) << piece->name() << " at " << at.x << ", " << at.z;
        }
        EXPECT_EQ(outside, 0) << "of " << root.children().size() << " beyond the terrain";
    }
}

// The flight starts outside the arena, beyond the terrain's edge: wherever it is, ground
// lies under it and reaches out to where the fog hides everything.
TEST(BattleScene, LevelOneFlyOverSeesGroundOutToTheFog) {
    LevelOne one;
    auto* path = one.world.scene().findFirst<FlyOverPath>(true);
    ASSERT_NE(path, nullptr);
    const Extent ground = drawnGround(one.world.scene());
    const float sight = scenes::sightDistance(one.level.environment, one.level.night);
    for (int i = 0; i <= 40; ++i) {
        const float t = static_cast<float>(i) / 40.0f;
        const Vec3 p = path->pointAt(t);
        SCOPED_TRACE("t " + std::to_string(t));
        EXPECT_GT(p.y, scenes::groundHeight(one.level.environment, p.x, p.z) + 1.0f) << "above the ground";
        EXPECT_LE(ground.minX, p.x - sight);
        EXPECT_GE(ground.maxX, p.x + sight);
        EXPECT_LE(ground.minZ, p.z - sight);
        EXPECT_GE(ground.maxZ, p.z + sight);
    }
}

// START hands over to play: the kit's HUD (crosshair, health, ammunition) shows in the same
// frame, and the clock, hidden through the flight, counts on screen.
TEST(BattleScene, LevelOneStartShowsTheWholeHudAndAClockThatCounts) {
    LevelOne one;
    one.world.advance(7.5);  // the flight, at time scale 0
    auto* script = one.world.scene().findFirst<GeneralScript>(true);
    auto* hud = one.world.scene().findFirst<shooter::ShooterHud>(true);
    auto* clock = one.world.scene().findFirst<CountDown>(true);
    ASSERT_TRUE(script && hud && clock);
    EXPECT_FALSE(hud->object().activeInHierarchy()) << "hidden while the camera flies";
    script->OnStartClick();
    one.world.frame();
    EXPECT_TRUE(hud->object().activeInHierarchy()) << "on START, not when the view is levelled";
    one.world.advance(10.0);
    EXPECT_EQ(clock->text->text, "2:50");
    EXPECT_NEAR(runState(one.world.engine()).missionTimeLeft, 170.0f, 0.2f);
}

// The night's long reach belongs to the street lamps alone: given to every light in the
// scene, it turned each soldier's hand lamp and every muzzle flash into a 20 m floodlight
// that burnt walls and sand to white.
TEST(BattleScene, AtNightOnlyTheStreetLampsReachAcrossTheStreet) {
    engine::testing::World world;
    world.engine().settings().setInt(keys::LevelCount, 7);
    ASSERT_TRUE(level_data::campaign().level(7)->night);
    registerGameResources(world.engine().resources());
    world.loadScene(buildBattleScene);
    int streetLamps = 0, carried = 0;
    for (auto* light : world.scene().findAll<render::PointLight>(true)) {
        if (light->object().name() == "Lamp") {
            ++streetLamps;
            EXPECT_GE(light->range, 20.0f);
        } else {
            ++carried;
            EXPECT_LE(light->range, 8.0f) << light->object().name();
        }
    }
    EXPECT_GT(streetLamps, 0);
    EXPECT_GT(carried, 0) << "soldiers carry lamps at night";
}
