/*
 * Polls the stored kill count until it reaches the threshold, then activates the wave and switches
 * its own object off.
 */
#include "game/combat/enemies_spawner.h"

#include "engine/core/engine.h"
#include "game/data/profile_keys.h"

using namespace engine;

namespace ridgeline {

void EnemiesSpawner::start() {
    scheduleRepeating([this] { CheckWaveSpawn(); }, 2.0f, 2.0f);
}

void EnemiesSpawner::CheckWaveSpawn() {
    // A count equal to the threshold already releases the wave.
    if (settings().getInt(keys::EnemyKilled) < enemiesKilled) return;
    if (Object* w = waves.get()) w->setActive(true);
    object().setActive(false);  // ends the repeated checks
}

}  // namespace ridgeline
