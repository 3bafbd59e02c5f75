/*
 * Adds the collider to its scene's physics world when enabled and removes it when disabled or
 * destroyed; the other methods do nothing harmful before it has joined.
 */
#include "engine/physics/collider.h"

#include "engine/core/object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine::physics {

Collider::~Collider() {
    // The derived shape class is already destroyed here, so removal must not call makeShape.
    if (world_ && entry_) world_->remove(*this);
}

void Collider::enabled() {
    PhysicsWorld::of(scene()).add(*this);
}

void Collider::disabled() {
    if (world_) world_->remove(*this);
}

void Collider::refresh() {
    if (world_) world_->refresh(*this);
}

RigidBody* Collider::attachedRigidBody() const {
    if (!entry_ || isTrigger) return nullptr;
    return entry_->body ? entry_->body->rigidBody : nullptr;
}

void Collider::describe(Describer& d) {
    d.field(ENGINE_NAMED(isTrigger)).field("inWorld", entry_ != nullptr);
}

}  // namespace engine::physics
