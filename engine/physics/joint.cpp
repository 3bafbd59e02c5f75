/*
 * Turns a joint's anchor and axes into the frames a Bullet constraint is built from, and enters or
 * leaves the physics world as the joint is enabled, disabled or destroyed. The frame on the
 * joint's own side is worked out afresh from the current fields, while captureRestPose() freezes
 * the other side in restB_. The angle between the two is what the limits act on, so moving a body
 * after the capture uses up part of its range. Each joint kind adds its constraint type and limits
 * in makeConstraint().
 */
#include "engine/physics/joint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine::physics {

namespace {

// A zero, tiny, infinite or NaN vector gives the fallback, so the division can't spread NaN into
// the frame.
Vec3 unitOr(const Vec3& v, const Vec3& fallback) {
    float len = glm::length(v);
    return std::isfinite(len) && len > 1e-6f ? v / len : fallback;
}

// A basis whose column `primary` is `axis` and whose next column lies as near `secondary`
// as it can while staying square to it.
glm::mat3 basisFor(const Vec3& axisIn, const Vec3& secondaryIn, int primary) {
    Vec3 a = unitOr(axisIn, Vec3(1.0f, 0.0f, 0.0f));
    Vec3 s = secondaryIn - a * glm::dot(secondaryIn, a);
    if (glm::length(s) < 1e-4f) {
        // The secondary axis is parallel to the main one or zero, so a world axis well away from
        // `a` replaces it: with both set to (0, 1, 0), `s` becomes (1, 0, 0).
        Vec3 other = std::fabs(a.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
        s = other - a * glm::dot(other, a);
    }
    s = glm::normalize(s);
    Vec3 t = glm::cross(a, s);
    glm::mat3 m;
    if (primary == 0) {
        m = glm::mat3(a, s, t);  // x = axis, y = secondary, z = third
    } else {
        // A cyclic shift of (a, s, t) stays right-handed, which quat_cast needs; swapping just two
        // columns would make a mirror image.
        m = glm::mat3(s, t, a);  // z = axis, x = secondary, y = third
    }
    return m;
}

}  // namespace

Joint::~Joint() {
    // JointEntry holds a plain pointer to the joint, which must not outlive it.
    if (world_ && entry_) world_->remove(*this);
}

void Joint::enabled() {
    PhysicsWorld::of(scene()).add(*this);
}

void Joint::disabled() {
    if (world_) world_->remove(*this);
}

bool Joint::isActive() const {
    return world_ && world_->jointActive(*this);
}

Joint::Frame Joint::frameInOwn() const {
    Pose own = poseOf(object());
    Frame f;
    // Poses carry no scale into Bullet, so it goes into the anchor here: (0, 1, 0) on an object
    // scaled by 2 becomes (0, 2, 0).
    f.position = anchor * own.scale;
    f.rotation = glm::normalize(glm::quat_cast(basisFor(axis, secondaryAxis, frameAxis())));
    return f;
}

void Joint::captureRestPose() {
    Pose own = poseOf(object());
    Frame local = frameInOwn();
    Vec3 worldPos = own.position + own.rotation * local.position;
    Quat worldRot = own.rotation * local.rotation;
    Frame rest;
    if (RigidBody* other = connectedBody.get()) {
        Pose o = poseOf(other->object());
        Quat inv = glm::inverse(o.rotation);
        // The other object's scale is left out, matching the unscaled space of frameInOwn().
        rest.position = inv * (worldPos - o.position);
        rest.rotation = glm::normalize(inv * worldRot);
        restOnBody_ = true;
    } else {
        restOnBody_ = false;
        rest.position = worldPos;
        rest.rotation = glm::normalize(worldRot);
    }
    restB_ = rest;
}

void Joint::describe(Describer& d) {
    d.field(ENGINE_NAMED(connectedBody)).field("active", isActive());
}

std::unique_ptr<btTypedConstraint> HingeJoint::makeConstraint(btRigidBody& a, btRigidBody* b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) const {
    // Bullet's shared fixed body sits at the origin, so with no second body frameB is in world
    // coordinates.
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    auto hinge = std::make_unique<btHingeConstraint>(a, other, frameA, frameB);
    if (useLimits) {
        // Bullet takes a lower limit above the upper one as no limit at all, so limits entered as
        // 30 and -10 are put in order.
        float lo = glm::radians(std::min(lowerLimit, upperLimit));
        float hi = glm::radians(std::max(lowerLimit, upperLimit));
        // A soft, well damped stop: a ragdoll's elbow comes to rest instead of ringing.
        hinge->setLimit(lo, hi, 0.9f, 0.3f, 1.0f);
    }
    return hinge;
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::makeConstraint(btRigidBody& a, btRigidBody* b,
                                                                  const btTransform& frameA,
                                                                  const btTransform& frameB) const {
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    auto cone = std::make_unique<btConeTwistConstraint>(a, other, frameA, frameB);
    // Keeps each half-angle positive and short of a half turn: 0 becomes 0.5 degrees and 200
    // becomes 175.
    auto clampRad = [](float deg) { return glm::radians(std::clamp(deg, 0.5f, 175.0f)); };
    cone->setLimit(clampRad(swingLimit1), clampRad(swingLimit2), clampRad(twistLimit), 0.9f, 0.3f, 1.0f);
    cone->setDamping(0.05f);
    return cone;
}

}  // namespace engine::physics
