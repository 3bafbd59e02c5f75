#include "game/combat/kit_adaptations.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/explosion.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/look_control.h"

using namespace ridgeline;

using namespace engine;

namespace {
struct Fight {
    engine::testing::World world;
    shooter::PlayerParts player;
    std::vector<shooter::EnemyDamageReceiver*> enemies;
    explicit Fight(int level, int soldiers = 1) {
        world.engine().settings().setInt("LevelCount", level);
        world.engine().settings().setFloat("MouseSensitivity", 0.4f);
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
            kit_adaptations::attach(root);
        });
        world.frames(2);
    }
};
}  // namespace

TEST(KitAdaptations, PlayerHealthFollowsTheLevel) {
    for (auto [level, hp] :
         std::vector<std::pair<int, float>>{{1, 100}, {3, 100}, {4, 60}, {0, 60}, {60, 60}}) {
        Fight f(level, 0);
        EXPECT_EQ(f.player.controller->hitPoints, hp) << level;
        EXPECT_EQ(f.player.controller->maxHitPoints, hp) << level;
    }
}

TEST(KitAdaptations, EnemiesGetTougherAndHitHarderWithTheLevel) {
    Fight f(10);
    EXPECT_FLOAT_EQ(f.enemies[0]->hitPoints, 90.0f);
    EXPECT_FLOAT_EQ(f.enemies[0]->initialHitPoints, 90.0f);
    auto* attack = f.enemies[0]->object().getComponentInChildren<shooter::EnemyAttack>(true);
    ASSERT_NE(attack, nullptr);
    EXPECT_FLOAT_EQ(attack->damage, 0.8f);
    EXPECT_FLOAT_EQ(kit_adaptations::enemyShotDamageFor(1), 0.35f);
    EXPECT_FLOAT_EQ(kit_adaptations::enemyShotDamageFor(60), 3.3f);
    EXPECT_FLOAT_EQ(f.player.look->sensitivity, 3.2f);
    f.world.engine().settings().setFloat("MouseSensitivity", 1.0f);
    f.world.frame();
    EXPECT_FLOAT_EQ(f.player.look->sensitivity, 5.0f) << "read every frame";
}

TEST(KitAdaptations, OneExplosionKillingTwoCountsTwoAndTheDeadAreUntagged) {
    Fight f(1, 2);
    f.world.engine().clock().setTimeScale(0.0001f);
    shooter::Explosion blast;
    blast.center = {0.75f, 1.0f, 0.0f};
    blast.showEffect = false;
    blast.radius = 6.0f;
    blast.damage = 5000.0f;
    shooter::explode(f.world.scene(), blast);
    f.world.frame();
    EXPECT_EQ(f.world.engine().settings().getInt("EnemyKilled"), 2);
    EXPECT_FLOAT_EQ(f.world.engine().clock().timeScale(), 1.0f) << "a kill ends slow motion";
    for (auto* e : f.enemies) {
        for (auto& part : e->pelvisBody) {
            if (part) {
                EXPECT_EQ(part->tag(), "Untagged");
            }
        }
    }
    shooter::explode(f.world.scene(), blast);
    EXPECT_EQ(f.world.engine().settings().getInt("EnemyKilled"), 2) << "the dead are counted once";
}

TEST(KitAdaptations, PlayerDeathRaisesTheFlag) {
    Fight f(5, 0);
    f.player.controller->applyDamage(100.0f, {0, 0, 0});
    EXPECT_EQ(f.world.engine().settings().getInt("PlayerKill"), 1);
}
