#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/pair_cache.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/triangle_contacts.h"
#include "engine/physics/world_transforms.h"

namespace engine::physics {

namespace {

constexpr int standaloneKind = 1;
constexpr int jointSolverIterations = 12;
// Seconds a body stays still before it may sleep. Bullet's own two seconds kept a pile of
// ragdolls fully awake a second longer than it took them to come to rest.
constexpr float stillBeforeSleep = 1.0f;
constexpr int bodyKind = 2;

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool near(const Vec3& a, const Vec3& b, float eps) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(eps)));
}
bool near(const Quat& a, const Quat& b, float eps) {
    return std::fabs(glm::dot(a, b)) > 1.0f - eps;
}

bool isUnder(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// A ray that also filters the children of compound bodies, which Bullet hands over as one
// collision object with the child's index.
struct RayCollector : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& world;
    const QueryFilter& filter;
    bool all;
    btVector3 from, to;
    struct Found {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<Found> found;

    RayCollector(const PhysicsWorld& w, const QueryFilter& f, bool collectAll, const btVector3& a,
                 const btVector3& b)
        : world(w), filter(f), all(collectAll), from(a), to(b) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == standaloneKind)
            return world.accepts(world.colliderOf(object, -1), filter);
        return object->getUserIndex() == bodyKind;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.colliderOf(r.m_collisionObject, child);
        if (!c || !world.accepts(c, filter)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            found.push_back({c, static_cast<float>(r.m_hitFraction), n});
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        found.assign(1, {c, static_cast<float>(r.m_hitFraction), n});
        return r.m_hitFraction;
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld& world;
    const QueryFilter& filter;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0}, point{0, 0, 0};

    btVector3 direction;
    SweepCollector(const PhysicsWorld& w, const QueryFilter& f, const btVector3& dir)
        : world(w), filter(f), direction(dir) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == standaloneKind)
            return world.accepts(world.colliderOf(object, -1), filter);
        return object->getUserIndex() == bodyKind;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.colliderOf(r.m_hitCollisionObject, child);
        if (!c || !world.accepts(c, filter)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the shape is already touching and moving away from does not stop it;
        // otherwise a capsule resting on the ground could never be swept upwards.
        if (n.dot(direction) >= 0.0f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        normal = n;
        point = r.m_hitPointLocal;  // world space for convex sweeps
        return r.m_hitFraction;
    }
};

struct ContactCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    struct Found {
        const btCollisionObject* object;
        int child;
    };
    std::vector<Found> found;

    explicit ContactCollector(const btCollisionObject* s) : self(s) {}

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;
        if (w0->getCollisionObject() == self)
            found.push_back({w1->getCollisionObject(), index1});
        else
            found.push_back({w0->getCollisionObject(), index0});
        return 0;
    }
};

}  // namespace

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

// Leaves out the pairs of fresh bodies of one burst (see RigidBody::burstGroup). Bullet asks
// for every pair on every step, so the pieces meet normally once their grace is over.
class BurstDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        if (a->getUserIndex() != bodyKind || b->getUserIndex() != bodyKind) return true;
        const auto* x = static_cast<const BodyEntry*>(a->getUserPointer());
        const auto* y = static_cast<const BodyEntry*>(b->getUserPointer());
        const RigidBody& p = *x->rigidBody;
        const RigidBody& q = *y->rigidBody;
        const bool fresh = x->age < p.burstGraceTime || y->age < q.burstGraceTime;
        return p.burstGroup == 0 || p.burstGroup != q.burstGroup || !fresh;
    }
};

