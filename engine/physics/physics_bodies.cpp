#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_parts.h"
#include "engine/physics/world_transforms.h"

// Bodies: building their Bullet bodies from their colliders, their settings and queued
// forces, the transforms between objects and Bullet both ways, and when a body may sleep.
namespace engine::physics {

namespace {

// Seconds a body stays still before it may sleep. Bullet's own two seconds kept a pile of
// ragdolls fully awake a second longer than it took them to come to rest.
constexpr float stillBeforeSleep = 1.0f;

void applyContinuousCollision(BodyEntry& b) {
    // A small body flung fast (a blast's chunk at 19 m/s, 6 cm thin) passes through the
    // ground between two steps. One that moves further than half its thickness in a step is
    // swept instead: a ball as thick as it is stops it where it first touches, and the ground's
    // contacts take over from there. Slow and large bodies never pay for the sweep.
    btRigidBody& body = *b.body;
    btScalar thickness = 0;
    if (!b.appliedKinematic && !b.children.empty()) {
        btVector3 low, high;
        b.shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 extent = high - low;
        thickness = std::max(std::min({extent.x(), extent.y(), extent.z()}), btScalar(0));
    }
    body.setCcdMotionThreshold(thickness * btScalar(0.5));
    body.setCcdSweptSphereRadius(thickness * btScalar(0.5));
}

}  // namespace

void PhysicsWorld::rebuildBody(BodyEntry& b, WorldTransforms& transforms) {
    b.shapeDirty = false;
    auto& world = parts_->world;
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    std::sort(b.children.begin(), b.children.end(), [](auto* x, auto* y) { return x->id < y->id; });

    const Mat4 bodyMatrix = transforms.of(b.rigidBody->object()).matrix;
    Pose bodyPose = poseOf(bodyMatrix);
    btTransform objectT = toBullet(bodyPose.position, bodyPose.rotation);
    btTransform inverse = objectT.inverse();
    struct Part {
        ColliderEntry* entry;
        std::unique_ptr<btCollisionShape> shape;
        btTransform local;
    };
    std::vector<Part> parts;
    for (auto* child : b.children) {
        Collider& c = *child->collider;
        Pose pose = poseOf(transforms.of(c.object()).matrix);
        auto shape = c.makeShape(pose.scale);
        if (!shape) continue;
        btTransform childT =
            toBullet(pose.position + pose.rotation * (c.center * pose.scale + c.shapeOffset(pose.scale)),
                     pose.rotation);
        parts.push_back({child, std::move(shape), inverse * childT});
    }
    // Bullet turns a body about its origin, so the origin goes to the parts' centre of
    // mass (by volume); otherwise a body whose object sits at its feet would never topple.
    btVector3 centre(0, 0, 0);
    btScalar volume = 0;
    for (auto& part : parts) {
        btVector3 lo, hi;
        part.shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 extent = hi - lo;
        btScalar v = std::max(extent.x() * extent.y() * extent.z(), btScalar(1e-6));
        centre += part.local.getOrigin() * v;
        volume += v;
    }
    if (volume > 0) centre /= volume;
    b.centreOfMass = fromBullet(centre);
    btTransform shift(btQuaternion::getIdentity(), centre);
    btTransform bodyT = objectT * shift;

    // The old shapes go once the body holds the new one: the compound refers to its children.
    std::vector<std::unique_ptr<btCollisionShape>> oldChildShapes = std::move(b.childShapes);
    std::unique_ptr<btCollisionShape> oldShape = std::move(b.shape);
    b.childShapes.clear();
    b.children.clear();
    b.appliedMass = -1.0f;  // inertia follows the new shape
    const btTransform shiftBack = shift.inverse();
    auto centred = [&](const Part& part) {
        const btTransform t = shiftBack * part.local;
        return t.getOrigin().length2() < 1e-10f &&
               t.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-5f;
    };
    if (parts.empty()) {
        b.shape = std::make_unique<btEmptyShape>();
    } else if (parts.size() == 1 && centred(parts.front())) {
        // A single collider centred on the body needs no compound around it; Bullet's
        // compound algorithms cost a lot more per contact (ragdolls are all such bodies).
        parts.front().entry->childIndex = 0;
        b.children.push_back(parts.front().entry);
        b.shape = std::move(parts.front().shape);
    } else {
        // A tree over the children only pays for itself on bodies of many parts.
        auto compound = std::make_unique<btCompoundShape>(parts.size() > 8, static_cast<int>(parts.size()));
        for (auto& part : parts) {
            compound->addChildShape(shiftBack * part.local, part.shape.get());
            part.entry->childIndex = static_cast<int>(b.children.size());
            b.children.push_back(part.entry);
            b.childShapes.push_back(std::move(part.shape));
        }
        b.shape = std::move(compound);
    }
    b.body->setCollisionShape(b.shape.get());
    b.body->setWorldTransform(bodyT);
    b.body->setInterpolationWorldTransform(bodyT);
    b.written = bodyPose;
    b.seenMatrix = bodyMatrix;
    applySettings(b);
    world.addRigidBody(b.body.get());
    b.inWorld = true;
    b.body->activate(true);
}

void PhysicsWorld::applySettings(BodyEntry& b) {
    RigidBody& rb = *b.rigidBody;
    btRigidBody& body = *b.body;
    const bool kinematic = rb.isKinematic;
    const float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    if (mass != b.appliedMass || kinematic != b.appliedKinematic) {
        // Bullet files a body as static, kinematic or dynamic when it joins the world, so a
        // body that starts or stops being kinematic (a ragdoll coming alive) joins again.
        const bool rejoin = b.inWorld && kinematic != b.appliedKinematic && b.appliedMass >= 0.0f;
        if (rejoin) parts_->world.removeRigidBody(&body);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            if (b.children.empty())
                inertia = btVector3(mass, mass, mass);
            else
                b.shape->calculateLocalInertia(mass, inertia);
        }
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.setCollisionFlags(flags);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        body.setActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        if (kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        b.appliedMass = mass;
        b.appliedKinematic = kinematic;
        applyContinuousCollision(b);
        if (rejoin) {
            parts_->world.addRigidBody(&body);
            body.activate(true);
        }
    }
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity && !kinematic ? toBullet(gravity_) : btVector3(0, 0, 0));
    body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
    // Bullet's own test looks at a single step's velocities and never lets a body sleep
    // that trembles in place (a ragdoll's hand caught between a joint limit and the ground);
    // settleBodies() decides with averaged ones instead, so Bullet counts every step as still.
    body.setSleepingThresholds(btScalar(1e18), btScalar(1e18));
    const std::uint32_t k = rb.constraints;
    body.setLinearFactor(btVector3(k & freeze::positionX ? 0 : 1, k & freeze::positionY ? 0 : 1,
                                   k & freeze::positionZ ? 0 : 1));
    body.setAngularFactor(btVector3(k & freeze::rotationX ? 0 : 1, k & freeze::rotationY ? 0 : 1,
                                    k & freeze::rotationZ ? 0 : 1));
    if (!b.children.empty()) {
        // The first collider's surface stands for the whole body.
        body.setFriction(b.children.front()->collider->friction);
        body.setRestitution(b.children.front()->collider->bounciness);
    }
}

