#pragma once
// The wheel's prize pictures, drawn from plain shapes: a battery for energy, a coin for
// gold, a banknote for cash and a hand grenade. Each scales with its (square) box.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/presentation/house_style.h"

namespace ridgeline::rewards {

enum class PrizeLook { Energy, Gold, Cash, Grenade };

engine::Object& prizePicture(engine::Scene& scene, engine::Object& parent,
                             const engine::ui::style::Place& place, PrizeLook look, const std::string& name);

// The look for a prize code (codes outside 1 to 8 have none: Energy is returned, unused).
PrizeLook lookForCode(int code);
// "+5", "+200", "+1"
std::string amountLabel(int code);

}  // namespace ridgeline::rewards
