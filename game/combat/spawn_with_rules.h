#pragma once
#include <string>

#include "engine/core/component.h"

namespace ridgeline {

namespace combat {

// Creates a character from the object template at `path`, at `spawner`'s place, with the
// game's rules connected as if it had been built with the scene. An empty path or an
// unknown template makes nothing.
engine::Object* spawnWithRules(engine::Component& spawner, const std::string& path);

}  // namespace combat

}  // namespace ridgeline
