#pragma once
#include <vector>

#include "engine/core/component.h"

namespace ridgeline {

// Switches on the enemy set-up prepared for the chosen level (levels 1 to 30).
class EnemiesSpawn : public engine::Component {
public:
    int levelNumber = 0;
    std::vector<engine::ObjectRef> spawnLevels;  // entry 0: level 1
    void start() override;
    void describe(engine::Describer& d) override {
        d.field("levelNumber", levelNumber).field("spawnLevels", spawnLevels);
    }
};

// Holds a wave back until enough kills have been counted; checks every 2 s of game time.
class EnemiesSpawner : public engine::Component {
public:
    engine::ObjectRef waves;
    int enemiesKilled = 0;  // the kill count that releases the wave
    void start() override;
    void CheckWaveSpawn();
    void describe(engine::Describer& d) override {
        d.field("waves", waves).field("enemiesKilled", enemiesKilled);
    }
};

// Creates one character from an object template at this object's place.
class SoldierSpawn : public engine::Component {
public:
    std::string soldier;  // template path
    void start() override;
};

class PlayerSpawn : public engine::Component {
public:
    std::string player;  // template path
    void start() override;
};

// Switches on a player object already in the scene.
class SpawnPlayer : public engine::Component {
public:
    engine::ObjectRef player;
    void start() override;
};

}  // namespace ridgeline
