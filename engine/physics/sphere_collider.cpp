/*
 * Builds a Bullet sphere from the largest absolute scale: radius 0.5 at scale (1, -3, 2) gives
 * 1.5, never below 0.001.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const {
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::make_unique<btSphereShape>(std::max(radius * s, 0.001f));
}

}  // namespace engine::physics
