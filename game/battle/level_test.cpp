#include "game/battle/level_test.h"

#include "engine/core/engine.h"

namespace ridgeline {

void LevelTest::choose(int level) {
    settings().setInt("LevelCount", level);
    scenes().load(1);
}

}  // namespace ridgeline
