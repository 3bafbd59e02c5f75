#pragma once
// The kit's layers and the masks built from them. Scenes put their level geometry on
// `ground` (or leave it on `standard`); everything the kit makes uses the others.
#include "engine/physics/physics_world.h"

namespace shooter::layers {

inline constexpr int standard = 0;
inline constexpr int ground = 8;        // terrain, rocks, walls, cover
inline constexpr int player = 9;        // the player's capsule
inline constexpr int limb = 11;         // hittable body parts of soldiers and animals
inline constexpr int firstPerson = 12;  // weapon view models: drawn, never hit
// Not 13: the battle camera culls that layer (small scenery) beyond 120 m, and a shot's
// tracer and impact must show at any range the rifles reach.
inline constexpr int effects = 15;  // tracers, flashes, impacts
inline constexpr int debris = 14;   // bodies of the dead

using engine::physics::layerBit;
// What bullets hit.
inline constexpr engine::physics::LayerMask shots =
    layerBit(standard) | layerBit(ground) | layerBit(limb) | layerBit(debris);
// What blocks walking.
inline constexpr engine::physics::LayerMask movement = layerBit(standard) | layerBit(ground) | layerBit(limb);
// What one stands on.
inline constexpr engine::physics::LayerMask walkable = layerBit(standard) | layerBit(ground);
// What soldiers look through: only the level geometry and the player stop their gaze.
inline constexpr engine::physics::LayerMask sight = layerBit(standard) | layerBit(ground) | layerBit(player);

}  // namespace shooter::layers
