#pragma once
// Side views of the shop's ten weapons, drawn from plain rounded boxes so that no art
// ships with the game. Each weapon has its own silhouette and colours: the assault rifles
// are short with a magazine below, the sniper rifles long, thin and scoped.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/presentation/house_style.h"

namespace ridgeline {

// The picture of weapon `number` (1 to 10) filling `place` (drawn for a 3:1 box); an empty
// box for any other number.
engine::Object& shopWeaponPicture(engine::Scene& scene, engine::Object& parent,
                                  const engine::ui::style::Place& place, int number, const std::string& name);

}  // namespace ridgeline
