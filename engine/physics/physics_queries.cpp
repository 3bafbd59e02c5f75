/*
 * Answers ray, sphere, capsule and overlap queries by running Bullet's own tests with a collector
 * that turns raw hits into colliders. Unusable input finds nothing, and the transforms are brought
 * up to date before Bullet is asked. Filtering happens twice: the broadphase callback rejects
 * standalone colliders early, while bodies pass through and are judged hit by hit, once the child
 * that was struck is known. Both stages go through `colliderOf` and then `accepts`. Rays treat
 * height fields apart: Bullet's pass only gathers them, and `castFields` must follow it to test
 * them.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_parts.h"

// Queries: ray casts, sphere and capsule sweeps and sphere overlaps, with their filters.
namespace engine::physics {

namespace {

// The root counts as being under itself, so an ignored object's own colliders are skipped along
// with those of its descendants.
bool isUnder(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// A ray that also filters the children of compound bodies, which Bullet hands over as one
// collision object with the child's index.
struct RayCollector : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& world;
    // Held by reference, so the caller's filter has to outlive the collector; each query builds
    // its collector on the stack for that reason.
    const QueryFilter& filter;
    bool all;
    btVector3 from, to;
    struct Found {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    // With `all` unset this holds at most one entry, the nearest so far, because each closer hit
    // replaces the content instead of adding to it.
    std::vector<Found> found;
    // Height fields the ray's box touches; cast after Bullet's pass in closed form.
    mutable std::vector<const btCollisionObject*> fields;

    RayCollector(const PhysicsWorld& w, const QueryFilter& f, bool collectAll, const btVector3& a,
                 const btVector3& b)
        : world(w), filter(f), all(collectAll), from(a), to(b) {}

    // A body is let through unfiltered, since its children may differ in layer or owner and the
    // broadphase doesn't say which one the ray meets. `addSingleResult` filters them later.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == standaloneKind) {
            if (!world.accepts(world.colliderOf(object, -1), filter)) return false;
            if (object->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) return true;
            fields.push_back(object);
            return false;
        }
        return object->getUserIndex() == bodyKind;
    }

    // Call this after `rayTest`, which fills `fields` through `needsCollision`. In nearest mode it
    // competes with the fraction Bullet's pass left behind: if a crate was hit at 0.4, ground at
    // 0.6 is dropped and ground at 0.3 replaces the crate.
    void castFields() {
        for (const btCollisionObject* object : fields) {
            // The shape is tested in its own space. The transform only rotates and moves, so a
            // fraction along the local ray is the same fraction along the world ray.
            const btTransform inverse = object->getWorldTransform().inverse();
            float fraction = 1.0f;
            Vec3 normal{0.0f, 1.0f, 0.0f};
            if (!HeightFieldCollider::raycastShape(*object->getCollisionShape(), fromBullet(inverse * from),
                                                   fromBullet(inverse * to), fraction, normal))
                continue;
            Collider* c = world.colliderOf(object, -1);
            // A normal is a direction, so only the rotation is applied and the position is left
            // out.
            const btVector3 n = object->getWorldTransform().getBasis() * toBullet(normal);
            if (all) {
                found.push_back({c, fraction, n});
            } else if (fraction < m_closestHitFraction) {
                m_closestHitFraction = fraction;
                m_collisionObject = object;
                found.assign(1, {c, fraction, n});
            }
        }
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Shapes without parts carry no local info, and -1 then stands for "no child". For a
        // compound shape Bullet puts the child's index in the triangle field.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.colliderOf(r.m_collisionObject, child);
        // Returning the unchanged fraction tells Bullet to go on as if this hit had not happened,
        // so a filtered collider can't hide one behind it.
        if (!c || !world.accepts(c, filter)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The closest fraction stays at its starting value here; lowering it would make Bullet cut
        // the ray short and lose the farther hits.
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

// A sphere or an upright capsule swept straight up: the lowest point of its core (the
// sphere's centre, the lower cap's centre) at the start, and its radius.
struct Rise {
    Vec3 coreBottom{0.0f};
    float radius = 0.0f;
};

// Keeps the nearest accepted hit of a sweep. `collider` stays null until a hit passes both the
// filter and the direction test, which is how `sweep` recognises a miss.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld& world;
    const QueryFilter& filter;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0}, point{0, 0, 0};

    btVector3 direction;
    // Null unless the sweep goes straight up, and then no height field is skipped early.
    const Rise* rise;
    SweepCollector(const PhysicsWorld& w, const QueryFilter& f, const btVector3& dir, const Rise* r)
        : world(w), filter(f), direction(dir), rise(r) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == standaloneKind) {
            if (!world.accepts(world.colliderOf(object, -1), filter)) return false;
            // A body lifted from ground that lies wholly below its core can meet that ground
            // only in contacts facing up, which a rising sweep ignores (see addSingleResult):
            // its triangles need no test. A walking soldier's lift by a step is such a sweep.
            const btCollisionShape* shape = object->getCollisionShape();
            return !rise || shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE ||
                   !HeightFieldCollider::belowPoint(*shape, object->getWorldTransform(), rise->coreBottom,
                                                    rise->radius);
        }
        return object->getUserIndex() == bodyKind;
    }

    // The direction test uses the world normal: on flat ground with normal (0, 1, 0), a sweep up
    // gives a dot product of 1 and is ignored, while a sweep down gives -1 and is kept.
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

}  // namespace

Object* RaycastHit::object() const {
    return collider ? &collider->object() : nullptr;
}

// `childIndex` counts positions in the body's `children`, so that list must keep the order in
// which the compound shape was built. With a single child the index isn't consulted; with several,
// an index out of range gives null.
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

// The caller's `accept` function runs last, so it sees only colliders that passed the other tests.
bool PhysicsWorld::accepts(const Collider* c, const QueryFilter& filter) const {
    if (!c) return false;
    if (c->isTrigger && filter.triggers == TriggerQuery::Ignore) return false;
    // `layerBit` is 0 for a layer outside 0 to 31, so a collider on such a layer fails even with
    // `allLayers`.
    if (!(filter.layers & layerBit(c->object().layer()))) return false;
    if (filter.ignore && isUnder(&c->object(), filter.ignore)) return false;
    return !filter.accept || filter.accept(*c);
}

namespace {
// `dir` must be unit length and `maxDistance` the length of the ray that was cast: a fraction of
// 0.25 on a ray of 40 gives a distance of 10.
RaycastHit hitFrom(const RayCollector::Found& f, const Vec3& origin, const Vec3& dir, float maxDistance) {
    RaycastHit h;
    h.collider = f.collider;
    h.rigidBody = f.collider->attachedRigidBody();
    h.distance = f.fraction * maxDistance;
    h.point = origin + dir * h.distance;
    h.normal = glm::normalize(fromBullet(f.normal));
    return h;
}
}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) {
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!finite(origin) || !finite(direction) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance))
        return false;
    float len = glm::length(direction);
    if (len < 1e-8f) return false;
    ensureSynced();
    // After this, `maxDistance` is in world units whatever length the caller's direction had: (0,
    // 0, 2) with a distance of 10 ends 10 units away, not 20.
    Vec3 dir = direction / len;
    btVector3 from = toBullet(origin), to = toBullet(origin + dir * maxDistance);
    RayCollector collector(*this, filter, false, from, to);
    parts_->world.rayTest(from, to, collector);
    collector.castFields();
    // On a miss `hit` is left as the caller passed it.
    if (collector.found.empty()) return false;
    hit = hitFrom(collector.found.front(), origin, dir, maxDistance);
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
    collector.castFields();
    for (auto& f : collector.found) out.push_back(hitFrom(f, origin, dir, maxDistance));
    // Hits arrive in no useful order, with height fields last. Equal distances fall back on the
    // collider's id, so the result doesn't depend on the order of Bullet's tests.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->physicsId() < b.collider->physicsId();
    });
    return out;
}

namespace {
// Shared by both casts, which sync the world before calling, since this function does not. The
// shape keeps its upright orientation all the way.
bool sweep(btDiscreteDynamicsWorld& world, const PhysicsWorld& access, const btConvexShape& shape,
           const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
           const QueryFilter& filter, float coreDrop, float radius) {
    if (!finite(origin) || !finite(direction) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance))
        return false;
    float len = glm::length(direction);
    if (len < 1e-8f) return false;
    Vec3 dir = direction / len;
    btTransform from(btQuaternion::getIdentity(), toBullet(origin));
    btTransform to(btQuaternion::getIdentity(), toBullet(origin + dir * maxDistance));
    // `coreDrop`: how far the core's lowest point lies below the origin.
    const Rise rise{origin - Vec3(0.0f, coreDrop, 0.0f), radius};
    // Compared exactly with zero: the slightest sideways motion could bring the shape against a
    // slope, so the height field shortcut is then off.
    const bool straightUp = dir.x == 0.0f && dir.z == 0.0f && dir.y > 0.0f;
    SweepCollector collector(access, filter, toBullet(dir), straightUp ? &rise : nullptr);
    world.convexSweepTest(&shape, from, to, collector, 0.0f);
    if (!collector.collider) return false;
    hit.collider = collector.collider;
    hit.rigidBody = collector.collider->attachedRigidBody();
    hit.distance = static_cast<float>(collector.m_closestHitFraction) * maxDistance;
    hit.point = fromBullet(collector.point);
    Vec3 n = fromBullet(collector.normal);
    // A normal too short to normalise becomes straight up, which keeps NaN out of the result.
    hit.normal = glm::length(n) > 1e-8f ? glm::normalize(n) : Vec3(0.0f, 1.0f, 0.0f);
    return true;
}
}  // namespace

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              RaycastHit& hit, const QueryFilter& filter) {
    // A radius of zero, below zero or NaN turns the sweep into a plain ray from the same origin.
    if (!(radius > 0.0f)) return raycast(origin, direction, maxDistance, hit, filter);
    ensureSynced();
    btSphereShape shape(radius);
    return sweep(parts_->world, *this, shape, origin, direction, maxDistance, hit, filter, 0.0f, radius);
}

bool PhysicsWorld::capsuleCast(const Vec3& origin, float radius, float height, const Vec3& direction,
                               float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
    if (!(radius > 0.0f)) return raycast(origin, direction, maxDistance, hit, filter);
    ensureSynced();
    // Bullet wants the distance between the cap centres, not the full height. Height 2 and radius
    // 0.5 give a core of 1, whose lower end lies 0.5 below the origin; a height under twice the
    // radius leaves a sphere.
    const float core = std::max(height - 2.0f * radius, 0.0f);
    btCapsuleShape shape(radius, core);
    return sweep(parts_->world, *this, shape, origin, direction, maxDistance, hit, filter, 0.5f * core,
                 radius);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius,
                                                   const QueryFilter& filter) {
    std::vector<Collider*> out;
    if (!finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return out;
    ensureSynced();
    btSphereShape shape(radius);
    // The probe is never added to the world; it only lends its shape and place to this one test.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(center)));
    ContactCollector collector(&probe);
    parts_->world.contactTest(&probe, collector);
    for (auto& f : collector.found) {
        Collider* c = colliderOf(f.object, f.child);
        // One collider can be reported more than once, so it is added only if it isn't in the list
        // yet.
        if (accepts(c, filter) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->physicsId() < b->physicsId(); });
    return out;
}

}  // namespace engine::physics
