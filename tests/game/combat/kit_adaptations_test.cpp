/*
 * Plays short fights in the shooter kit with the game's rules attached and reads most results back
 * from the settings, where kills are counted and the player's death raises a flag. Fight stores
 * the level and look sensitivity, builds player and soldiers under one root and attaches the rules
 * to it. Two helpers then count hits of 10, so that levels can be compared by toughness without
 * fixing exact hit numbers. The fire type test builds its own scene because it needs a battle
 * controller.
 */
#include "game/combat/kit_adaptations.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/testing/world.h"
#include "game/battle/gameplay_control.h"
#include "game/data/profile_keys.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/explosion.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/weapon_manager.h"

using namespace ridgeline;

using namespace engine;

namespace {
// A fight at `level`: soldiers of 50 hit points stand 1.5 apart along x from the origin, with the
// player 20 units away on z. The pointers in `player` and `enemies` lead into `world`, so they are
// good only while the Fight lives.
struct Fight {
    engine::testing::World world;
    shooter::PlayerParts player;
    std::vector<shooter::EnemyDamageReceiver*> enemies;
    explicit Fight(int level, int soldiers = 1) {
        world.engine().settings().setInt(keys::LevelCount, level);
        world.engine().settings().setFloat(keys::MouseSensitivity, 0.4f);
        world.loadScene([&](Scene& s) {
            Object& root = s.createObject("Setup");
            player = shooter::buildPlayer(s, {.position = {0, 1, 20}, .hud = false});
            player.controller->object().setParent(&root);
            for (int i = 0; i < soldiers; ++i) {
                shooter::SoldierSetup setup;
                setup.position = {static_cast<float>(i) * 1.5f, 0, 0};
                setup.hitPoints = 50.0f;
                auto& e = shooter::buildSoldier(s, setup);
                e.object().setParent(&root);
                enemies.push_back(&e);
            }
            // One call on the root has to reach the player and the soldiers, so it comes after
            // they have been parented.
            combat::attachGameRules(root);
        });
        world.frames(2);
    }
};

// Hits of a fixed size until the kill is counted.
int hitsToKill(Fight& f, shooter::EnemyDamageReceiver& enemy) {
    auto& settings = f.world.engine().settings();
    // Counting from the stored number keeps the result right when earlier kills are already in it.
    const int before = settings.getInt(keys::EnemyKilled);
    // The cap of 200 hits, 2000 points in all, turns an enemy that does not die into a -1 instead
    // of an endless loop.
    for (int hits = 1; hits <= 200; ++hits) {
        enemy.applyDamage(10.0f, {0, 0, 1}, {0, 1, 20}, nullptr, true, false, nullptr, 0.0f);
        if (settings.getInt(keys::EnemyKilled) > before) return hits;
    }
    return -1;
}

// Hits the player for 10 at a time until the PlayerKill flag reads 1 and returns the number of
// hits, or -1 after 200. The player is dead afterwards, so a Fight serves for one such
// measurement.
int hitsToFall(Fight& f) {
    for (int hits = 1; hits <= 200; ++hits) {
        f.player.controller->applyDamage(10.0f, {0, 0, 0});
        if (f.world.engine().settings().getInt(keys::PlayerKill) == 1) return hits;
    }
    return -1;
}

}  // namespace

TEST(KitAdaptations, TheFirstLevelsForgiveThePlayerMoreHits) {
    Fight first(1, 0), third(3, 0), fourth(4, 0), last(60, 0);
    const int early = hitsToFall(first);
    // Rules out -1, which two failed measurements would share and still compare equal.
    EXPECT_GT(early, 0);
    EXPECT_EQ(hitsToFall(third), early);
    EXPECT_LT(hitsToFall(fourth), early);
    // The player of `fourth` has already fallen, so level 4 needs a fresh fight before it is
    // compared with level 60.
    Fight fourthAgain(4, 0);
    EXPECT_EQ(hitsToFall(last), hitsToFall(fourthAgain));
}

TEST(KitAdaptations, LaterLevelsMakeEnemiesTougherAndHitHarder) {
    Fight easy(1), hard(10);
    const int easyHits = hitsToKill(easy, *easy.enemies[0]);
    const int hardHits = hitsToKill(hard, *hard.enemies[0]);
    EXPECT_GT(easyHits, 0);
    EXPECT_GT(hardHits, easyHits) << "a level-10 soldier takes more hits than a level-1 soldier";

    // Gives the damage of the first soldier's attack component, or -1 without one, which the check
    // against 0 turns into a failure.
    auto shot = [](Fight& f) {
        auto* attack = f.enemies[0]->object().getComponentInChildren<shooter::EnemyAttack>(true);
        return attack ? attack->damage : -1.0f;
    };
    Fight easyShots(1), hardShots(10);
    EXPECT_GT(shot(easyShots), 0.0f);
    EXPECT_GT(shot(hardShots), shot(easyShots));
}

