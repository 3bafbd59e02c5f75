#pragma once
// A soldier's skeleton as poses: each bone's turn from its rest pose (Euler degrees about its
// own X, Y, Z, the way engine::eulerDegrees reads them) plus how far the pelvis sinks. The
// clips below are poses worked out from a time or a phase, so blending them costs a few
// dozen multiplies a frame and nothing is stored per soldier but the pose itself.
//
// The same joint limits bound the animation and the ragdoll a soldier becomes when he dies,
// so a body falls from wherever the animation left it without snapping.
#include <array>
#include <cstdint>

#include "engine/base/handle.h"
#include "engine/base/math.h"

namespace shooter {

enum class Bone : std::uint8_t {
    Pelvis,
    Torso,
    Head,
    UpperArmLeft,
    ForearmLeft,
    HandLeft,
    UpperArmRight,
    ForearmRight,
    HandRight,
    ThighLeft,
    ShinLeft,
    ThighRight,
    ShinRight,
};
inline constexpr int boneCount = 13;
inline constexpr int boneIndex(Bone b) {
    return static_cast<int>(b);
}

// The bone's object name (scripts and tests find body parts by it) and its parent (none
// for the pelvis).
const char* boneName(Bone b);
bool hasParent(Bone b);
Bone parentOf(Bone b);

// How far each bone may turn from its rest pose, per Euler axis, in degrees.
struct JointLimit {
    engine::Vec3 min{0.0f};
    engine::Vec3 max{0.0f};
};
const JointLimit& jointLimit(Bone b);

// Which bones a layer of animation drives.
using BoneMask = std::uint32_t;
inline constexpr BoneMask boneBit(Bone b) {
    return 1u << static_cast<unsigned>(b);
}
inline constexpr BoneMask legBones = boneBit(Bone::Pelvis) | boneBit(Bone::ThighLeft) |
                                     boneBit(Bone::ShinLeft) | boneBit(Bone::ThighRight) |
                                     boneBit(Bone::ShinRight);
inline constexpr BoneMask upperBones = ~legBones & ((1u << boneCount) - 1u);
inline constexpr BoneMask allBones = (1u << boneCount) - 1u;

struct Pose {
    std::array<engine::Vec3, boneCount> angles{};
    float drop = 0.0f;  // metres the pelvis sits below its rest height

    engine::Vec3& operator[](Bone b) { return angles[static_cast<std::size_t>(b)]; }
    const engine::Vec3& operator[](Bone b) const { return angles[static_cast<std::size_t>(b)]; }
    // Every angle inside its joint's limits.
    void clampToLimits();
    // How far the pose lies outside the limits at worst, in degrees (0 inside them).
    float limitExcess() const;
};

// The bones of `mask` moved `weight` of the way from `into` towards `from`.
void blendInto(Pose& into, const Pose& from, float weight, BoneMask mask = allBones);
// `delta`'s angles added, scaled by weight (recoil and hit reactions ride on any pose).
void addInto(Pose& into, const Pose& delta, float weight, BoneMask mask = allBones);

Pose restPose();
Pose idlePose(float time);                  // breathing, a slow weight shift
Pose walkPose(float phase, float stride);   // phase in radians, stride 0..1
Pose runPose(float phase, float stride);    // leaning in, arms pumping, knees high
Pose crouchPose();                          // kneeling low behind cover
Pose carryPose(float phase, float stride);  // the rifle held low across the body
Pose aimPose();                             // the rifle shouldered, looking along it
Pose reloadPose(float t);                   // 0..1: magazine out, new one in, charging handle
Pose recoilPose();                          // added: the kick of one shot
Pose hitPose(float side);                   // added: the flinch of a hit from one side (-1..1)

// The bone objects of one body; applying a pose writes each bone's local rotation (and the
// pelvis height): work in the number of bones, nothing else. A bone that has moved less than
// `stillAngle` since it was last written is left alone: every bone carries a hit volume, and
// a moved collider costs the physics an update, so a soldier who stands still costs nothing.
class Skeleton {
public:
    std::array<engine::ObjectRef, boneCount> bones;
    float pelvisHeight = 0.0f;  // the pelvis's rest height above the model's origin
    float stillAngle = 0.3f;    // degrees

    engine::ObjectRef& operator[](Bone b) { return bones[static_cast<std::size_t>(b)]; }
    const engine::ObjectRef& operator[](Bone b) const { return bones[static_cast<std::size_t>(b)]; }
    void apply(const Pose& pose);

private:
    Pose written_;
    bool writtenOnce_ = false;
};

}  // namespace shooter
