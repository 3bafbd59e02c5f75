#pragma once
#include <cstdint>
#include <memory>

#include "engine/base/math.h"
#include "engine/core/component.h"

class btCollisionShape;

namespace engine::physics {

class PhysicsWorld;
class RigidBody;
struct ColliderEntry;

// A collision shape on its object. Solid colliders block rays, sweeps and bodies; a
// trigger only reports overlaps (triggerEnter/triggerExit on the components of both
// objects). A collider takes part while its component is enabled and its object active.
//
// A collider whose object or an ancestor carries a RigidBody moves with that body; any
// other collider is static and follows its object's transform (animated limbs, doors).
// Triggers always stand alone, following their object, so a moving trigger needs no body.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0.0f};  // offset of the shape from the object's origin, in local units
    float friction = 0.6f;
    float bounciness = 0.0f;

    ~Collider() override;

    // The body this collider moves with, if any.
    RigidBody* attachedRigidBody() const;
    // Call after changing the shape, size, centre, trigger flag or the object's scale at
    // run time; they are read when the collider joins the world.
    void refresh();

    void enabled() override;
    void disabled() override;
    void describe(Describer& d) override;

    // The Bullet shape in the object's local frame, scaled by the object's world scale and
    // not yet offset by `center`. Called by the physics world.
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;
    // Where that shape's own origin sits in the object's rotated frame, in world units,
    // besides `center`; for shapes that Bullet centres on something other than their origin.
    virtual Vec3 shapeOffset(const Vec3& /*scale*/) const { return Vec3(0.0f); }

    std::uint64_t physicsId() const { return id_; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    ColliderEntry* entry_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace engine::physics