TEST(KitAdaptations, LookSpeedFollowsTheSavedSettingEveryFrame) {
    Fight f(1, 0);
    // Fight stored a sensitivity of 0.4, so raising it to 1.0 has to show as a faster look after a
    // single frame.
    const float slow = f.player.look->sensitivity;
    f.world.engine().settings().setFloat(keys::MouseSensitivity, 1.0f);
    f.world.frame();
    EXPECT_GT(f.player.look->sensitivity, slow);
}

// A stored sensitivity beyond the slider's range (or not finite, which the slider shows at
// its minimum) is read as the slider would show it: the look speed stays in its range.
TEST(KitAdaptations, LookSpeedStaysWithinTheSlidersRange) {
    // The speeds fit 2 + 3 times the setting, held to 0 to 1: 0.4 gives 2 + 1.2 = 3.2, 1e30 is
    // held to 1 and gives 5, and -5 is held to 0 and gives 2. Infinity goes to the minimum, not
    // the maximum, because it is not finite.
    const std::pair<float, float> cases[] = {
        {std::numeric_limits<float>::infinity(), 2.0f},  {1e30f, 5.0f}, {-1e30f, 2.0f}, {-5.0f, 2.0f},
        {std::numeric_limits<float>::quiet_NaN(), 2.0f}, {0.4f, 3.2f},
    };
    for (const auto& [stored, speed] : cases) {
        SCOPED_TRACE(stored);
        Fight f(1, 0);
        f.world.engine().settings().setFloat(keys::MouseSensitivity, stored);
        f.world.frame();
        EXPECT_FLOAT_EQ(f.player.look->sensitivity, speed);
    }
}

TEST(KitAdaptations, OneExplosionKillingTwoCountsTwoAndTheDeadAreUntagged) {
    Fight f(1, 2);
    // Slow motion is set by hand, so that the later check can show a counted kill bringing the
    // scale back to 1.
    f.world.engine().clock().setTimeScale(0.0001f);
    shooter::Explosion blast;
    // Halfway between the soldiers at x = 0 and x = 1.5, so both are well within the radius of 6,
    // and 5000 damage far exceeds their 50 hit points.
    blast.center = {0.75f, 1.0f, 0.0f};
    blast.showEffect = false;
    blast.radius = 6.0f;
    blast.damage = 5000.0f;
    shooter::explode(f.world.scene(), blast);
    f.world.frame();
    EXPECT_EQ(f.world.engine().settings().getInt(keys::EnemyKilled), 2);
    EXPECT_FLOAT_EQ(f.world.engine().clock().timeScale(), 1.0f) << "a kill ends slow motion";
    for (auto* e : f.enemies) {
        for (auto& part : e->pelvisBody) {
            if (part) {
                EXPECT_EQ(part->tag(), "Untagged");
            }
        }
    }
    shooter::explode(f.world.scene(), blast);
    EXPECT_EQ(f.world.engine().settings().getInt(keys::EnemyKilled), 2) << "the dead are counted once";
}

TEST(KitAdaptations, PlayerDeathRaisesTheFlag) {
    Fight f(5, 0);
    // Level 5 lies past the forgiving first levels, so one hit of 100 must be enough.
    f.player.controller->applyDamage(100.0f, {0, 0, 0});
    EXPECT_EQ(f.world.engine().settings().getInt(keys::PlayerKill), 1);
}

TEST(KitAdaptations, TheBattleControllersFireTypeChoosesAutomaticFireUntilItIsGone) {
    engine::testing::World world;
    GameplayControl* gc = nullptr;
    shooter::PlayerParts player;
    world.loadScene([&](Scene& s) {
        Object& controller = s.createObject("GameController");
        controller.setTag("GameController");
        gc = &controller.addComponent<GameplayControl>();
        player = shooter::buildPlayer(s, {.position = {0, 1, 0}, .hud = false});
        combat::attachGameRules(player.controller->object());
    });
    world.frames(2);
    auto* manager = player.controller->object().getComponentInChildren<shooter::WeaponManager>(true);
    ASSERT_NE(manager, nullptr);
    // automaticFireMode is itself a callable, tested here before it is called because an empty one
    // could not be.
    ASSERT_TRUE(manager->automaticFireMode);
    // No frame runs between the changes, so the callable must read the controller's fire type at
    // each call and not keep an earlier answer. Going back to 1 shows that manual fire is not
    // final.
    for (int fireType : {1, 2, 1}) {
        gc->fireType = fireType;
        EXPECT_EQ(manager->automaticFireMode(), fireType == 1) << fireType;
    }
    // The player outlives the controller here, so the callable must notice that the controller is
    // gone.
    world.scene().destroy(gc->object());
    world.frame();
    EXPECT_FALSE(manager->automaticFireMode()) << "a destroyed controller means manual fire";
}
