/*
 * Collects what callers ask of a body and passes it to the physics world the body has joined.
 * Velocities, forces and impulses gather in pending_, so they can be given before the body is
 * simulated. Once entry_ is set and inWorld, velocities and linear impulses go through
 * applyPending at once, while forces stay in pending_. enabled joins the scene's world; disabled
 * and the destructor leave it.
 */
#include "engine/physics/rigid_body.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

namespace {
// One NaN or infinite component makes the callers below drop the whole request, leaving pending_
// as it was.
bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Velocities need flags because zero is a valid request, such as stopping a body; for the sums,
// zero means nothing is waiting.
bool RigidBody::Pending::any() const {
    return hasVelocity || hasAngularVelocity || force != Vec3(0.0f) || torque != Vec3(0.0f) ||
           impulse != Vec3(0.0f) || angularImpulse != Vec3(0.0f);
}

RigidBody::~RigidBody() {
    if (world_ && entry_) world_->remove(*this);
}

void RigidBody::enabled() {
    PhysicsWorld::of(scene()).add(*this);
}

void RigidBody::disabled() {
    if (world_) world_->remove(*this);
}

// A pending velocity hides the simulated one, so a caller reads back what it set even before the
// body is in the world.
Vec3 RigidBody::velocity() const {
    if (entry_ && entry_->inWorld) {
        Vec3 v = fromBullet(entry_->body->getLinearVelocity());
        return pending_.hasVelocity ? pending_.velocity : v;
    }
    return pending_.hasVelocity ? pending_.velocity : Vec3(0.0f);
}

void RigidBody::setVelocity(const Vec3& v) {
    if (!finite(v)) return;
    pending_.hasVelocity = true;
    pending_.velocity = v;
    if (entry_ && entry_->inWorld) world_->applyPending(*this);
}

Vec3 RigidBody::angularVelocity() const {
    if (pending_.hasAngularVelocity) return pending_.angularVelocity;
    return entry_ && entry_->inWorld ? fromBullet(entry_->body->getAngularVelocity()) : Vec3(0.0f);
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    if (!finite(w)) return;
    pending_.hasAngularVelocity = true;
    pending_.angularVelocity = w;
    if (entry_ && entry_->inWorld) world_->applyPending(*this);
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (!finite(force)) return;
    // The floor keeps the factor positive for a zero or negative mass. With mass 2, an
    // Acceleration of 3 adds a force of 6.
    const float m = mass > 1e-4f ? mass : 1e-4f;
    switch (mode) {
        case ForceMode::Force:
            pending_.force += force;
            break;
        case ForceMode::Acceleration:
            pending_.force += force * m;
            break;
        case ForceMode::Impulse:
            pending_.impulse += force;
            break;
        case ForceMode::VelocityChange:
            pending_.impulse += force * m;
            break;
    }
    // Impulses act at once when the body exists; forces wait for the step they act over.
    if ((mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) && entry_ && entry_->inWorld) {
        // Force and torque are set aside and zeroed so that applyPending sees only velocities and
        // impulses, then put back for the step.
        Vec3 keepForce = pending_.force, keepTorque = pending_.torque;
        pending_.force = pending_.torque = Vec3(0.0f);
        world_->applyPending(*this);
        pending_.force = keepForce;
        pending_.torque = keepTorque;
    }
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!finite(force) || !finite(worldPoint)) return;
    Vec3 arm = worldPoint - (world_ ? world_->centreOfMass(*this) : object().worldPosition());
    // Torque goes first because addTorque only stores: in the impulse modes, the addForce after it
    // hands over both parts together.
    addTorque(glm::cross(arm, force), mode);
    addForce(force, mode);
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!finite(torque)) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            pending_.torque += torque;
            break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            pending_.angularImpulse += torque;
            break;
    }
}

Vec3 RigidBody::worldCentreOfMass() const {
    return world_ ? world_->centreOfMass(*this) : object().worldPosition();
}

bool RigidBody::isSleeping() const {
    return entry_ && entry_->inWorld && !entry_->body->isActive();
}

void RigidBody::wakeUp() {
    if (entry_ && entry_->inWorld) entry_->body->activate(true);
}

void RigidBody::describe(Describer& d) {
    Vec3 v = velocity();
    d.field(ENGINE_NAMED(mass))
        .field(ENGINE_NAMED(isKinematic))
        .field(ENGINE_NAMED(useGravity))
        .field("speed", glm::length(v));
}

}  // namespace engine::physics