struct WorldParts {
    btDefaultCollisionConfiguration configuration;
    BurstDispatcher dispatcher{&configuration};
    TriangleContacts triangleContacts{dispatcher, configuration};
    PartnerPairCache pairCache;  // before the broadphase, which uses it until it goes
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

Object* RaycastHit::object() const {
    return collider ? &collider->object() : nullptr;
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), parts_(std::make_unique<WorldParts>()) {
    parts_->world.setGravity(toBullet(gravity_));
    // Sleeping bodies keep their bounds; whatever moves one by hand (syncStatic,
    // syncBodiesIn) updates its bounds there.
    parts_->world.setForceUpdateAllAabbs(false);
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

void PhysicsWorld::deliver(Object* target, Object& other, bool enter) {
    if (!target || target->isDestroyed() || !target->activeInHierarchy()) return;
    auto components = target->components();  // a hook may add components
    for (auto& c : components) {
        if (!c->isActiveAndEnabled()) continue;
        if (enter)
            Scene::guard(*c, "triggerEnter", [&] { c->triggerEnter(other); });
        else
            Scene::guard(*c, "triggerExit", [&] { c->triggerExit(other); });
    }
}

void PhysicsWorld::updateTriggers() {
    std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> now;
    for (auto& [id, e] : colliders_) {
        if (!e->collider->isTrigger || !e->standalone || !e->inWorld) continue;
        ContactCollector collector(e->standalone.get());
        parts_->world.contactTest(e->standalone.get(), collector);
        for (auto& f : collector.found) {
            Collider* other = colliderOf(f.object, f.child);
            if (!other || other == e->collider || &other->object() == &e->collider->object()) continue;
            std::uint64_t a = std::min(e->id, other->id_), b = std::max(e->id, other->id_);
            if (now.count({a, b})) continue;
            Collider* ca = a == e->id ? e->collider : other;
            Collider* cb = a == e->id ? other : e->collider;
            now[{a, b}] = TriggerPair{a,
                                      b,
                                      Ref<Collider>(ca),
                                      Ref<Collider>(cb),
                                      ObjectRef(&ca->object()),
                                      ObjectRef(&cb->object())};
        }
    }
    std::vector<TriggerPair> entered, exited;
    for (auto& [key, pair] : now)
        if (!triggerPairs_.count(key)) entered.push_back(pair);
    for (auto& [key, pair] : triggerPairs_)
        if (!now.count(key)) exited.push_back(pair);
    triggerPairs_ = std::move(now);

    auto bodyObject = [](const Ref<Collider>& c) -> Object* {
        RigidBody* rb = c ? c->attachedRigidBody() : nullptr;
        return rb && &rb->object() != &c->object() ? &rb->object() : nullptr;
    };
    for (auto& p : exited) {
        Object* a = p.objectA.get();
        Object* b = p.objectB.get();
        if (a && b) {
            deliver(a, *b, false);
            deliver(b, *a, false);
        }
    }
    for (auto& p : entered) {
        Object* a = p.objectA.get();
        Object* b = p.objectB.get();
        if (!a || !b) continue;
        deliver(a, *b, true);
        deliver(b, *a, true);
        if (Object* body = bodyObject(p.colliderA)) deliver(body, *b, true);
        if (Object* body = bodyObject(p.colliderB)) deliver(body, *a, true);
    }
}

// --- queries ------------------------------------------------------------------------

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == standaloneKind)
        return static_cast<ColliderEntry*>(object->getUserPointer())->collider;
    if (object->getUserIndex() == bodyKind) {
        auto* b = static_cast<BodyEntry*>(object->getUserPointer());
        if (b->children.size() == 1) return b->children.front()->collider;
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
            return b->children[static_cast<std::size_t>(childIndex)]->collider;
    }
    return nullptr;
}

