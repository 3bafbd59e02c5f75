/*
 * Works out body poses from a time, a phase or a progress value and writes them onto bone objects.
 * The clip functions return poses, blendInto and addInto layer them by weight and bone mask, and
 * Skeleton::apply sends the result to the scene. The clips keep no state, so the caller owns the
 * clocks. Added layers can push a joint past its range, so clampToLimits belongs after the last
 * layer and before apply.
 */
#include "kits/shooter/skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace shooter {

using engine::Vec3;

namespace {

// Rows are found by Bone value, so the table must keep the enum's order. The pelvis names itself
// as parent, so a walk up the chain through parentOf has to stop on hasParent or it never ends.
struct BoneInfo {
    const char* name;
    Bone parent;
    bool hasParent;
    JointLimit limit;
};

// Signs as the body sees them: +X swings a hanging limb forward (and leans the torso or
// head back), +Z swings the right limbs outward and the left ones across the body.
const BoneInfo boneInfo[boneCount] = {
    {"Pelvis", Bone::Pelvis, false, {{-30, -40, -15}, {30, 40, 15}}},
    {"Torso", Bone::Pelvis, true, {{-40, -45, -25}, {35, 45, 25}}},
    {"Head", Bone::Torso, true, {{-40, -60, -30}, {40, 60, 30}}},
    {"UpperArmLeft", Bone::Torso, true, {{-60, -80, -100}, {170, 80, 95}}},
    {"ForearmLeft", Bone::UpperArmLeft, true, {{0, -80, -10}, {145, 80, 10}}},
    {"HandLeft", Bone::ForearmLeft, true, {{-60, -80, -40}, {60, 80, 40}}},
    {"UpperArmRight", Bone::Torso, true, {{-60, -80, -95}, {170, 80, 100}}},
    {"ForearmRight", Bone::UpperArmRight, true, {{0, -80, -10}, {145, 80, 10}}},
    {"HandRight", Bone::ForearmRight, true, {{-60, -80, -40}, {60, 80, 40}}},
    {"ThighLeft", Bone::Pelvis, true, {{-40, -40, -45}, {120, 40, 20}}},
    {"ShinLeft", Bone::ThighLeft, true, {{-150, -5, -5}, {0, 5, 5}}},
    {"ThighRight", Bone::Pelvis, true, {{-40, -40, -20}, {120, 40, 45}}},
    {"ShinRight", Bone::ThighRight, true, {{-150, -5, -5}, {0, 5, 5}}},
};

const BoneInfo& info(Bone b) {
    return boneInfo[std::clamp(boneIndex(b), 0, boneCount - 1)];
}

// Knee bend over one cycle, 0 to 1. It peaks at phase 0.37, just after the thigh swings forward
// through upright, and is 0 for half the cycle.
float lift(float phase) {
    return std::max(0.0f, std::sin(phase + 1.2f));
}

}  // namespace

const char* boneName(Bone b) {
    return info(b).name;
}
bool hasParent(Bone b) {
    return info(b).hasParent;
}
Bone parentOf(Bone b) {
    return info(b).parent;
}
const JointLimit& jointLimit(Bone b) {
    return info(b).limit;
}

void Pose::clampToLimits() {
    for (int i = 0; i < boneCount; ++i) {
        const JointLimit& l = boneInfo[i].limit;
        angles[static_cast<std::size_t>(i)] = glm::clamp(angles[static_cast<std::size_t>(i)], l.min, l.max);
    }
    drop = std::clamp(drop, 0.0f, 0.6f);
}

float Pose::limitExcess() const {
    float worst = 0.0f;
    for (int i = 0; i < boneCount; ++i) {
        const JointLimit& l = boneInfo[i].limit;
        const Vec3& a = angles[static_cast<std::size_t>(i)];
        // Inside the range both differences are zero or negative, so worst stays put; an elbow at
        // -5 against a minimum of 0 gives 5. Comparisons with NaN are false, so max can pass over
        // one, hence the separate test.
        for (int k = 0; k < 3; ++k) worst = std::max({worst, l.min[k] - a[k], a[k] - l.max[k]});
        // A NaN angle is as far out as it gets.
        if (!std::isfinite(a.x + a.y + a.z)) return 1e9f;
    }
    return worst;
}

