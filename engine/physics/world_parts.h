#pragma once
// What the sources of PhysicsWorld share among themselves (the Bullet world and the tags on
// its objects); never included outside them.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/pair_cache.h"
#include "engine/physics/triangle_contacts.h"

namespace engine::physics {

// Bullet objects carry which of ours they are in their user index, and the entry in their
// user pointer.
inline constexpr int standaloneKind = 1;  // a static or trigger collider's own Bullet object
inline constexpr int bodyKind = 2;        // a rigid body's Bullet body

inline bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool near(const Vec3& a, const Vec3& b, float eps) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(eps)));
}
inline bool near(const Quat& a, const Quat& b, float eps) {
    return std::fabs(glm::dot(a, b)) > 1.0f - eps;
}

// Every object touching (or inside) `self`, with the child index of compound bodies.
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

// Leaves out the pairs of fresh bodies of one burst (see RigidBody::burstGroup). Bullet asks
// for every pair on every step, so the pieces meet normally once their grace is over.
class BurstDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Bullet fills its manifold and algorithm pools up front (4,096 of each by default, about
// 4.4 MB a world) and falls back to the heap when one runs out. A battle keeps a few hundred
// contacts at a time, so smaller pools give back most of that memory for nothing.
inline btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

struct WorldParts {
    btDefaultCollisionConfiguration configuration{poolSizes()};
    BurstDispatcher dispatcher{&configuration};
    TriangleContacts triangleContacts{dispatcher, configuration};
    PartnerPairCache pairCache;  // before the broadphase, which uses it until it goes
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace engine::physics
