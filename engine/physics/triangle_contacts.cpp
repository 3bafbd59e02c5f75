#include "engine/physics/triangle_contacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <LinearMath/btPoolAllocator.h>

#include <algorithm>
#include <cstddef>
#include <new>

namespace engine::physics {

namespace {

constexpr btScalar tiny = btScalar(1e-12);

btVector3 closestPointTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // Voronoi regions of the vertices, then the edges, then the face.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = btScalar(1) / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

void closestSegmentSegment(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2,
                           btVector3& c1, btVector3& c2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= tiny && e <= tiny) {
        // both are points
    } else if (a <= tiny) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= tiny) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            s = denom > tiny ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// A capsule against one triangle. Bullet gives a height field's triangles the field's
// margin, so the triangle is thickened by it, as Bullet's own search does.
class CapsuleTriangleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                             const btCollisionObjectWrapper* b, bool swapped)
        : btActivatingCollisionAlgorithm(ci, a, b), manifold_(ci.m_manifold), swapped_(swapped) {
        if (!manifold_) {
            manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
            ownsManifold_ = true;
        }
    }
    ~CapsuleTriangleAlgorithm() override {
        if (ownsManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        if (!manifold_) return;
        const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* triangleWrap = swapped_ ? body0 : body1;
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto* triangle = static_cast<const btTriangleShape*>(triangleWrap->getCollisionShape());
        result->setPersistentManifold(manifold_);

        const btTransform& tc = capsuleWrap->getWorldTransform();
        const btTransform& tt = triangleWrap->getWorldTransform();
        btVector3 half(0, 0, 0);
        half[capsule->getUpAxis()] = capsule->getHalfHeight();
        const btVector3 p0 = tc * half, p1 = tc * -half;
        const btVector3 a = tt * triangle->m_vertices1[0], b = tt * triangle->m_vertices1[1],
                        c = tt * triangle->m_vertices1[2];
        const btScalar radius = capsule->getRadius();
        const btScalar margin = triangle->getMargin();
        const btScalar reach = radius + margin + manifold_->getContactBreakingThreshold() +
                               result->m_closestPointDistanceThreshold;

        const SegmentTriangleClosest closest = closestSegmentTriangle(p0, p1, a, b, c);
        if (!closest.crosses && closest.distance > reach) {
            if (ownsManifold_) result->refreshContactPoints();
            return;
        }
        btVector3 face = (b - a).cross(c - a);
        const bool flat = face.length2() <= tiny;
        if (!flat) face.normalize();

        btVector3 normal;  // on the triangle, towards the capsule
        btVector3 onTriangle;
        btScalar depth;
        if (closest.crosses && !flat) {
            // Pushed out along the face, towards the capsule's end that is above it; the
            // contact is under the end that is below.
            const btScalar h0 = face.dot(p0 - a), h1 = face.dot(p1 - a);
            normal = std::max(h0, h1) >= -std::min(h0, h1) ? face : -face;
            const btScalar s0 = normal.dot(p0 - a), s1 = normal.dot(p1 - a);
            const btVector3& low = s0 < s1 ? p0 : p1;
            const btScalar lowHeight = std::min(s0, s1);
            onTriangle = low - normal * lowHeight;
            depth = lowHeight - radius - margin;
        } else {
            const btVector3 gap = closest.onSegment - closest.onTriangle;
            if (closest.distance > btScalar(1e-6)) {
                normal = gap / closest.distance;
            } else if (!flat) {
                const btVector3 middle = (p0 + p1) * btScalar(0.5);
                normal = face.dot(middle - a) >= 0 ? face : -face;
            } else {
                return;  // a capsule lying in a degenerate triangle has no direction to go
            }
            onTriangle = closest.onTriangle;
            depth = closest.distance - radius - margin;
        }
        onTriangle += normal * margin;

        // A manifold keeps its points on its second object, with the normal pointing from it.
        if (manifold_->getBody1() == triangleWrap->getCollisionObject())
            result->addContactPoint(normal, onTriangle, depth);
        else
            result->addContactPoint(-normal, onTriangle + normal * depth, depth);
        if (ownsManifold_) result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownsManifold_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_;
    bool swapped_;
    bool ownsManifold_ = false;
};

}  // namespace

SegmentTriangleClosest closestSegmentTriangle(const btVector3& p0, const btVector3& p1, const btVector3& a,
                                              const btVector3& b, const btVector3& c) {
    const btVector3 n = (b - a).cross(c - a);
    if (n.length2() > tiny) {
        const btScalar d0 = n.dot(p0 - a), d1 = n.dot(p1 - a);
        if ((d0 <= 0 && d1 >= 0) || (d0 >= 0 && d1 <= 0)) {
            if (d0 != d1) {
                const btVector3 x = p0 + (p1 - p0) * (d0 / (d0 - d1));
                const bool inside = n.dot((b - a).cross(x - a)) >= 0 && n.dot((c - b).cross(x - b)) >= 0 &&
                                    n.dot((a - c).cross(x - c)) >= 0;
                if (inside) return {x, x, btScalar(0), true};
            }
        }
    }
    SegmentTriangleClosest best{p0, p0, BT_LARGE_FLOAT, false};
    auto consider = [&](const btVector3& onSegment, const btVector3& onTriangle) {
        const btScalar d = onSegment.distance(onTriangle);
        if (d < best.distance) best = {onSegment, onTriangle, d, false};
    };
    if (n.length2() > tiny) {
        consider(p0, closestPointTriangle(p0, a, b, c));
        consider(p1, closestPointTriangle(p1, a, b, c));
    }
    const btVector3* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        btVector3 onSegment, onEdge;
        closestSegmentSegment(p0, p1, *corners[i], *corners[(i + 1) % 3], onSegment, onEdge);
        consider(onSegment, onEdge);
    }
    return best;
}

struct TriangleContacts::Create : btCollisionAlgorithmCreateFunc {
    explicit Create(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleTriangleAlgorithm));
        return new (memory) CapsuleTriangleAlgorithm(ci, a, b, m_swapped);
    }
};

TriangleContacts::TriangleContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration)
    : capsuleTriangle_(new Create(false)), triangleCapsule_(new Create(true)) {
    // The dispatcher hands out algorithms from a pool sized for Bullet's own; one that
    // did not fit would overrun it, so Bullet's search stays in that case.
    const btPoolAllocator* pool = configuration.getCollisionAlgorithmPool();
    if (!pool || static_cast<std::size_t>(pool->getElementSize()) < sizeof(CapsuleTriangleAlgorithm)) return;
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, capsuleTriangle_);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, triangleCapsule_);
}

TriangleContacts::~TriangleContacts() {
    delete capsuleTriangle_;
    delete triangleCapsule_;
}

}  // namespace engine::physics
