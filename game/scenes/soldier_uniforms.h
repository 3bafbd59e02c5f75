#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace ridgeline {

// Uniform colours that stand out from each place's ground: olive on sand, khaki in the
// forest, slate in the village, charcoal on snow, light khaki in the night town (and a
// lighter shade of any of them at night).
struct SoldierUniforms {
    engine::render::MaterialPtr uniform, uniformDark;
};
SoldierUniforms uniformsFor(engine::Engine& engine, const std::string& environment, bool night);
// Dresses one soldier (the kit's uniform parts of its body) in them.
void dress(engine::Object& soldier, const SoldierUniforms& uniforms);

}  // namespace ridgeline
