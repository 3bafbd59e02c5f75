#include "game/battle/level_test.h"

#include "engine/core/engine.h"

void LevelTest::choose(int level) {
    settings().setInt("LevelCount", level);
    scenes().load(1);
}
