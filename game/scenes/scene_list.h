#pragma once
#include <vector>

#include "engine/core/engine.h"

namespace ridgeline {

// The build list: index 0 splash, 1 menu, 2 battle; test and showcase scenes by name after them.
std::vector<engine::SceneEntry> gameScenes();
// Object templates and text resources the scenes load by path.
void registerGameResources(engine::Resources& resources);

}  // namespace ridgeline