// Straight interpolation on each Euler axis: 10 blended towards 50 at weight 0.25 becomes 20. The
// drop goes with the pelvis, so a mask without that bit leaves the body's height alone.
void blendInto(Pose& into, const Pose& from, float weight, BoneMask mask) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    if (w <= 0.0f) return;
    for (int i = 0; i < boneCount; ++i)
        if (mask & (1u << static_cast<unsigned>(i)))
            into.angles[static_cast<std::size_t>(i)] +=
                (from.angles[static_cast<std::size_t>(i)] - into.angles[static_cast<std::size_t>(i)]) * w;
    if (mask & boneBit(Bone::Pelvis)) into.drop += (from.drop - into.drop) * w;
}

// Unlike in blendInto the weight is not clamped: above 1 it exaggerates, below 0 it subtracts. The
// sum may leave the joint limits.
void addInto(Pose& into, const Pose& delta, float weight, BoneMask mask) {
    if (weight == 0.0f) return;
    for (int i = 0; i < boneCount; ++i)
        if (mask & (1u << static_cast<unsigned>(i)))
            into.angles[static_cast<std::size_t>(i)] += delta.angles[static_cast<std::size_t>(i)] * weight;
    if (mask & boneBit(Bone::Pelvis)) into.drop += delta.drop * weight;
}

Pose restPose() {
    return Pose{};
}

Pose idlePose(float time) {
    Pose p;
    const float breath = std::sin(time * 1.7f);
    const float shift = std::sin(time * 0.45f);
    p[Bone::Torso] = Vec3(1.5f * breath, 3.0f * shift, 0.0f);
    p[Bone::Head] = Vec3(-1.0f * breath, 10.0f * std::sin(time * 0.3f + 1.0f), 0.0f);
    p[Bone::Pelvis] = Vec3(0.0f, 0.0f, 2.0f * shift);
    // Feet a little apart, one knee soft.
    p[Bone::ThighLeft] = Vec3(4.0f, 0.0f, -5.0f - 2.0f * shift);
    // Both thighs roll by -2 * shift to cancel the pelvis's +2 * shift, so the hips sway while the
    // legs keep their 5 degree spread.
    p[Bone::ThighRight] = Vec3(-2.0f, 0.0f, 5.0f - 2.0f * shift);
    p[Bone::ShinLeft] = Vec3(-6.0f, 0.0f, 0.0f);
    p[Bone::ShinRight] = Vec3(-2.0f, 0.0f, 0.0f);
    p.drop = 0.01f + 0.005f * breath;
    return p;
}

// At phase pi / 2 and full stride the left thigh is 30 degrees forward, the right one 30 back, and
// the left knee bends 8 + 50 * 0.36, about 26 degrees. The arms stay at rest for another layer to
// set.
Pose walkPose(float phase, float stride) {
    Pose p;
    const float s = std::clamp(stride, 0.0f, 1.0f);
    const float swing = std::sin(phase);
    p[Bone::ThighLeft] = Vec3(30.0f * swing * s, 0.0f, -3.0f);
    p[Bone::ThighRight] = Vec3(-30.0f * swing * s, 0.0f, 3.0f);
    p[Bone::ShinLeft] = Vec3(-8.0f - 50.0f * lift(phase) * s, 0.0f, 0.0f);
    p[Bone::ShinRight] = Vec3(-8.0f - 50.0f * lift(phase + 3.14159f) * s, 0.0f, 0.0f);
    // The torso turns against the hips and the head takes up the rest: 6 - 8 + 2 = 0, so down the
    // parent chain the face keeps pointing ahead.
    p[Bone::Pelvis] = Vec3(0.0f, 6.0f * swing * s, 0.0f);
    p[Bone::Torso] = Vec3(-4.0f * s, -8.0f * swing * s, 0.0f);
    p[Bone::Head] = Vec3(2.0f * s, 2.0f * swing * s, 0.0f);
    p.drop = 0.03f * s * (1.0f - std::fabs(std::cos(phase)));
    return p;
}

