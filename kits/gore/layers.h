#pragma once
// The physics layers the gore model and its demonstration scenes put things on, and the
// ones they read back. The numbers match the shooter kit's where the meaning is the same,
// so a gore character dropped into a shooter scene is hit and ignored as a soldier is.
#include "engine/physics/physics_world.h"

namespace gore::layers {

inline constexpr int standard = 0;
inline constexpr int ground = 8;  // the demo scenes' floors, hills and rocks
// The physics layer named "Limb": every hittable body part of a gore character lies on it.
inline constexpr int limb = 11;
// A walking character's own root body. It shares its number with the battle's small
// scenery, which the battle culls at range; the battle builds no gore character, and the
// mine level's goal reacts to this layer alone.
inline constexpr int characterBody = 13;
// What severed pieces, ragdolls and explosion chunks lie on: shots pass them by.
inline constexpr int debris = 14;

}  // namespace gore::layers
