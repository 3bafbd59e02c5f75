/*
 * Stores the chosen level in the settings first, then loads scene 1.
 */
#include "game/battle/level_test.h"

#include "engine/core/engine.h"
#include "game/data/profile_keys.h"

namespace ridgeline {

void LevelTest::choose(int level) {
    settings().setInt(keys::LevelCount, level);
    scenes().load(1);
}

}  // namespace ridgeline
