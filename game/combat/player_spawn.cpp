/*
 * Passes itself and the template path to the shared spawn helper.
 */
#include "game/combat/player_spawn.h"

#include "game/combat/spawn_with_rules.h"

using namespace engine;

namespace ridgeline {

void PlayerSpawn::start() {
    combat::spawnWithRules(*this, player);
}

}  // namespace ridgeline