bool PhysicsWorld::accepts(const Collider* c, const QueryFilter& filter) const {
    if (!c) return false;
    if (c->isTrigger && filter.triggers == TriggerQuery::Ignore) return false;
    if (!(filter.layers & layerBit(c->object().layer()))) return false;
    if (filter.ignore && isUnder(&c->object(), filter.ignore)) return false;
    return true;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) {
    auto hits = std::vector<RaycastHit>{};
    if (!finite(origin) || !finite(direction) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance))
        return false;
    float len = glm::length(direction);
    if (len < 1e-8f) return false;
    ensureSynced();
    Vec3 dir = direction / len;
    btVector3 from = toBullet(origin), to = toBullet(origin + dir * maxDistance);
    RayCollector collector(*this, filter, false, from, to);
    parts_->world.rayTest(from, to, collector);
    if (collector.found.empty()) return false;
    auto& f = collector.found.front();
    hit.collider = f.collider;
    hit.rigidBody = f.collider->attachedRigidBody();
    hit.distance = f.fraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(fromBullet(f.normal));
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 const QueryFilter& filter) {
    std::vector<RaycastHit> out;
    if (!finite(origin) || !finite(direction) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance))
        return out;
    float len = glm::length(direction);
    if (len < 1e-8f) return out;
    ensureSynced();
    Vec3 dir = direction / len;
    btVector3 from = toBullet(origin), to = toBullet(origin + dir * maxDistance);
    RayCollector collector(*this, filter, true, from, to);
    parts_->world.rayTest(from, to, collector);
    for (auto& f : collector.found) {
        RaycastHit h;
        h.collider = f.collider;
        h.rigidBody = f.collider->attachedRigidBody();
        h.distance = f.fraction * maxDistance;
        h.point = origin + dir * h.distance;
        h.normal = glm::normalize(fromBullet(f.normal));
        out.push_back(h);
    }
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->physicsId() < b.collider->physicsId();
    });
    return out;
}

namespace {
bool sweep(btDiscreteDynamicsWorld& world, const PhysicsWorld& access, const btConvexShape& shape,
           const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
           const QueryFilter& filter) {
    if (!finite(origin) || !finite(direction) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance))
        return false;
    float len = glm::length(direction);
    if (len < 1e-8f) return false;
    Vec3 dir = direction / len;
    btTransform from(btQuaternion::getIdentity(), toBullet(origin));
    btTransform to(btQuaternion::getIdentity(), toBullet(origin + dir * maxDistance));
    SweepCollector collector(access, filter, toBullet(dir));
    world.convexSweepTest(&shape, from, to, collector, 0.0f);
    if (!collector.collider) return false;
    hit.collider = collector.collider;
    hit.rigidBody = collector.collider->attachedRigidBody();
    hit.distance = static_cast<float>(collector.m_closestHitFraction) * maxDistance;
    hit.point = fromBullet(collector.point);
    Vec3 n = fromBullet(collector.normal);
    hit.normal = glm::length(n) > 1e-8f ? glm::normalize(n) : Vec3(0.0f, 1.0f, 0.0f);
    return true;
}
}  // namespace

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              RaycastHit& hit, const QueryFilter& filter) {
    if (!(radius > 0.0f)) return raycast(origin, direction, maxDistance, hit, filter);
    ensureSynced();
    btSphereShape shape(radius);
    return sweep(parts_->world, *this, shape, origin, direction, maxDistance, hit, filter);
}

bool PhysicsWorld::capsuleCast(const Vec3& origin, float radius, float height, const Vec3& direction,
                               float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
    if (!(radius > 0.0f)) return raycast(origin, direction, maxDistance, hit, filter);
    ensureSynced();
    btCapsuleShape shape(radius, std::max(height - 2.0f * radius, 0.0f));
    return sweep(parts_->world, *this, shape, origin, direction, maxDistance, hit, filter);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius,
                                                   const QueryFilter& filter) {
    std::vector<Collider*> out;
    if (!finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return out;
    ensureSynced();
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(center)));
    ContactCollector collector(&probe);
    parts_->world.contactTest(&probe, collector);
    for (auto& f : collector.found) {
        Collider* c = colliderOf(f.object, f.child);
        if (accepts(c, filter) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->physicsId() < b->physicsId(); });
    return out;
}

}  // namespace engine::physics
