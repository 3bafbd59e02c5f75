#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Holds a wave back until enough kills have been counted; checks every 2 s of game time.
class EnemiesSpawner : public engine::Component {
public:
    engine::ObjectRef waves;
    int enemiesKilled = 0;  // the kill count that releases the wave
    void start() override;
    void CheckWaveSpawn();
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(waves)).field(ENGINE_NAMED(enemiesKilled));
    }
};

}  // namespace ridgeline
