// Every level's set-up on the ground the battle really builds: the player and every soldier
// start on walkable ground inside the arena, can walk to each other (or stand on a roof),
// waves come from the sides they name, first contacts are at a distance a phone player can
// fight at, and the kinds of fight come in one at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/world.h"
#include "game/battle/gameplay_control.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "game/scenes/battle_environment.h"
#include "game/scenes/battle_navigation.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/scene_list.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/layers.h"

using namespace ridgeline;
using namespace engine;
using level_data::Level;

namespace {

// One built place (environment and light: night adds lamp posts) with its navigation mesh.
struct Ground {
    engine::testing::World world;
    std::string env;
    Ground(const level_data::Environment& e, bool night) : env(e.name) {
        world.loadScene([&](Scene& scene) {
            scenes::buildBattleEnvironment(scene, e, night);
            buildBattleNavigation(scene);
        });
        physics::PhysicsWorld::of(world.scene()).syncTransforms();
    }
    const navigation::NavMesh& nav() { return navigation::NavMesh::of(world.scene()); }
    Vec3 at(Vec2 p) const { return {p.x, scenes::groundHeight(env, p.x, p.y), p.y}; }
    // The top of whatever solid stands at `p`.
    float surface(Vec2 p) {
        physics::RaycastHit hit;
        if (!physics::PhysicsWorld::of(world.scene())
                 .raycast({p.x, 60.0f, p.y}, {0, -1, 0}, 80.0f, hit, shooter::layers::walkable))
            return -1e9f;
        return hit.point.y;
    }
};

std::string describe(Vec2 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

}  // namespace

TEST(LevelSetup, EveryStartIsOnWalkableGroundReachableAndInsideTheArena) {
    const auto& campaign = level_data::campaign();
    std::map<std::pair<std::string, bool>, std::unique_ptr<Ground>> grounds;
    for (const Level& level : campaign.levels) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const bool lamps = level.night || level.environment == "nighttown";
        auto& ground = grounds[{level.environment, lamps}];
        if (!ground) ground = std::make_unique<Ground>(*campaign.environment(level.environment), level.night);
        const auto& nav = ground->nav();
        ASSERT_TRUE(nav.ready());

        auto onMesh = [&](Vec2 p, const char* what) {
            Vec3 found;
            const bool near = nav.nearestPoint(ground->at(p), found, 1.0f);
            EXPECT_TRUE(near && glm::length(Vec2(found.x, found.z) - p) < 0.5f)
                << what << " at " << describe(p) << " is not walkable ground";
            EXPECT_LE(std::max(std::fabs(p.x), std::fabs(p.y)), level_data::arenaHalfSize - 4.0f)
                << what << " at " << describe(p) << " is at the arena's edge";
        };
        const Vec3 player = ground->at(level.playerPosition);
        onMesh(level.playerPosition, "the player");

        auto check = [&](const level_data::Enemy& e, const char* what) {
            if (e.roof) {
                // Posted on a roof: it stands on the building's top, high over the ground.
                const float top = ground->surface(e.position);
                EXPECT_GT(top - ground->at(e.position).y, 3.0f)
                    << what << " on a roof at " << describe(e.position);
                return;
            }
            onMesh(e.position, what);
            EXPECT_TRUE(nav.reachable(player, ground->at(e.position), 1.5f))
                << what << " at " << describe(e.position) << " cannot be walked to from the player's start";
            for (Vec2 w : e.patrol) onMesh(w, "a patrol point");
        };
        float nearest = 1e9f;
        for (const auto& e : level.enemies) {
            check(e, "a soldier");
            nearest = std::min(nearest, glm::length(e.position - level.playerPosition));
        }
        for (const auto& w : level.waves)
            for (const auto& e : w.enemies) {
                check(e, "a wave's soldier");
                EXPECT_EQ(level.sideOf(e.position), w.side) << "a wave from " << sideName(w.side);
            }
        if (level.fight != level_data::Fight::Hunt) {
            EXPECT_GE(nearest, 15.0f) << "the first contact is on top of the player";
            EXPECT_LE(nearest, 60.0f) << "the first contact is beyond a phone player's reach";
        }
        EXPECT_FALSE(level.briefing.empty());
    }
}

