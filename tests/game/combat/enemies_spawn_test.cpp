/*
 * Checks which entry of a spawner's list becomes active for a stored level: level n takes entry n
 * - 1, so level 30 takes 29, and a level outside 1 to 30 takes none.
 */
#include "game/combat/enemies_spawn.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "game/data/profile_keys.h"

using namespace ridgeline;

using namespace engine;

TEST(EnemiesSpawn, ActivatesTheLevelsSetUpForLevelsOneToThirty) {
    // An expected -1 equals no loop index, so every entry must then stay inactive. Level 12 would
    // need index 11.
    for (auto [level, expected] :
         std::vector<std::pair<int, int>>{{1, 0}, {30, 29}, {31, -1}, {0, -1}, {12, -1}}) {
        engine::testing::World world;
        world.engine().settings().setInt(keys::LevelCount, level);
        EnemiesSpawn* spawn = nullptr;
        world.loadScene([&](Scene& s) {
            spawn = &s.createObject("spawn").addComponent<EnemiesSpawn>();
            int entries = level == 12 ? 10 : 30;  // level 12 has no entry in a short list
            for (int i = 0; i < entries; ++i) {
                Object& o = s.createObject("setup");
                o.setActive(false);
                spawn->spawnLevels.emplace_back(&o);
            }
        });
        world.frame();
        for (int i = 0; i < static_cast<int>(spawn->spawnLevels.size()); ++i)
            EXPECT_EQ(spawn->spawnLevels[i]->activeSelf(), i == expected)
                << "level " << level << " entry " << i;
    }
}
