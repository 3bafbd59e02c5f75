#pragma once
#include <vector>

#include "engine/physics/collider.h"

class btTransform;

namespace engine::physics {

// Ground from a regular grid of heights over the local XZ plane, centred on the origin:
// `columns` samples along x, `rows` along z, row-major with z outer (the same layout as
// generated terrain meshes, so one height table serves both). Always static.
class HeightFieldCollider : public Collider {
public:
    int columns = 0;
    int rows = 0;
    Vec2 size{0.0f};
    std::vector<float> heights;

    // False (with the reason) when the grid cannot make a shape; such a collider stays out
    // of the world instead of crashing Bullet.
    bool valid(std::string* why = nullptr) const;
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec3 shapeOffset(const Vec3& scale) const override;

    // The first crossing of the segment `from`..`to`, given in the frame of a shape this
    // class made, with that shape's triangles: the fraction along the segment and the
    // surface normal facing the segment's start. False for a miss or any other shape.
    // Walks only the grid cells under the segment and stops at the first hit, where a
    // general concave ray test visits every cell along the whole segment.
    static bool raycastShape(const btCollisionShape& shape, const Vec3& from, const Vec3& to, float& fraction,
                             Vec3& normal);

    // Whether every triangle of a shape this class made, placed at `pose`, that lies within
    // `radius` of `point` across the ground (plus the field's margin) is lower than `point`.
    // Then a sphere or an upright capsule whose lowest core point is `point` meets that
    // ground only in contacts that face upwards, so rising it can only leave the ground
    // behind. False when that is not certain: a tilted field, a footprint over many cells,
    // any other shape.
    static bool belowPoint(const btCollisionShape& shape, const btTransform& pose, const Vec3& point,
                           float radius);
};

}  // namespace engine::physics