// Replaces only X angles and the drop, so the walk's hip splay and the counter-turn of hips and
// chest carry over.
Pose runPose(float phase, float stride) {
    Pose p = walkPose(phase, stride);
    const float s = std::clamp(stride, 0.0f, 1.0f);
    const float swing = std::sin(phase);
    p[Bone::ThighLeft].x = 10.0f * s + 45.0f * swing * s;
    p[Bone::ThighRight].x = 10.0f * s - 45.0f * swing * s;
    p[Bone::ShinLeft].x = -15.0f - 95.0f * lift(phase) * s;
    p[Bone::ShinRight].x = -15.0f - 95.0f * lift(phase + 3.14159f) * s;
    p[Bone::Torso].x = -14.0f * s;
    p[Bone::Head].x = 10.0f * s;
    p.drop = 0.06f * s * (1.0f - std::fabs(std::cos(phase)));
    return p;
}

Pose crouchPose() {
    Pose p;
    // One knee up, the other on the ground behind.
    p[Bone::ThighLeft] = Vec3(75.0f, 0.0f, -6.0f);
    p[Bone::ShinLeft] = Vec3(-95.0f, 0.0f, 0.0f);
    p[Bone::ThighRight] = Vec3(20.0f, 0.0f, 6.0f);
    p[Bone::ShinRight] = Vec3(-110.0f, 0.0f, 0.0f);
    p[Bone::Torso] = Vec3(-10.0f, 0.0f, 0.0f);
    p.drop = 0.38f;
    return p;
}

// Leaves torso and head at zero, so blending it over those bones would straighten them;
// poseSoldier masks them out.
Pose carryPose(float phase, float stride) {
    Pose p;
    const float swing = std::sin(phase) * std::clamp(stride, 0.0f, 1.0f);
    // Patrol carry: the right hand on the grip, the muzzle down ahead of the feet; the free
    // arm swings with the stride.
    p[Bone::UpperArmRight] = Vec3(-20.0f - 4.0f * swing, 0.0f, 0.0f);
    p[Bone::ForearmRight] = Vec3(100.0f, 0.0f, 0.0f);
    p[Bone::UpperArmLeft] = Vec3(8.0f + 22.0f * swing, 0.0f, -8.0f);
    p[Bone::ForearmLeft] = Vec3(25.0f + 10.0f * std::max(0.0f, swing), 0.0f, 0.0f);
    return p;
}

Pose aimPose() {
    Pose p;
    // Both arms up at the shoulders, the rifle at eye height: the chest behind them stays
    // open to a shot as it always was (the hit volumes follow the arms).
    p[Bone::Torso] = Vec3(-2.0f, 8.0f, 0.0f);
    p[Bone::Head] = Vec3(-6.0f, -6.0f, 6.0f);
    p[Bone::UpperArmRight] = Vec3(80.0f, 0.0f, -12.0f);
    p[Bone::ForearmRight] = Vec3(12.0f, 0.0f, 0.0f);
    p[Bone::UpperArmLeft] = Vec3(84.0f, 0.0f, 30.0f);
    p[Bone::ForearmLeft] = Vec3(28.0f, -20.0f, 0.0f);
    return p;
}