TEST(LevelSetup, KindsOfFightComeInOneAtATimeAndWavesComeFromEverySide) {
    using level_data::Fight;
    std::map<Fight, int> first;
    std::map<level_data::Side, int> sides;
    int firstSniper = 0;
    for (const Level& level : level_data::campaign().levels) {
        first.emplace(level.fight, level.number);
        auto sniper = [&](const level_data::Enemy& e) {
            if (e.weapon == "sniper" && !firstSniper) firstSniper = level.number;
        };
        for (const auto& e : level.enemies) sniper(e);
        for (const auto& w : level.waves) {
            ++sides[w.side];
            for (const auto& e : w.enemies) sniper(e);
        }
    }
    // The enumeration lists the kinds in the order they are to be met.
    const Fight order[] = {Fight::Hunt,   Fight::Open,    Fight::Village,
                           Fight::Defend, Fight::Officer, Fight::Nest};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        ASSERT_TRUE(first.count(order[i])) << fightName(order[i]) << " never comes";
        EXPECT_GT(first[order[i]], first[order[i - 1]]) << fightName(order[i]) << " comes too early";
    }
    EXPECT_EQ(first[Fight::Hunt], 1);
    EXPECT_GT(firstSniper, 0);
    EXPECT_LE(firstSniper, 20) << "the first sniper well before level 30";
    for (auto side : {level_data::Side::Left, level_data::Side::Right, level_data::Side::Behind})
        EXPECT_GE(sides[side], 3) << "few waves from " << sideName(side);
}

// A sniper posted on a roof is built up there and stays there while the fight goes on
// round him; an officer takes more than his men.
TEST(LevelSetup, ARoofSniperKeepsHisPostAndTheOfficerIsTougher) {
    const auto& campaign = level_data::campaign();
    auto firstOf = [&](level_data::Fight f) {
        for (const Level& l : campaign.levels)
            if (l.fight == f) return l.number;
        return 0;
    };
    {
        const int number = firstOf(level_data::Fight::Nest);
        const Level& level = *campaign.level(number);
        engine::testing::World world;
        world.engine().settings().setInt(keys::LevelCount, number);
        registerGameResources(world.engine().resources());
        world.loadScene(buildBattleScene);
        world.advance(1.0);
        // The fight is on: every soldier is told where the player is, and has time to act.
        const Vec3 player{level.playerPosition.x, 0.0f, level.playerPosition.y};
        for (auto* ai : world.scene().findAll<shooter::EnemyAI>(false)) ai->alert(player);
        world.advance(12.0);
        const level_data::Enemy* posted = nullptr;
        for (const auto& e : level.enemies)
            if (e.roof) posted = &e;
        ASSERT_NE(posted, nullptr);
        const level_data::Building* b =
            level_data::buildingAt(*campaign.environment(level.environment), posted->position);
        ASSERT_NE(b, nullptr);
        const float roof = scenes::groundHeight(level.environment, b->position.x, b->position.y) + b->size.y;
        bool found = false;
        for (auto* ai : world.scene().findAll<shooter::EnemyAI>(true)) {
            const Vec3 p = ai->object().worldPosition();
            if (glm::length(Vec2(p.x, p.z) - posted->position) > 2.0f) continue;
            found = true;
            EXPECT_NEAR(p.y, roof, 0.6f) << "the sniper is not on the roof";
            EXPECT_NE(ai->state(), shooter::EnemyState::Patrol);
        }
        EXPECT_TRUE(found) << "no sniper by his post";
    }
    {
        const int number = firstOf(level_data::Fight::Officer);
        engine::testing::World world;
        world.engine().settings().setInt(keys::LevelCount, number);
        registerGameResources(world.engine().resources());
        world.loadScene(buildBattleScene);
        world.advance(0.5);
        float most = 0.0f, least = 1e9f;
        auto* gc = world.scene().findFirst<GameplayControl>();
        ASSERT_NE(gc, nullptr);
        std::vector<shooter::EnemyDamageReceiver*> standing;
        gc->levelSpawn[static_cast<std::size_t>(number - 1)]->getComponentsInChildren(standing, false);
        ASSERT_FALSE(standing.empty());
        for (auto* r : standing) {
            most = std::max(most, r->initialHitPoints);
            least = std::min(least, r->initialHitPoints);
        }
        // The per-level toughness is added to both: 50 and 150 before it.
        EXPECT_FLOAT_EQ(least, 50.0f + 4.0f * static_cast<float>(number));
        EXPECT_FLOAT_EQ(most, 150.0f + 4.0f * static_cast<float>(number));
    }
}
