#pragma once
// Joints hold two rigid bodies together at an anchor (or one body to the world): the
// shoulders, elbows, hips, knees and neck of a ragdoll. A joint sits on the object of one
// body and names the other in `connectedBody`; it takes part while it is enabled and both
// bodies are in the world, and at least one of them is dynamic.
//
// Limits are measured from the rest pose: the two bodies' relative placement when
// captureRestPose() was called, or, if it never was, when the joint first joined the world.
// Ragdoll templates capture it while they are built, so a ragdoll posed like a character
// afterwards still bends only as far as its template allows.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"

class btRigidBody;
class btTypedConstraint;
class btTransform;

namespace engine::physics {

class PhysicsWorld;
class RigidBody;
struct JointEntry;

class Joint : public Component {
public:
    // Empty: held to the world at the anchor. A joint whose connected body is destroyed
    // lets go; it does not start holding to the world.
    Ref<RigidBody> connectedBody;
    Vec3 anchor{0.0f};                     // in this object's local space (scaled with it)
    Vec3 axis{1.0f, 0.0f, 0.0f};           // local: the hinge axis, or the twist axis of a cone-twist joint
    Vec3 secondaryAxis{0.0f, 1.0f, 0.0f};  // local: fixes the frame's roll (the swing-2 axis)
    bool enableCollision = false;          // whether the two bodies still collide with each other

    ~Joint() override;

    // Takes the current relative placement of the two bodies as the rest pose.
    void captureRestPose();
    bool hasRestPose() const { return restB_.has_value(); }
    // Whether the joint is in the world and holding its bodies now.
    bool isActive() const;

    void enabled() override;
    void disabled() override;
    void describe(Describer& d) override;

    // The Bullet constraint for two bodies (b null: the world) and the joint frames in their
    // body spaces. Called by the physics world.
    virtual std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody* b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) const = 0;
    // Which local axis of the joint frame `axis` becomes (Bullet's hinges turn about Z,
    // cone-twists twist about X).
    virtual int frameAxis() const = 0;

private:
    friend class PhysicsWorld;
    struct Frame {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    Frame frameInOwn() const;  // the joint frame in this object's unscaled local space
    PhysicsWorld* world_ = nullptr;
    JointEntry* entry_ = nullptr;
    std::optional<Frame> restB_;  // the joint frame in the connected object's (or the world's) space
    bool restOnBody_ = false;     // captured against a body: once that body is gone, so is the joint
};

// Turns about one axis, between two angles (degrees, measured from the rest pose).
class HingeJoint : public Joint {
public:
    bool useLimits = true;
    float lowerLimit = -45.0f;
    float upperLimit = 45.0f;

    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody* b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) const override;
    int frameAxis() const override { return 2; }
};

// A ball joint whose swing away from the twist axis lies in an elliptic cone (half-angles
// in degrees about the secondary axis and the third axis) and whose twist about the axis
// is limited to +- twistLimit.
class ConeTwistJoint : public Joint {
public:
    float swingLimit1 = 45.0f;  // about the third axis (axis x secondaryAxis)
    float swingLimit2 = 45.0f;  // about secondaryAxis
    float twistLimit = 20.0f;

    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody* b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) const override;
    int frameAxis() const override { return 0; }
};

}  // namespace engine::physics