Pose reloadPose(float t) {
    const float u = std::clamp(t, 0.0f, 1.0f);
    Pose p = carryPose(0.0f, 0.0f);
    // The rifle comes up and in, its magazine well towards the left hand.
    p[Bone::UpperArmRight] = Vec3(-10.0f, 0.0f, 0.0f);
    p[Bone::ForearmRight] = Vec3(90.0f, 0.0f, 0.0f);
    p[Bone::Head] = Vec3(-20.0f, 10.0f, 0.0f);  // eyes on the rifle
    // The left hand: to the magazine, down to a pouch, back up, then the charging handle.
    auto ease = [](float a, float b, float x) {
        float k = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
        return k * k * (3.0f - 2.0f * k);
    };
    // Each pair of eases makes a window. At u = 0.2 atRifle is 1 and atPouch 0, at 0.5 they have
    // swapped, and at 0.8 they are back. atRifle is still 1 at the end, so the caller has to fade
    // the pose out.
    const float atRifle = ease(0.0f, 0.15f, u) - ease(0.3f, 0.45f, u) + ease(0.6f, 0.75f, u);
    const float atPouch = ease(0.3f, 0.45f, u) - ease(0.6f, 0.75f, u);
    const float charge = ease(0.82f, 0.9f, u) - ease(0.93f, 1.0f, u);
    p[Bone::UpperArmLeft] = Vec3(8.0f + 22.0f * atRifle + 2.0f * atPouch + 15.0f * charge, 0.0f,
                                 -8.0f + 48.0f * atRifle + 3.0f * atPouch);
    p[Bone::ForearmLeft] =
        Vec3(25.0f - 15.0f * atRifle + 45.0f * atPouch + 30.0f * charge, -30.0f * atRifle, 0.0f);
    p[Bone::HandLeft] = Vec3(-20.0f * atPouch, 0.0f, 0.0f);
    p[Bone::Torso] = Vec3(-6.0f, -8.0f * atRifle, 0.0f);
    return p;
}

// These are offsets for addInto; used with blendInto they would pull the body towards its rest
// pose.
Pose recoilPose() {
    Pose p;
    p[Bone::Torso] = Vec3(4.0f, 2.0f, 0.0f);
    p[Bone::Head] = Vec3(3.0f, 0.0f, 0.0f);
    p[Bone::UpperArmRight] = Vec3(8.0f, 0.0f, 0.0f);
    p[Bone::UpperArmLeft] = Vec3(8.0f, 0.0f, 0.0f);
    p[Bone::HandRight] = Vec3(10.0f, 0.0f, 0.0f);
    return p;
}

Pose hitPose(float side) {
    const float s = std::clamp(side, -1.0f, 1.0f);
    Pose p;
    p[Bone::Torso] = Vec3(24.0f, 18.0f * s, -10.0f * s);
    p[Bone::Head] = Vec3(20.0f, 25.0f * s, 0.0f);
    p[Bone::UpperArmLeft] = Vec3(-35.0f, 0.0f, -20.0f);
    p[Bone::UpperArmRight] = Vec3(-30.0f, 0.0f, 20.0f);
    p[Bone::Pelvis] = Vec3(-6.0f, 0.0f, 4.0f * s);
    p.drop = 0.05f;
    return p;
}

void Skeleton::apply(const Pose& pose) {
    for (int i = 0; i < boneCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const Vec3& a = pose.angles[k];
        const Vec3 moved = glm::abs(a - written_.angles[k]);
        // The comparison is with the angle last written, not last requested, so slow drift still
        // shows: at 0.2 degrees a call the first step is skipped and the second, now 0.4 away, is
        // written.
        if (writtenOnce_ && std::max({moved.x, moved.y, moved.z}) < stillAngle) continue;
        if (engine::Object* o = bones[k].get()) {
            o->local().rotation = engine::eulerDegrees(a.x, a.y, a.z);
            written_.angles[k] = a;
        }
    }
    if (!writtenOnce_ || std::fabs(pose.drop - written_.drop) > 0.002f)
        if (engine::Object* p = bones[0].get()) {
            p->local().position.y = pelvisHeight - pose.drop;
            written_.drop = pose.drop;
        }
    // Until this is set no bone is skipped, because written_ starts at zero and need not match the
    // rotations the objects came with.
    writtenOnce_ = true;
}

}  // namespace shooter
