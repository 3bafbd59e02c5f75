#pragma once
// Contacts of capsules and boxes against the triangles of a height field, worked out in
// closed form instead of by Bullet's general GJK search: a ragdoll lying on the ground is
// capsules and boxes, and the search cost it more than the rest of its step. Never included
// outside engine/physics.
#include <btBulletCollisionCommon.h>

namespace engine::physics {

// Closest points between the segment p0-p1 and the triangle a-b-c.
struct SegmentTriangleClosest {
    btVector3 onSegment;
    btVector3 onTriangle;
    btScalar distance;
    bool crosses;  // the segment passes through the triangle (distance 0)
};
SegmentTriangleClosest closestSegmentTriangle(const btVector3& p0, const btVector3& p1, const btVector3& a,
                                              const btVector3& b, const btVector3& c);

// One contact of a shape with a triangle, in world space: the normal points from the triangle
// towards the shape, the point lies on the triangle's surface (thickened by its margin), and a
// negative depth is how far the shape reaches into it.
struct TriangleContact {
    btVector3 normal;
    btVector3 onTriangle;
    btScalar depth;
};
struct BoxTriangleContacts {
    static constexpr int capacity = 20;
    TriangleContact contacts[capacity];
    int count = 0;
};
// The contacts of a box (half extents `half`, placed by `box`) with the triangle a-b-c
// thickened by `margin`, none with a gap wider than `threshold` beyond the margin: box
// corners over the triangle (along its face), triangle corners in the box (out through the
// nearest box face), where the triangle's edges leave the box's face when that face is the
// axis of least overlap, and the closest points of two edges when those are and nothing
// else touches. Nothing when a separating axis keeps them further apart than that.
// A non-zero `up` makes the triangle the top of ground that is solid below it (a height
// field's): a box through or under it is pushed back up, never down or further in.
BoxTriangleContacts boxTriangleContacts(const btVector3& half, const btTransform& box, const btVector3& a,
                                        const btVector3& b, const btVector3& c, btScalar margin,
                                        btScalar threshold, const btVector3& up = btVector3(0, 0, 0));

// Registers capsules and boxes against height fields with the dispatcher: the field's
// triangles under the shape go straight to the contacts above. The function objects must
// outlive the dispatcher.
struct TriangleContacts {
    TriangleContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);
    ~TriangleContacts();
    TriangleContacts(const TriangleContacts&) = delete;
    TriangleContacts& operator=(const TriangleContacts&) = delete;

private:
    struct Create;
    Create* shapeField_;
    Create* fieldShape_;
};

}  // namespace engine::physics
