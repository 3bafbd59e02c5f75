#pragma once
// A soldier's body: the bones (objects named as scripts and tests know them, each at its
// joint), the hit volume and damage multiplier on each, and the shaped meshes that ride on
// them: helmeted head with a face, torso in webbing with pouches and a pack, arms, hands,
// legs and boots, in the kit's uniform materials (a level re-dresses those) and one amber
// team mark. Every soldier of an engine shares the same meshes, each with a coarser stand-in
// for distance, so a squad draws in a few batches.
#include <array>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "kits/shooter/skeleton.h"
#include "kits/shooter/weapon.h"

namespace engine::physics {
class RigidBody;
}

namespace shooter {

// A body part that takes hits: its box and how much a hit there counts.
struct HitVolume {
    Bone bone;
    engine::Vec3 size;
    engine::Vec3 center;  // in the bone's space
    float multiplier;
};
// The soldier's hit volumes, one per hittable bone (the hands ride inside the forearms').
const std::vector<HitVolume>& soldierHitVolumes();

// Where each bone sits in its parent's space when the soldier stands at rest.
engine::Vec3 restPosition(Bone b);

// Distances beyond which the body draws its coarser meshes.
inline constexpr float soldierLodNear = 18.0f;
inline constexpr float soldierLodFar = 55.0f;

struct SoldierBody {
    engine::Object* model = nullptr;  // the root of the body, under the character's object
    Skeleton skeleton;
    engine::Object* muzzle = nullptr;  // on the weapon in the right hand
};

// Builds the body under `root` with `weapon` in his hands and lists the hittable parts in
// `hitParts`.
SoldierBody buildSoldierBody(engine::Scene& scene, engine::Object& root,
                             std::vector<engine::ObjectRef>& hitParts,
                             WeaponKind weapon = WeaponKind::AssaultRifle);

// The weapon in a soldier's right hand, held so that it lies level along his view when he
// aims; returns its muzzle. The player's own model of that kind, so a sniper shows his scope.
engine::Object& attachSoldierWeapon(engine::Scene& scene, engine::Object& rightHand,
                                    WeaponKind weapon = WeaponKind::AssaultRifle);

// Turns a posed skeleton into a jointed ragdoll (a rigid body on every bone with a hit
// volume, joints bounded by the skeleton's limits), which falls from the pose it is in.
// `group` keeps the parts from shoving each other apart where the pose overlaps them.
// Returns the pelvis's body, or null if the skeleton has lost its pelvis.
engine::physics::RigidBody* becomeRagdoll(const Skeleton& skeleton, int group);

// A lamp the soldier carries at night: it lights his front and the ground before him.
engine::Object& addSoldierLamp(engine::Scene& scene, engine::Object& torso);

// The shared meshes of one bone for tests and tools: (material name, mesh) pairs.
struct BonePiece {
    std::string material;
    engine::render::MeshPtr mesh;
};
const std::vector<BonePiece>& soldierBoneMeshes(engine::Engine& engine, Bone bone);

}  // namespace shooter
