#include "engine/physics/triangle_contacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btPoolAllocator.h>

#include <algorithm>
#include <cstddef>
#include <new>

namespace engine::physics {

namespace {

constexpr btScalar tiny = btScalar(1e-12);

btVector3 closestPointTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                               const btVector3& c) {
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

// The part of the segment p0-p1 over or under the triangle a-b-c (in the prism its edges
// sweep along `top`), as fractions along the segment; false when no part of it is.
bool clipToPrism(const btVector3& p0, const btVector3& p1, const btVector3& a, const btVector3& b,
                 const btVector3& c, const btVector3& face, btScalar& t0, btScalar& t1) {
    t0 = 0;
    t1 = 1;
    const btVector3* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const btVector3& from = *corners[i];
        const btVector3 inward = face.cross(*corners[(i + 1) % 3] - from);
        const btScalar s0 = inward.dot(p0 - from), s1 = inward.dot(p1 - from);
        if (s0 < 0 && s1 < 0) return false;
        if (s0 < 0) t0 = std::max(t0, s0 / (s0 - s1));
        if (s1 < 0) t1 = std::min(t1, s0 / (s0 - s1));
    }
    return t0 <= t1;
}

// A capsule (the segment p0-p1 swept by `radius`; a sphere when they meet) against one
// triangle thickened by `margin`: at most one contact, none with a gap wider than
// `threshold`. Bullet gives a height field's triangles the field's margin, as its own search
// does. A non-zero `up` makes the triangle the top of ground that is solid below it: a shape
// under its surface is pushed back up through it, never further down.
bool capsuleTriangleContact(const btVector3& p0, const btVector3& p1, btScalar radius, const btVector3& a,
                            const btVector3& b, const btVector3& c, btScalar margin, btScalar threshold,
                            const btVector3& up, TriangleContact& out) {
    const SegmentTriangleClosest closest = closestSegmentTriangle(p0, p1, a, b, c);
    const bool solid = up.length2() > tiny;
    // Far from a two-sided triangle is apart from it; far under solid ground is deep in it.
    if (!solid && !closest.crosses && closest.distance > radius + margin + threshold) return false;
    btVector3 face = (b - a).cross(c - a);
    const bool flat = face.length2() <= tiny;
    if (!flat) face.normalize();
    const btVector3 top = face.dot(up) >= 0 ? face : -face;

    btVector3 normal;  // on the triangle, towards the capsule
    btVector3 onTriangle;
    btScalar depth;
    const btVector3 gap = closest.onSegment - closest.onTriangle;
    const bool under =
        solid && !flat &&
        (closest.crosses ||
         (closest.distance > btScalar(1e-6) ? gap.dot(up) < 0 : top.dot(closest.onSegment - a) < 0));
    if (under) {
        // Through the surface or below it: out along the face's upward side, from the lowest
        // point of the part of the capsule under this triangle. A part beside it, below a
        // neighbour's edge, is the neighbour's to hold up.
        btScalar t0, t1;
        if (!clipToPrism(p0, p1, a, b, c, face, t0, t1)) return false;
        const btVector3 q0 = p0 + (p1 - p0) * t0, q1 = p0 + (p1 - p0) * t1;
        const btScalar h0 = top.dot(q0 - a), h1 = top.dot(q1 - a);
        const btVector3& low = h0 <= h1 ? q0 : q1;
        const btScalar lowHeight = std::min(h0, h1);
        depth = lowHeight - radius - margin;
        if (depth > threshold) return false;
        normal = top;
        onTriangle = low - top * lowHeight;
    } else if (!closest.crosses && closest.distance > radius + margin + threshold) {
        return false;
    } else if (closest.crosses && !flat) {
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
        if (closest.distance > btScalar(1e-6)) {
            normal = gap / closest.distance;
        } else if (solid && !flat) {
            normal = top;
        } else if (!flat) {
            const btVector3 middle = (p0 + p1) * btScalar(0.5);
            normal = face.dot(middle - a) >= 0 ? face : -face;
        } else {
            return false;  // a capsule lying in a degenerate triangle has no direction to go
        }
        onTriangle = closest.onTriangle;
        depth = closest.distance - radius - margin;
    }
    out = {normal, onTriangle + normal * margin, depth};
    return true;
}

void capsuleSegment(const btCapsuleShape& capsule, const btTransform& at, btVector3& p0, btVector3& p1) {
    btVector3 half(0, 0, 0);
    half[capsule.getUpAxis()] = capsule.getHalfHeight();
    p0 = at * half;
    p1 = at * -half;
}

// A capsule or a box against a whole height field. Bullet's own way hands every triangle
// under the shape to a fresh algorithm object through a wrapper of its own, which cost more
// than the contacts themselves; here the triangles go straight to them.
class FieldAlgorithm : public btActivatingCollisionAlgorithm {
public:
    FieldAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                   const btCollisionObjectWrapper* b, bool swapped)
        : btActivatingCollisionAlgorithm(ci, a, b), manifold_(ci.m_manifold), swapped_(swapped) {
        if (!manifold_) {
            // The shape first, the triangles' object second, as Bullet's own concave algorithm
            // keeps it: the solver then meets the contacts in the same order either way.
            const btCollisionObjectWrapper* shape = swapped ? b : a;
            const btCollisionObjectWrapper* other = swapped ? a : b;
            manifold_ =
                m_dispatcher->getNewManifold(shape->getCollisionObject(), other->getCollisionObject());
            ownsManifold_ = true;
        }
    }
    ~FieldAlgorithm() override {
        if (ownsManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownsManifold_) manifolds.push_back(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        if (!manifold_) return;
        const btCollisionObjectWrapper* shapeWrap = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* fieldWrap = swapped_ ? body0 : body1;
        result->setPersistentManifold(manifold_);
        const auto* field = static_cast<const btConcaveShape*>(fieldWrap->getCollisionShape());
        Triangles triangles(*this, *result, *shapeWrap, *fieldWrap, field->getMargin(), threshold(result));
        // The shape's bounds in the field's frame, widened as Bullet's own way widens them, so
        // that both see the same triangles.
        const btTransform inField = fieldWrap->getWorldTransform().inverse() * shapeWrap->getWorldTransform();
        btVector3 low, high;
        shapeWrap->getCollisionShape()->getAabb(inField, low, high);
        const btScalar widen = field->getMargin() + result->m_closestPointDistanceThreshold;
        const btVector3 pad(widen, widen, widen);
        triangles.low = low - pad;
        triangles.high = high + pad;
        // The field leaves out triangles above the bounds, but a shape under the surface is
        // exactly what those must push back up.
        btVector3 above = triangles.high;
        above[Triangles::upAxis] = BT_LARGE_FLOAT;
        field->processAllTriangles(&triangles, triangles.low, above);
        if (ownsManifold_) result->refreshContactPoints();
    }

private:
    // The normal points from the triangle towards the other shape, the point lies on the triangle.
    void report(btManifoldResult* result, const btCollisionObjectWrapper* triangleWrap,
                const btVector3& normal, const btVector3& onTriangle, btScalar depth) const {
        // A manifold keeps its points on its second object, with the normal pointing from it.
        if (manifold_->getBody1() == triangleWrap->getCollisionObject())
            result->addContactPoint(normal, onTriangle, depth);
        else
            result->addContactPoint(-normal, onTriangle + normal * depth, depth);
    }
    btScalar threshold(const btManifoldResult* result) const {
        return manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    }

    btPersistentManifold* manifold_;
    bool swapped_;
    bool ownsManifold_ = false;

    class Triangles : public btTriangleCallback {
    public:
        Triangles(FieldAlgorithm& owner, btManifoldResult& result, const btCollisionObjectWrapper& shape,
                  const btCollisionObjectWrapper& field, btScalar margin, btScalar threshold)
            : owner_(owner),
              result_(result),
              shape_(shape),
              field_(field),
              margin_(margin),
              threshold_(threshold) {
            const btCollisionShape* s = shape.getCollisionShape();
            if (s->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
                const auto* capsule = static_cast<const btCapsuleShape*>(s);
                round_ = true;
                radius_ = capsule->getRadius();
                capsuleSegment(*capsule, shape.getWorldTransform(), p0_, p1_);
            } else if (s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                round_ = true;
                radius_ = static_cast<const btSphereShape*>(s)->getRadius();
                p0_ = p1_ = shape.getWorldTransform().getOrigin();
            } else {
                box_ = static_cast<const btBoxShape*>(s);
            }
        }
        static constexpr int upAxis = 1;  // our fields are all built with heights along y
        btVector3 low, high;              // in the field's frame

        void processTriangle(btVector3* corners, int, int) override {
            // The field hands over both triangles of every cell the bounds touch; only those
            // whose own bounds meet the shape's count, as in Bullet's own way.
            // The ground under a triangle is solid all the way down, so a shape below it
            // counts however deep it is.
            for (int axis = 0; axis < 3; ++axis) {
                const btScalar top = std::max({corners[0][axis], corners[1][axis], corners[2][axis]});
                const btScalar bottom =
                    axis == upAxis ? -BT_LARGE_FLOAT
                                   : std::min({corners[0][axis], corners[1][axis], corners[2][axis]});
                if (top < low[axis] || bottom > high[axis]) return;
            }
            const btTransform& t = field_.getWorldTransform();
            const btVector3 a = t * corners[0], b = t * corners[1], c = t * corners[2];
            const btVector3 up = t.getBasis().getColumn(upAxis);
            if (round_) {
                TriangleContact contact;
                if (capsuleTriangleContact(p0_, p1_, radius_, a, b, c, margin_, threshold_, up, contact))
                    owner_.report(&result_, &field_, contact.normal, contact.onTriangle, contact.depth);
                return;
            }
            const BoxTriangleContacts found =
                boxTriangleContacts(box_->getHalfExtentsWithMargin(), shape_.getWorldTransform(), a, b, c,
                                    margin_, threshold_, up);
            for (int i = 0; i < found.count; ++i)
                owner_.report(&result_, &field_, found.contacts[i].normal, found.contacts[i].onTriangle,
                              found.contacts[i].depth);
        }

    private:
        FieldAlgorithm& owner_;
        btManifoldResult& result_;
        const btCollisionObjectWrapper& shape_;
        const btCollisionObjectWrapper& field_;
        btScalar margin_, threshold_;
        bool round_ = false;  // a capsule or a sphere: a segment swept by a radius
        btScalar radius_ = 0;
        const btBoxShape* box_ = nullptr;
        btVector3 p0_{0, 0, 0}, p1_{0, 0, 0};
    };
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

namespace {

// Where the box and the triangle are least deep in each other (or furthest apart): the
// face of either, or a box edge against a triangle edge. `normal` points from the triangle
// towards the box, in the box's frame.
struct BoxTriangleAxis {
    enum Kind { none, triangleFace, boxFace, edges } kind = none;
    btScalar separation = -BT_LARGE_FLOAT;
    btVector3 normal{0, 0, 0};
    int boxAxis = 0;       // boxFace, edges
    int triangleEdge = 0;  // edges: from vertex triangleEdge to the next
};

// Adds the contact while there is room (there always is: the cases below cannot fill it).
void keep(BoxTriangleContacts& out, const btVector3& normal, const btVector3& onTriangle, btScalar depth) {
    if (out.count < BoxTriangleContacts::capacity) out.contacts[out.count++] = {normal, onTriangle, depth};
}

// A convex polygon being cut down; `original` tells its own corners from the points where
// its sides were cut.
struct Polygon {
    static constexpr int capacity = 8;
    btVector3 points[capacity];
    bool original[capacity];
    int count = 0;
};

// Keeps the part where side(p) >= 0 (Sutherland-Hodgman against one plane).
template <class Side>
Polygon clip(const Polygon& in, Side side) {
    Polygon out;
    for (int i = 0; i < in.count && out.count < Polygon::capacity; ++i) {
        const int j = (i + 1) % in.count;
        const btScalar si = side(in.points[i]), sj = side(in.points[j]);
        if (si >= 0) {
            out.points[out.count] = in.points[i];
            out.original[out.count++] = in.original[i];
        }
        if ((si >= 0) != (sj >= 0) && out.count < Polygon::capacity) {
            out.points[out.count] = in.points[i] + (in.points[j] - in.points[i]) * (si / (si - sj));
            out.original[out.count++] = false;
        }
    }
    return out;
}

}  // namespace

BoxTriangleContacts boxTriangleContacts(const btVector3& half, const btTransform& box, const btVector3& a,
                                        const btVector3& b, const btVector3& c, btScalar margin,
                                        btScalar threshold, const btVector3& up) {
    // All in the box's frame, where the box is centred on the origin and lines up with the axes.
    BoxTriangleContacts out;
    const btScalar reach = margin + threshold;
    const btVector3 v[3] = {box.invXform(a), box.invXform(b), box.invXform(c)};
    const btVector3 edge[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    const btVector3 face = edge[0].cross(v[2] - v[0]);  // unnormalised, by the triangle's winding
    const btScalar faceLength2 = face.length2();
    const bool flat = faceLength2 <= tiny;
    const btMatrix3x3& basis = box.getBasis();
    auto add = [&](const btVector3& n, const btVector3& onTriangle, btScalar gap) {
        keep(out, basis * n, box * (onTriangle + n * margin), gap - margin);
    };
    auto insideTriangle = [&](const btVector3& p) {
        return edge[0].cross(p - v[0]).dot(face) >= 0 && edge[1].cross(p - v[1]).dot(face) >= 0 &&
               edge[2].cross(p - v[2]).dot(face) >= 0;
    };

    if (!flat && up.length2() > tiny) {
        btVector3 top = face / btSqrt(faceLength2);
        if (top.dot(basis.transpose() * up) < 0) top = -top;
        if (top.dot(-v[0]) < 0) {
            // The box's middle is under the surface of solid ground: it goes back up along the
            // face, never on through it. Only what really reaches into the ground under this
            // triangle counts: a box beside it, below a neighbour's edge, is the neighbour's.
            for (int i = 0; i < 8; ++i) {
                const btVector3 corner((i & 1) ? half.x() : -half.x(), (i & 2) ? half.y() : -half.y(),
                                       (i & 4) ? half.z() : -half.z());
                const btScalar height = top.dot(corner - v[0]);
                if (height <= reach && insideTriangle(corner)) add(top, corner - top * height, height);
            }
            // The triangle's corners inside the box lift it by all of its depth under them.
            const btScalar lowest =
                -(half.x() * btFabs(top.x()) + half.y() * btFabs(top.y()) + half.z() * btFabs(top.z()));
            for (const btVector3& p : v) {
                const btVector3 outside = p.absolute() - half;
                if (std::max({outside.x(), outside.y(), outside.z()}) > reach) continue;
                const btScalar depth = lowest - top.dot(p);
                add(top, p, depth);
            }
            return out;
        }
    }

    // How far apart the two are along a unit axis, and which way the triangle pushes the box.
    auto separation = [&](const btVector3& axis, btVector3& normal) {
        const btScalar p0 = axis.dot(v[0]), p1 = axis.dot(v[1]), p2 = axis.dot(v[2]);
        const btScalar low = std::min({p0, p1, p2}), high = std::max({p0, p1, p2});
        const btScalar radius =
            half.x() * btFabs(axis.x()) + half.y() * btFabs(axis.y()) + half.z() * btFabs(axis.z());
        const btScalar beyond = low - radius, before = -radius - high;
        normal = beyond >= before ? -axis : axis;
        return std::max(beyond, before);
    };

    // Faces first, the triangle's before the box's: a box lying flat keeps the ground's
    // normal, and a face wins over an edge unless the edge is clearly better, so that a
    // resting box does not flicker between the two.
    BoxTriangleAxis best;
    btVector3 normal;
    if (!flat) {
        const btScalar s = separation(face / btSqrt(faceLength2), normal);
        if (s > reach) return out;
        best = {BoxTriangleAxis::triangleFace, s, normal};
    }
    for (int k = 0; k < 3; ++k) {
        btVector3 axis(0, 0, 0);
        axis[k] = 1;
        const btScalar s = separation(axis, normal);
        if (s > reach) return out;
        if (best.kind == BoxTriangleAxis::none || s > best.separation + btScalar(1e-3))
            best = {BoxTriangleAxis::boxFace, s, normal, k};
    }
    BoxTriangleAxis bestEdge;
    for (int j = 0; j < 3; ++j) {
        const btScalar length2 = edge[j].length2();
        if (length2 <= tiny) continue;
        for (int k = 0; k < 3; ++k) {
            btVector3 axis(0, 0, 0);
            axis[k] = 1;
            axis = axis.cross(edge[j]);
            const btScalar axisLength2 = axis.length2();
            if (axisLength2 <= btScalar(1e-6) * length2) continue;  // parallel: a face axis covers it
            const btScalar s = separation(axis / btSqrt(axisLength2), normal);
            if (s > reach) return out;
            if (s > bestEdge.separation) bestEdge = {BoxTriangleAxis::edges, s, normal, k, j};
        }
    }
    if (bestEdge.kind != BoxTriangleAxis::none &&
        bestEdge.separation > best.separation + btScalar(0.05) * btFabs(best.separation) + btScalar(1e-3))
        best = bestEdge;

    // Box corners over the triangle, pushed out along its face.
    if (!flat) {
        btVector3 towards = face / btSqrt(faceLength2);  // the face's normal, towards the box's centre
        if (towards.dot(v[0]) > 0) towards = -towards;
        for (int i = 0; i < 8; ++i) {
            const btVector3 corner((i & 1) ? half.x() : -half.x(), (i & 2) ? half.y() : -half.y(),
                                   (i & 4) ? half.z() : -half.z());
            const btScalar height = towards.dot(corner - v[0]);
            if (height <= reach && insideTriangle(corner)) add(towards, corner - towards * height, height);
        }
    }
    // Triangle corners in the box, pushed out through the nearest of its faces.
    for (const btVector3& p : v) {
        int k = 0;
        btScalar gap = -BT_LARGE_FLOAT;
        for (int i = 0; i < 3; ++i) {
            const btScalar g = btFabs(p[i]) - half[i];
            if (g > gap) {
                gap = g;
                k = i;
            }
        }
        if (gap > reach) continue;
        btVector3 n(0, 0, 0);
        n[k] = p[k] >= 0 ? -1 : 1;
        add(n, p, gap);
    }

    // Where the triangle's edges leave the box's face: across a ridge the box rests there,
    // with no corner of either inside the other. Only a triangle that falls away from under
    // the box finds the box's face its best axis; the one the box lies flat on leaves its
    // edges to its neighbours, which hold up the corners beyond them (at a ridge, the one
    // falling away brings these points). More points would only crowd the corners out of
    // the manifold, and the box would tremble.
    if (best.kind == BoxTriangleAxis::boxFace) {
        // The triangle, cut to the outline of the box's face towards it.
        const int k = best.boxAxis;
        const btScalar side = best.normal[k] > 0 ? -1 : 1;  // where the triangle is, along k
        Polygon triangle;
        triangle.count = 3;
        for (int i = 0; i < 3; ++i) {
            triangle.points[i] = v[i];
            triangle.original[i] = true;
        }
        for (int i = 1; i < 3 && triangle.count > 0; ++i) {
            const int j = (k + i) % 3;
            triangle = clip(triangle, [&](const btVector3& p) { return half[j] - p[j]; });
            triangle = clip(triangle, [&](const btVector3& p) { return half[j] + p[j]; });
        }
        for (int i = 0; i < triangle.count; ++i) {
            if (triangle.original[i]) continue;  // a triangle corner, already in
            const btScalar gap = side * triangle.points[i][k] - half[k];
            if (gap <= reach) add(best.normal, triangle.points[i], gap);
        }
    } else if (best.kind == BoxTriangleAxis::edges && out.count == 0) {
        // A box edge across a triangle edge: the box's edge is the one furthest towards the triangle.
        const int k = best.boxAxis;
        btVector3 from, to;
        for (int i = 0; i < 3; ++i) from[i] = best.normal[i] > 0 ? -half[i] : half[i];
        to = from;
        from[k] = -half[k];
        to[k] = half[k];
        const btVector3& p = v[best.triangleEdge];
        const btVector3& q = v[(best.triangleEdge + 1) % 3];
        btVector3 onBox, onTriangle;
        closestSegmentSegment(from, to, p, q, onBox, onTriangle);
        const btScalar gap = best.normal.dot(onBox - onTriangle);
        if (gap <= reach) add(best.normal, onTriangle, gap);
    }
    return out;
}

namespace {
template <class Algorithm>
btCollisionAlgorithm* make(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                           const btCollisionObjectWrapper* b, bool swapped) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
    return new (memory) Algorithm(ci, a, b, swapped);
}
}  // namespace

struct TriangleContacts::Create : btCollisionAlgorithmCreateFunc {
    using Make = btCollisionAlgorithm* (*)(btCollisionAlgorithmConstructionInfo&,
                                           const btCollisionObjectWrapper*, const btCollisionObjectWrapper*,
                                           bool);
    Create(Make make, bool swapped) : make_(make) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        return make_(ci, a, b, m_swapped);
    }
    Make make_;
};

TriangleContacts::TriangleContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration)
    : shapeField_(new Create(make<FieldAlgorithm>, false)),
      fieldShape_(new Create(make<FieldAlgorithm>, true)) {
    // The dispatcher hands out algorithms from a pool sized for Bullet's own; one that
    // did not fit would overrun it, so Bullet's search stays in that case.
    const btPoolAllocator* pool = configuration.getCollisionAlgorithmPool();
    if (!pool || static_cast<std::size_t>(pool->getElementSize()) < sizeof(FieldAlgorithm)) return;
    for (int shape : {CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(shape, TERRAIN_SHAPE_PROXYTYPE, shapeField_);
        dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, shape, fieldShape_);
    }
}

TriangleContacts::~TriangleContacts() {
    delete shapeField_;
    delete fieldShape_;
}

}  // namespace engine::physics
