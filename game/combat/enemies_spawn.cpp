/*
 * Reads the chosen level once at start and activates its entry in the list; a level outside 1 to
 * 30 activates nothing.
 */
#include "game/combat/enemies_spawn.h"

#include "engine/core/engine.h"
#include "game/data/profile_keys.h"

using namespace engine;

namespace ridgeline {

void EnemiesSpawn::start() {
    levelNumber = settings().getInt(keys::LevelCount);
    if (levelNumber < 1 || levelNumber > 30) return;
    if (levelNumber > static_cast<int>(spawnLevels.size())) return;  // no entry: nothing to switch on
    // Level 1 takes index 0, level 30 index 29.
    if (Object* o = spawnLevels[static_cast<std::size_t>(levelNumber - 1)].get()) o->setActive(true);
}

}  // namespace ridgeline
