// Builds the battle of every level and counts what can die in it.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/testing/world.h"
#include "game/battle/gameplay_control.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/scene_list.h"
#include "kits/shooter/enemy_damage_receiver.h"

using namespace ridgeline;

using namespace engine;

// A new World for each level keeps the settings and scene of one battle out of the next. The null
// and size checks are ASSERTs because the lines after them dereference and index; one failing
// there ends the whole test, so later levels are then not tried.
TEST(AllLevels, EveryBattleHoldsExactlyTheEnemiesItsCountNeeds) {
    const auto& campaign = level_data::campaign();
    for (int level = 1; level <= 60; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::testing::World world;
        world.engine().settings().setInt(keys::LevelCount, level);
        registerGameResources(world.engine().resources());
        world.loadScene(buildBattleScene);
        auto* gc = world.scene().findFirst<GameplayControl>();
        ASSERT_NE(gc, nullptr);
        ASSERT_EQ(gc->levelSpawn.size(), 60u);
        ASSERT_EQ(gc->enemiesNumber.size(), 60u);
        // Levels count from 1 and the lists from 0, so level 60 reads slot 59. The size checks
        // above keep that index in range.
        Object* setup = gc->levelSpawn[static_cast<std::size_t>(level - 1)].get();
        ASSERT_NE(setup, nullptr);
        std::vector<shooter::EnemyDamageReceiver*> killable;
        setup->getComponentsInChildren(killable, true);  // waves wait inactive
        // The set-up must agree with the count held by the scene's controller and with the
        // campaign data, so a change to one of them alone shows up here.
        EXPECT_EQ(static_cast<int>(killable.size()), gc->enemiesNumber[static_cast<std::size_t>(level - 1)]);
        EXPECT_EQ(static_cast<int>(killable.size()), campaign.level(level)->enemiesNumber);
        EXPECT_EQ(world.scene().findAll<shooter::EnemyDamageReceiver>(true).size(), killable.size())
            << "no enemies outside the level's set-up";
        // The remainder is 1 for levels 1, 16, 31 and 46.
        if (level % 15 == 1) {  // a few levels also run their first seconds
            // Taken before the second is run, so that just the errors logged during play count and
            // not those from building the scene.
            int errors = log().errorCount();
            world.advance(1.0);
            EXPECT_EQ(log().errorCount(), errors);
            EXPECT_EQ(world.engine().settings().getInt(keys::TotalEnemies),
                      campaign.level(level)->enemiesNumber);
        }
    }
}
