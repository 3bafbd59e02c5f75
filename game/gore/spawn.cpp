/*
 * Adds a copy of the template at the spawn point on each press of J, and counts the successes.
 */
#include "game/gore/spawn.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/cross_input.h"

using namespace engine;
using namespace gore;

namespace ridgeline {

void Spawn::update() {
    if (engine::CrossInput(input()).getKeyDown("J")) SpawnRightZombie();
}

void Spawn::SpawnRightZombie() {
    Object* point = spawnPoint.get();
    // Without a spawn point there is no position to use, so nothing is made.
    if (!point) return;
    if (zombie.instantiate(scene(), point->worldPosition(), point->worldRotation())) ++spawned;
}

}  // namespace ridgeline
