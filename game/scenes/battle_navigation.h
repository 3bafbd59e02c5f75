#pragma once
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh.h"

namespace ridgeline {

// Builds the walkable ground of a battle from its environment's colliders, inside the
// arena's walls, for the soldiers and autoplay. Call once the environment is built and
// before the soldiers start. The time it took goes to the log.
engine::navigation::NavBuildReport buildBattleNavigation(engine::Scene& scene);

}  // namespace ridgeline
