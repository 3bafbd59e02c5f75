#include <btBulletDynamicsCommon.h>

#include "engine/physics/joint.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_parts.h"

// Joints: their Bullet constraints, built once both bodies are in the world and rebuilt when
// either body changes under them.
namespace engine::physics {

namespace {

constexpr int jointSolverIterations = 12;

}  // namespace

bool PhysicsWorld::jointActive(const Joint& j) const {
    return j.entry_ && j.entry_->constraint;
}

std::size_t PhysicsWorld::activeJointCount() const {
    std::size_t n = 0;
    for (auto& [id, j] : joints_) n += j->constraint ? 1 : 0;
    return n;
}

void PhysicsWorld::dropJoint(JointEntry& j) {
    if (!j.constraint) return;
    parts_->world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    if (j.a && j.a->inWorld) j.a->body->activate(true);
    if (j.b && j.b->inWorld) j.b->body->activate(true);
    j.a = j.b = nullptr;
}

void PhysicsWorld::buildJoint(JointEntry& j) {
    Joint& joint = *j.joint;
    RigidBody* own = joint.object().getComponent<RigidBody>();
    RigidBody* other = joint.connectedBody.get();
    BodyEntry* a = own ? own->entry_ : nullptr;
    BodyEntry* b = other ? other->entry_ : nullptr;
    if (!a || !a->inWorld || (other && (!b || !b->inWorld)) || a == b) return;
    if (!other && joint.restB_ && joint.restOnBody_) return;
    // Two bodies that cannot move give the solver nothing to do but divide by zero mass.
    if (own->isKinematic && (!other || other->isKinematic)) return;
    if (!joint.restB_) joint.captureRestPose();

    Joint::Frame fa = joint.frameInOwn();
    btTransform frameA = btTransform(btQuaternion::getIdentity(), toBullet(-a->centreOfMass)) *
                         toBullet(fa.position, fa.rotation);
    const Joint::Frame& rest = *joint.restB_;
    btTransform frameB = toBullet(rest.position, rest.rotation);
    if (b) frameB = btTransform(btQuaternion::getIdentity(), toBullet(-b->centreOfMass)) * frameB;
    j.constraint = joint.makeConstraint(*a->body, b ? b->body.get() : nullptr, frameA, frameB);
    if (!j.constraint) return;
    // Chains of light and heavy bodies (a hand on a forearm on a torso) need more solver
    // passes than contacts do, or they never come to rest; only joints get them.
    j.constraint->setOverrideNumSolverIterations(jointSolverIterations);
    parts_->world.addConstraint(j.constraint.get(), !joint.enableCollision);
    j.a = a;
    j.b = b;
    j.comA = a->centreOfMass;
    j.comB = b ? b->centreOfMass : Vec3(0.0f);
    a->body->activate(true);
    if (b) b->body->activate(true);
}

void PhysicsWorld::updateJoints() {
    for (auto& [id, j] : joints_) {
        Joint& joint = *j->joint;
        if (j->constraint) {
            // A built joint's own body is the one it was built on: leaving the world drops
            // the joint, so there is no need to look it up again at every step.
            RigidBody* own = j->a ? j->a->rigidBody : nullptr;
            RigidBody* other = joint.connectedBody.get();
            BodyEntry* a = own ? own->entry_ : nullptr;
            BodyEntry* b = other ? other->entry_ : nullptr;
            bool still = a == j->a && b == j->b && a && a->inWorld && (!b || b->inWorld) &&
                         !(own->isKinematic && (!other || other->isKinematic)) &&
                         near(a->centreOfMass, j->comA, 1e-5f) &&
                         (!b || near(b->centreOfMass, j->comB, 1e-5f));
            if (still) continue;
            dropJoint(*j);
        }
        buildJoint(*j);
    }
}

}  // namespace engine::physics
