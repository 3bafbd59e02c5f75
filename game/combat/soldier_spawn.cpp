/*
 * On start, has spawnWithRules make the `soldier` template's character, with the game's rules
 * connected.
 */
#include "game/combat/soldier_spawn.h"

#include "game/combat/spawn_with_rules.h"

using namespace engine;

namespace ridgeline {

void SoldierSpawn::start() {
    combat::spawnWithRules(*this, soldier);
}

}  // namespace ridgeline
