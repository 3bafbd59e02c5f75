/*
 * Checks that a spawn point creates its template's object at its own place, that another component
 * switches the player on, and that a spawned soldier follows the same level rules as one built
 * with the scene. The comparison counts hits of 10 until the stored kill count rises, in a fresh
 * world for each level and each way of creating the soldier.
 */
#include "game/combat/soldier_spawn.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "game/combat/kit_adaptations.h"
#include "game/combat/spawn_player.h"
#include "game/data/profile_keys.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/enemy_damage_receiver.h"

using namespace ridgeline;
using namespace engine;

TEST(SoldierSpawn, CreatesFromTheTemplateAtItsPlaceAndSpawnPlayerSwitchesOnThePlayer) {
    engine::testing::World world;
    // Registered before the scene loads, because the spawn point knows its template by name alone.
    world.engine().resources().registerTemplate(
        "Enemy/Soldier", [](Scene& s) -> Object& { return s.createObject("Soldier"); });
    Object* player = nullptr;
    world.loadScene([&](Scene& s) {
        Object& at = s.createObject("spawnPoint");
        at.local().position = {3, 0, -7};
        at.addComponent<SoldierSpawn>().soldier = "Enemy/Soldier";
        player = &s.createObject("player");
        player->setActive(false);
        s.createObject("spawnPlayer").addComponent<SpawnPlayer>().player = player;
    });
    world.frame();
    Object* soldier = world.scene().findObject("Soldier");
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->worldPosition(), Vec3(3, 0, -7));
    EXPECT_TRUE(player->activeSelf());
}

namespace {
// One soldier at `level`, spawned from a template or built with the scene and adapted as
// the battle does; the hits it takes until its kill is counted.
int hitsUntilCounted(int level, bool spawned) {
    engine::testing::World world;
    auto& settings = world.engine().settings();
    settings.setInt(keys::LevelCount, level);
    world.engine().resources().registerTemplate("Enemy/Soldier", [](Scene& s) -> Object& {
        shooter::SoldierSetup setup;
        setup.hitPoints = 50.0f;
        return shooter::buildSoldier(s, setup).object();
    });
    world.loadScene([&](Scene& s) {
        if (spawned) {
            s.createObject("spawnPoint").addComponent<SoldierSpawn>().soldier = "Enemy/Soldier";
        } else {
            shooter::SoldierSetup setup;
            setup.hitPoints = 50.0f;
            // Only the built soldier has the rules attached by the test. The spawned one must get
            // them through its spawning, which is what the comparison is about.
            combat::attachGameRules(shooter::buildSoldier(s, setup).object());
        }
    });
    // The spawned soldier does not exist until the spawn point has run, so frames come before the
    // search.
    world.frames(2);
    std::vector<shooter::EnemyDamageReceiver*> soldiers =
        world.scene().findAll<shooter::EnemyDamageReceiver>(true);
    // A missing or doubled soldier gives -1, as does one that outlasts 200 hits.
    if (soldiers.size() != 1) return -1;
    for (int hits = 1; hits <= 200; ++hits) {
        soldiers[0]->applyDamage(10.0f, {0, 0, 1}, {0, 1, 20}, nullptr, true, false, nullptr, 0.0f);
        if (settings.getInt(keys::EnemyKilled) == 1) return hits;
    }
    return -1;
}
}  // namespace

TEST(SoldierSpawn, ASpawnedSoldierGetsTheSameRulesAsOneBuiltWithTheScene) {
    for (int level : {1, 10}) {
        const int built = hitsUntilCounted(level, false);
        // Without this, two failed runs of -1 each would count as equal.
        EXPECT_GT(built, 0) << "level " << level;
        EXPECT_EQ(hitsUntilCounted(level, true), built) << "level " << level << ": toughness and kill count";
    }
    // Equal counts could also mean that the level changes nothing, so level 10 must take more hits
    // than level 1.
    EXPECT_GT(hitsUntilCounted(10, true), hitsUntilCounted(1, true));
}
