#pragma once
// The campaign levels the benchmarks stand on, chosen from the level data so that they follow
// it when levels change.
#include <cstddef>

#include "game/data/level_data.h"

namespace bench {

// The level with the most soldiers to fight.
inline int largestLevel() {
    const auto& c = ridgeline::level_data::campaign();
    int best = 1;
    for (const auto& l : c.levels)
        if (l.killable() > c.level(best)->killable()) best = l.number;
    return best;
}

// The level whose environment has the most scenery to draw.
inline int densestLevel() {
    const auto& c = ridgeline::level_data::campaign();
    int best = 1;
    std::size_t most = 0;
    for (const auto& l : c.levels) {
        const auto* env = c.environment(l.environment);
        if (!env) continue;
        const std::size_t n = env->buildings.size() * 6 + env->cover.size() + env->trees.size() * 2 +
                              static_cast<std::size_t>(l.killable());
        if (n > most) {
            most = n;
            best = l.number;
        }
    }
    return best;
}

}  // namespace bench
