/*
 * Scales the capsule's radius and height by the object's scale and builds the Bullet capsule for
 * the chosen axis.
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const {
    Vec3 s = glm::abs(scale);
    float along = direction == Axis::X ? s.x : direction == Axis::Y ? s.y : s.z;
    float across = direction == Axis::X   ? std::max(s.y, s.z)
                   : direction == Axis::Y ? std::max(s.x, s.z)
                                          : std::max(s.x, s.y);
    float r = std::max(radius * across, 0.001f);
    // Bullet wants the length between the cap centres, so both radii come off: radius 0.5 and
    // height 2 leave 1. At zero the capsule is a sphere.
    float cylinder = std::max(height * along - 2.0f * r, 0.0f);
    switch (direction) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        case Axis::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace engine::physics
