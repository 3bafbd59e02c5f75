#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace ridgeline {

// The enemy's uniform per place, chosen against its ground (docs/art.md): dark bark brown in
// the forest, charcoal on snow, dark olive on sand, navy slate in the village, and light stone at
// night, when each soldier also carries a lamp.
struct SoldierUniforms {
    engine::render::MaterialPtr uniform, uniformDark;
    bool lamp = false;
};
SoldierUniforms uniformsFor(engine::Engine& engine, const std::string& environment, bool night);
// Dresses one soldier (the kit's uniform parts of its body) in them.
void dress(engine::Object& soldier, const SoldierUniforms& uniforms);

}  // namespace ridgeline
