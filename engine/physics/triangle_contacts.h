#pragma once
// Contacts of capsules against single triangles (the triangles of a height field, which
// Bullet hands over one by one), worked out in closed form instead of by Bullet's general
// GJK search: a ragdoll lying on the ground is mostly capsules, and the search cost it
// more than the rest of its step. Never included outside engine/physics.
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

// Registers the capsule-against-triangle contacts with the dispatcher; the function
// objects must outlive it.
struct TriangleContacts {
    TriangleContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);
    ~TriangleContacts();
    TriangleContacts(const TriangleContacts&) = delete;
    TriangleContacts& operator=(const TriangleContacts&) = delete;

private:
    struct Create;
    Create* capsuleTriangle_;
    Create* triangleCapsule_;
};

}  // namespace engine::physics
