/*
 * On start, activates the object `player` refers to; a null reference does nothing.
 */
#include "game/combat/spawn_player.h"

#include "engine/core/object.h"

using namespace engine;

namespace ridgeline {

void SpawnPlayer::start() {
    if (Object* p = player.get()) p->setActive(true);
}

}  // namespace ridgeline
