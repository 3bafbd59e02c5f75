#include "game/combat/enemies_spawner.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "game/data/profile_keys.h"

using namespace ridgeline;
using namespace engine;

TEST(EnemiesSpawner, ReleasesTheWaveAtTheNextTwoSecondCheck) {
    engine::testing::World world;
    EnemiesSpawner* spawner = nullptr;
    Object* wave = nullptr;
    world.loadScene([&](Scene& s) {
        spawner = &s.createObject("spawner").addComponent<EnemiesSpawner>();
        spawner->enemiesKilled = 4;
        wave = &s.createObject("wave");
        wave->setActive(false);
        spawner->waves = wave;
    });
    auto& settings = world.engine().settings();
    world.advance(2.5);
    settings.setInt(keys::EnemyKilled, 4);
    settings.setInt(keys::EnemyKilled, 5);
    world.advance(1.4);
    EXPECT_FALSE(wave->activeSelf());
    world.advance(0.2);
    EXPECT_TRUE(wave->activeSelf());
    EXPECT_FALSE(spawner->object().activeSelf());

    engine::testing::World other;  // a threshold of 0 waits for the first check
    other.loadScene([&](Scene& s) {
        spawner = &s.createObject("spawner").addComponent<EnemiesSpawner>();
        wave = &s.createObject("wave");
        wave->setActive(false);
        spawner->waves = wave;
    });
    other.advance(1.9);
    EXPECT_FALSE(wave->activeSelf());
    other.advance(0.2);
    EXPECT_TRUE(wave->activeSelf());
}
