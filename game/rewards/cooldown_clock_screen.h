#pragma once
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace ridgeline::rewards {

// StaticTime and VideoTime on `owner`, which stays active while the menu runs.
void addCooldownClocks(engine::Scene& scene, engine::Object& owner);

}  // namespace ridgeline::rewards
