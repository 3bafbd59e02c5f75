#include "game/combat/enemies_spawner.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "game/combat/spawn_delay.h"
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

// Reinforcements: the spawner releases the wait at its check, the wait the wave its
// seconds later, once.
TEST(EnemiesSpawner, AWaveOnItsWayComesItsDelayAfterTheRelease) {
    engine::testing::World world;
    Object* wave = nullptr;
    Object* wait = nullptr;
    world.loadScene([&](Scene& s) {
        auto& spawner = s.createObject("spawner").addComponent<EnemiesSpawner>();
        spawner.enemiesKilled = 2;
        wave = &s.createObject("wave");
        wave->setActive(false);
        wait = &s.createObject("wait");
        auto& delay = wait->addComponent<SpawnDelay>();
        delay.wave = wave;
        delay.seconds = 5.0f;
        wait->setActive(false);
        spawner.waves = wait;
    });
    world.engine().settings().setInt(keys::EnemyKilled, 2);
    world.advance(2.1);  // the first check: the wave is on its way, not yet here
    EXPECT_TRUE(wait->activeSelf());
    EXPECT_FALSE(wave->activeSelf());
    world.advance(4.8);
    EXPECT_FALSE(wave->activeSelf());
    world.advance(0.4);
    EXPECT_TRUE(wave->activeSelf());
    wave->setActive(false);  // a wave fought and gone is not brought back
    world.advance(10.0);
    EXPECT_FALSE(wave->activeSelf());
}
