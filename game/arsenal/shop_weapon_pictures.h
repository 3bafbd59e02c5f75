#pragma once
// Pictures of the shop's ten weapons: each is the battle's model of its class (the SMG,
// the assault rifle, the scoped sniper rifle) rendered in the weapon's own finish, so what
// the shop shows is what the player and the soldiers hold.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/presentation/house_style.h"

namespace ridgeline {

// The picture of weapon `number` (1 to 10) filling `place` (drawn for a 3:1 box); an empty
// box for any other number.
engine::Object& shopWeaponPicture(engine::Scene& scene, engine::Object& parent,
                                  const engine::ui::style::Place& place, int number, const std::string& name);

// The name of that weapon's picture in the engine's texture library, registered on first
// use and rendered when first drawn; empty for a number outside 1 to 10.
std::string shopWeaponPictureTexture(engine::Engine& engine, int number);

}  // namespace ridgeline
