#pragma once
// Bookkeeping shared by the physics sources; never included outside engine/physics.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine::physics {

class Collider;
class RigidBody;
class Joint;
struct BodyEntry;

struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

Pose poseOf(const Object& object);
Pose poseOf(const Mat4& world);
btTransform toBullet(const Vec3& p, const Quat& q);
btVector3 toBullet(const Vec3& v);
Vec3 fromBullet(const btVector3& v);
Quat fromBullet(const btQuaternion& q);

struct ColliderEntry {
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    bool assigned = false;  // placed standalone or in a body since the last change
    // Standalone (static or trigger): its own Bullet object.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> standalone;
    bool inWorld = false;
    Pose pose;
    Mat4 seenMatrix{0.0f};  // the object's world matrix when `pose` was read; never a real one at first
    Vec3 builtScale{1.0f};
    Vec3 shapeOffset{0.0f};  // Collider::shapeOffset at the build
    // Part of a body's compound shape.
    BodyEntry* body = nullptr;
    int childIndex = -1;
};

struct BodyEntry {
    RigidBody* rigidBody = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;
    // The compound refers to these, so they live with the body, not the collider entries.
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<ColliderEntry*> children;
    bool shapeDirty = true;
    bool inWorld = false;
    Vec3 centreOfMass{0.0f};  // in the object's frame; the Bullet body's origin
    Pose written;             // where we last put the object, to tell a teleport from our own write
    // The object's world matrix when the Bullet body last matched it (our write, or our
    // read); an unchanged matrix needs no work. All zeros, never a real one, to force a read.
    Mat4 seenMatrix{0.0f};
    float appliedMass = -1.0f;
    bool appliedKinematic = false;
    // Velocities averaged over the last fraction of a second: what tells a body at rest.
    Vec3 meanVelocity{0.0f}, meanAngularVelocity{0.0f};
    float age = 0.0f;  // seconds in the world
};

struct JointEntry {
    Joint* joint = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    // What the constraint was built against: a change of either rebuilds it.
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;
    Vec3 comA{0.0f}, comB{0.0f};
};

}  // namespace engine::physics
