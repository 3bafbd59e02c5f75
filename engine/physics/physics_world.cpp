#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_parts.h"
#include "engine/physics/world_transforms.h"

// The world's lifetime, registration of colliders, bodies and joints, the placing of each
// collider standalone or in a body, and the step that runs the other phases in order.
namespace engine::physics {

btTransform toBullet(const Vec3& p, const Quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}
btVector3 toBullet(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vec3 fromBullet(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
Quat fromBullet(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

Pose poseOf(const Object& object) {
    return poseOf(object.worldMatrix());
}

Pose poseOf(const Mat4& m) {
    Pose pose;
    pose.position = Vec3(m[3]);
    Vec3 axes[3] = {Vec3(m[0]), Vec3(m[1]), Vec3(m[2])};
    for (int i = 0; i < 3; ++i) {
        float len = glm::length(axes[i]);
        pose.scale[i] = len;
        axes[i] = len > 1e-8f ? axes[i] / len : Vec3(0.0f);
    }
    pose.rotation = glm::normalize(glm::quat_cast(glm::mat3(axes[0], axes[1], axes[2])));
    return pose;
}

bool BurstDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    if (a->getUserIndex() != bodyKind || b->getUserIndex() != bodyKind) return true;
    const auto* x = static_cast<const BodyEntry*>(a->getUserPointer());
    const auto* y = static_cast<const BodyEntry*>(b->getUserPointer());
    const RigidBody& p = *x->rigidBody;
    const RigidBody& q = *y->rigidBody;
    const bool fresh = x->age < p.burstGraceTime || y->age < q.burstGraceTime;
    return p.burstGroup == 0 || p.burstGroup != q.burstGroup || !fresh;
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), parts_(std::make_unique<WorldParts>()) {
    parts_->world.setGravity(toBullet(gravity_));
    // Sleeping bodies keep their bounds; whatever moves one by hand (syncStatic,
    // syncBodiesIn) updates its bounds there.
    parts_->world.setForceUpdateAllAabbs(false);
    // Soldiers' limbs are static colliders moved every frame; found one by one, each move
    // walked both trees for partners it mostly may not pair with (other limbs, the ground).
    // Found together at the step instead, where the contacts are made, they are the same
    // pairs (in another order, so loose bodies settle a hair differently) for about a
    // sixteenth less of a crowded frame.
    parts_->broadphase.m_deferedcollide = true;
}

PhysicsWorld::~PhysicsWorld() {
    auto& world = parts_->world;
    for (auto& [id, j] : joints_) {
        dropJoint(*j);
        j->joint->world_ = nullptr;
        j->joint->entry_ = nullptr;
    }
    joints_.clear();
    for (auto& [id, b] : bodies_) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->rigidBody->world_ = nullptr;
        b->rigidBody->entry_ = nullptr;
    }
    for (auto& [id, e] : colliders_) {
        if (e->standalone && e->inWorld) world.removeCollisionObject(e->standalone.get());
        e->collider->world_ = nullptr;
        e->collider->entry_ = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
}

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = finite(g) ? g : Vec3(0.0f);
    parts_->world.setGravity(toBullet(gravity_));
}

// --- registration -------------------------------------------------------------------

void PhysicsWorld::add(Collider& c) {
    if (c.entry_) return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &c;
    entry->id = c.id_ ? c.id_ : nextId_++;
    c.id_ = entry->id;
    c.world_ = this;
    c.entry_ = entry.get();
    colliders_[entry->id] = std::move(entry);
    assignmentDirty_ = true;
}

void PhysicsWorld::remove(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    const std::uint64_t id = e->id;
    detach(*e);
    c.entry_ = nullptr;
    colliders_.erase(id);
    assignmentDirty_ = true;

    // Its overlaps end now, while its object still exists to be named in the exit; only
    // the other side hears it (this side is going away or switching off).
    std::vector<ObjectRef> others;
    for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
        if (it->first.first == id || it->first.second == id) {
            others.push_back(it->first.first == id ? it->second.objectB : it->second.objectA);
            it = triggerPairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& other : others)
        if (Object* o = other.get(); o && o != &c.object()) deliver(o, c.object(), false);
}

void PhysicsWorld::refresh(Collider& c) {
    if (!c.entry_) return;
    ColliderEntry& e = *c.entry_;
    detach(e);  // the next reassignment rebuilds it from the current fields
    assignmentDirty_ = true;
}

void PhysicsWorld::add(RigidBody& b) {
    if (b.entry_) return;
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidBody = &b;
    entry->id = b.id_ ? b.id_ : nextId_++;
    b.id_ = entry->id;
    b.world_ = this;
    b.entry_ = entry.get();
    entry->shape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, entry->shape.get());
    entry->body = std::make_unique<btRigidBody>(info);
    entry->body->setUserIndex(bodyKind);
    entry->body->setUserPointer(entry.get());
    // Placed when it is built at the next step or query (rebuildBody): a body switched off
    // again before then (a lost part of a fresh copy) never pays for its pose.
    entry->shapeDirty = true;
    bodies_[entry->id] = std::move(entry);
    assignmentDirty_ = true;
}

void PhysicsWorld::remove(RigidBody& b) {
    BodyEntry* e = b.entry_;
    if (!e) return;
    // A constraint must leave the world before the Bullet body it holds is freed.
    for (auto& [id, j] : joints_)
        if (j->a == e || j->b == e) dropJoint(*j);
    if (e->inWorld) {
        wakeNeighbours(*e->body);
        parts_->world.removeRigidBody(e->body.get());
    }
    for (auto* child : e->children) {
        child->body = nullptr;
        child->assigned = false;
    }
    b.entry_ = nullptr;
    bodies_.erase(e->id);
    assignmentDirty_ = true;
}

void PhysicsWorld::add(Joint& j) {
    if (j.entry_) return;
    auto entry = std::make_unique<JointEntry>();
    entry->joint = &j;
    entry->id = nextId_++;
    j.world_ = this;
    j.entry_ = entry.get();
    joints_[entry->id] = std::move(entry);
}

void PhysicsWorld::remove(Joint& j) {
    JointEntry* e = j.entry_;
    if (!e) return;
    dropJoint(*e);
    j.entry_ = nullptr;
    joints_.erase(e->id);
}

BodyEntry* PhysicsWorld::entryOf(const RigidBody& b) {
    return b.entry_;
}

void PhysicsWorld::detach(ColliderEntry& e) {
    if (e.body) {
        auto& kids = e.body->children;
        kids.erase(std::remove(kids.begin(), kids.end(), &e), kids.end());
        e.body->shapeDirty = true;
        e.body = nullptr;
    }
    dropStandalone(e);
    e.assigned = false;
}

void PhysicsWorld::dropStandalone(ColliderEntry& e) {
    if (!e.standalone) return;
    if (e.inWorld) {
        wakeNeighbours(*e.standalone);
        parts_->world.removeCollisionObject(e.standalone.get());
    }
    e.inWorld = false;
    e.standalone.reset();
    e.shape.reset();
}

void PhysicsWorld::makeStandalone(ColliderEntry& e) {
    Collider& c = *e.collider;
    Pose pose = poseOf(c.object());
    e.shape = c.makeShape(pose.scale);
    if (!e.shape) return;  // an invalid shape stays out of the world; the collider logged why
    e.builtScale = pose.scale;
    e.shapeOffset = c.shapeOffset(pose.scale);
    e.standalone = std::make_unique<btCollisionObject>();
    e.standalone->setCollisionShape(e.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.standalone->setCollisionFlags(flags);
    e.standalone->setFriction(c.friction);
    e.standalone->setRestitution(c.bounciness);
    e.standalone->setUserIndex(standaloneKind);
    e.standalone->setUserPointer(&e);
    // Bullet skips a pair when neither side is awake, and files its own static bodies as
    // asleep; a plain collision object starts awake, so without this every body resting on
    // the ground would still be tested against it at every step.
    e.standalone->setActivationState(ISLAND_SLEEPING);
    e.pose = pose;
    e.standalone->setWorldTransform(
        toBullet(pose.position + pose.rotation * (c.center * pose.scale + e.shapeOffset), pose.rotation));
    parts_->world.addCollisionObject(e.standalone.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    e.inWorld = true;
}

namespace {
BodyEntry* bodyFor(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && !rb->isDestroyed())
                if (auto* e = PhysicsWorld::entryOf(*rb)) return e;
    return nullptr;
}
}  // namespace

void PhysicsWorld::reassign() {
    if (!assignmentDirty_) return;
    assignmentDirty_ = false;
    for (auto& [id, e] : colliders_) {
        BodyEntry* want = e->collider->isTrigger ? nullptr : bodyFor(e->collider->object());
        if (e->assigned && want == e->body) continue;
        detach(*e);
        e->assigned = true;
        if (want) {
            e->body = want;
            want->children.push_back(e.get());
            want->shapeDirty = true;
        } else {
            makeStandalone(*e);
        }
    }
    // Nothing moves while bodies are rebuilt, so they share their parents' transforms.
    WorldTransforms world;
    for (auto& [id, b] : bodies_)
        if (b->shapeDirty) rebuildBody(*b, world);
}

void PhysicsWorld::syncTransforms() {
    reassign();
    for (auto& [id, e] : colliders_) syncStatic(*e);
    syncBodiesIn();
    syncedFrame_ = scene_.engine().clock().frameCount();
}

void PhysicsWorld::ensureSynced() {
    reassign();
    if (syncedFrame_ != scene_.engine().clock().frameCount()) syncTransforms();
}

// --- stepping -----------------------------------------------------------------------

void PhysicsWorld::fixedStep(Scene&, float dt) {
    syncTransforms();
    for (auto& [id, b] : bodies_) {
        if (!b->inWorld) continue;
        applySettings(*b);
        applyPending(*b->rigidBody);
    }
    updateJoints();
    parts_->world.stepSimulation(dt, 0);
    ++steps_;
    settleBodies(dt);
    writeBodiesOut();
    updateTriggers();
}

}  // namespace engine::physics