void PhysicsWorld::applyPending(RigidBody& rb) {
    BodyEntry* b = rb.entry_;
    if (!b || !rb.pending_.any()) return;
    applySettings(*b);  // an impulse divides by the mass as it is now
    btRigidBody& body = *b->body;
    auto& p = rb.pending_;
    if (!rb.isKinematic) {
        if (p.hasVelocity) body.setLinearVelocity(toBullet(p.velocity));
        if (p.hasAngularVelocity) body.setAngularVelocity(toBullet(p.angularVelocity));
        body.applyCentralImpulse(toBullet(p.impulse));
        body.applyTorqueImpulse(toBullet(p.angularImpulse));
        body.applyCentralForce(toBullet(p.force));
        body.applyTorque(toBullet(p.torque));
        body.activate(true);
    }
    p = RigidBody::Pending{};
}

// --- transforms ---------------------------------------------------------------------

void PhysicsWorld::syncStatic(ColliderEntry& e) {
    if (!e.standalone) return;
    Collider& c = *e.collider;
    const Mat4 world = c.object().worldMatrix();
    if (world == e.seenMatrix) return;
    e.seenMatrix = world;
    Pose pose = poseOf(world);
    if (!near(pose.scale, e.builtScale, 1e-4f)) {
        dropStandalone(e);
        makeStandalone(e);
        return;
    }
    if (pose.position == e.pose.position && pose.rotation == e.pose.rotation) return;
    e.pose = pose;
    e.standalone->setWorldTransform(
        toBullet(pose.position + pose.rotation * (c.center * pose.scale + e.shapeOffset), pose.rotation));
    if (e.inWorld) {
        wakeNeighbours(*e.standalone);
        parts_->world.updateSingleAabb(e.standalone.get());
    }
}

// Bullet wakes nothing when a body leaves or a static collider moves, so whatever slept on
// it would hang in the air.
void PhysicsWorld::wakeNeighbours(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    for (btBroadphaseProxy* other : parts_->pairCache.partnersOf(proxy)) {
        auto* neighbour = static_cast<btCollisionObject*>(other->m_clientObject);
        if (neighbour && neighbour->getUserIndex() == bodyKind && !neighbour->isStaticOrKinematicObject())
            neighbour->activate(true);
    }
}

