#pragma once
// Every layer number the game uses. The shooter and gore kits own the layers their
// characters, shots and level geometry need; the game adds its own here, so a new layer is
// picked with the whole table in view and two meanings never share a number by accident.
// The kits know nothing of each other: this table is where their numbers meet.
#include "kits/gore/layers.h"
#include "kits/shooter/layers.h"

namespace ridgeline::layers {

using shooter::layers::debris;
using shooter::layers::effects;
using shooter::layers::firstPerson;
using shooter::layers::ground;
using shooter::layers::limb;
using shooter::layers::player;
using shooter::layers::standard;
// The kit's masks, built from the layers above.
using shooter::layers::movement;
using shooter::layers::shots;
using shooter::layers::sight;
using shooter::layers::walkable;

// What the physics leaves out of ordinary ray casts: the occlusion probes must see past it.
inline constexpr int ignoreRaycast = 2;
// The showcase's soldiers; they were built on the player's number and the showcase has no
// player, so nothing there tells the two apart.
inline constexpr int showcaseSoldier = 9;
// Small scenery (stones, bushes, grass) the battle camera stops drawing at a distance.
inline constexpr int smallScenery = 13;
// Grass tufts: alpha-tested cards, the dearest pixels of the small scenery for the least they
// show, so the battle camera draws them only near the player.
inline constexpr int grass = 16;
// What the mine level's goal reacts to: the walking gore character's own body, in a scene
// that has no distance culling.
inline constexpr int mineGoal = gore::layers::characterBody;
// Effects that belong to a panel but live in the 3-D scene (the victory sparks), drawn only
// by the interface's own camera.
inline constexpr int interfaceEffects = 30;
// The gore demonstrations' floors, the gore model's hittable limbs and its severed pieces.
inline constexpr int goreGround = gore::layers::ground;
inline constexpr int goreLimb = gore::layers::limb;
inline constexpr int goreDebris = gore::layers::debris;
// What a tap in the gore demonstrations can hit: limbs and the ground behind them (so a miss
// stops there).
inline constexpr engine::physics::LayerMask goreShots = engine::physics::layerBit(goreLimb) |
                                                        engine::physics::layerBit(goreGround) |
                                                        engine::physics::layerBit(gore::layers::standard);

namespace detail {
constexpr int own[] = {ignoreRaycast, smallScenery, grass, interfaceEffects};
constexpr int kit[] = {standard, ground, player, limb, firstPerson, effects, debris};
constexpr int goreKit[] = {gore::layers::standard, gore::layers::ground, gore::layers::limb,
                           gore::layers::characterBody, gore::layers::debris};
constexpr bool distinct(const int* a, int n, const int* b, int m, bool same) {
    for (int i = 0; i < n; ++i)
        for (int j = same ? i + 1 : 0; j < m; ++j)
            if (a[i] == b[j]) return false;
    return true;
}
}  // namespace detail

static_assert(detail::distinct(detail::own, 4, detail::own, 4, true), "two game layers share a number");
static_assert(detail::distinct(detail::kit, 7, detail::kit, 7, true), "two kit layers share a number");
static_assert(detail::distinct(detail::own, 4, detail::kit, 7, false),
              "a game layer takes a kit layer's number");
static_assert(detail::distinct(detail::goreKit, 5, detail::goreKit, 5, true),
              "two gore kit layers share a number");
// Shared on purpose: different scenes, or the same meaning. A gore character in a shooter
// scene is hit, walked on and passed by as a soldier is only while these hold.
static_assert(showcaseSoldier == player && mineGoal == smallScenery);
static_assert(gore::layers::standard == standard && goreGround == ground && goreLimb == limb &&
              goreDebris == debris);
// The gore character's body shares no shooter layer; the one number it shares, the battle's
// small scenery (mineGoal above), belongs to a scene that builds no gore character.
static_assert(detail::distinct(&gore::layers::characterBody, 1, detail::kit, 7, false),
              "the gore character's body takes a shooter layer");
static_assert(interfaceEffects < 32, "a camera's culling mask has 32 bits");

}  // namespace ridgeline::layers