void PhysicsWorld::syncBodiesIn() {
    WorldTransforms world;
    world.reserve(bodies_.size() * 2);
    for (auto& [id, b] : bodies_) {
        if (!b->inWorld) continue;
        const Mat4& matrix = world.of(b->rigidBody->object()).matrix;
        // Untouched since the body and the object last agreed: most bodies, most steps.
        if (matrix == b->seenMatrix) continue;
        Pose pose = poseOf(matrix);
        btTransform t = toBullet(pose.position, pose.rotation) *
                        btTransform(btQuaternion::getIdentity(), toBullet(b->centreOfMass));
        if (b->rigidBody->isKinematic) {
            b->body->setWorldTransform(t);
            parts_->world.updateSingleAabb(b->body.get());
            b->written = pose;
            b->seenMatrix = matrix;
        } else if (!near(pose.position, b->written.position, 1e-4f) ||
                   !near(pose.rotation, b->written.rotation, 1e-6f)) {
            b->body->setWorldTransform(t);
            b->body->setInterpolationWorldTransform(t);
            b->body->activate(true);
            parts_->world.updateSingleAabb(b->body.get());
            b->written = pose;
            b->seenMatrix = matrix;
        }
    }
}

void PhysicsWorld::writeBodiesOut() {
    // Parents first: placing a parent moves its children, so a body below another one
    // (a ragdoll's forearm under its upper arm) is written after it.
    std::vector<std::pair<int, BodyEntry*>> order;
    order.reserve(bodies_.size());
    for (auto& [id, b] : bodies_) {
        if (!b->inWorld || b->rigidBody->isKinematic) continue;
        // A sleeping body has not moved since it was last written.
        if (!b->body->isActive()) continue;
        int depth = 0;
        for (const Object* o = b->rigidBody->object().parent(); o; o = o->parent()) ++depth;
        order.emplace_back(depth, b.get());
    }
    std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
    WorldTransforms world;
    world.reserve(order.size() * 2);
    for (auto& [depth, b] : order) {
        const btTransform& t = b->body->getWorldTransform();
        Object& o = b->rigidBody->object();
        Quat q = fromBullet(t.getRotation());
        Vec3 p = fromBullet(t.getOrigin()) - q * b->centreOfMass;
        if (!finite(p)) continue;  // a blown-up simulation must not spread NaN into the scene
        // What Object::setWorldPosition and setWorldRotation do, with the parent worked out once.
        if (const Object* parent = o.parent()) {
            const WorldTransforms::Entry& above = world.of(*parent);
            o.local().position = Vec3(glm::inverse(above.matrix) * Vec4(p, 1.0f));
            o.local().rotation = glm::inverse(above.rotation) * q;
        } else {
            o.local().position = p;
            o.local().rotation = q;
        }
        b->written.position = p;
        b->written.rotation = q;
        b->seenMatrix = world.moved(o).matrix;
    }
}

Vec3 PhysicsWorld::centreOfMass(const RigidBody& rb) const {
    const BodyEntry* b = rb.entry_;
    if (!b || !b->inWorld) return rb.object().worldPosition();
    return fromBullet(b->body->getWorldTransform().getOrigin());
}

void PhysicsWorld::settleBodies(float dt) {
    // A quarter of a second of averaging: a tremble cancels out, a roll or a slide does not.
    const float blend = 1.0f - std::exp(-dt / 0.25f);
    for (auto& [id, b] : bodies_) {
        if (b->inWorld) b->age += dt;
        if (!b->inWorld || b->rigidBody->isKinematic) continue;
        btRigidBody& body = *b->body;
        const int state = body.getActivationState();
        if (state == ISLAND_SLEEPING || state == DISABLE_DEACTIVATION) {
            b->meanVelocity = b->meanAngularVelocity = Vec3(0.0f);
            continue;
        }
        const Vec3 v = fromBullet(body.getLinearVelocity());
        const Vec3 w = fromBullet(body.getAngularVelocity());
        b->meanVelocity = glm::mix(b->meanVelocity, v, blend);
        b->meanAngularVelocity = glm::mix(b->meanAngularVelocity, w, blend);
        const float sleepSpeed = std::max(b->rigidBody->sleepSpeed, 0.0f);
        const float sleepAngular = std::max(b->rigidBody->sleepAngularSpeed, 0.0f);
        // A body that is really on its way (a fresh hit) is awake at once, average or not.
        const bool still = glm::length(b->meanVelocity) < sleepSpeed &&
                           glm::length(b->meanAngularVelocity) < sleepAngular &&
                           glm::length(v) < 4.0f * sleepSpeed;
        if (still) {
            if (body.getDeactivationTime() >= stillBeforeSleep && state == ACTIVE_TAG)
                body.setActivationState(WANTS_DEACTIVATION);
            continue;
        }
        body.setDeactivationTime(0);
        if (state == WANTS_DEACTIVATION) body.setActivationState(ACTIVE_TAG);
    }
}

}  // namespace engine::physics
