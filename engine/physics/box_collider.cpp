#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace engine::physics {

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const {
    Vec3 half = glm::abs(size * scale) * 0.5f;
    // Bullet keeps a collision margin inside boxes; a flat box still needs some thickness.
    half = glm::max(half, Vec3(0.005f));
    return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

}  // namespace engine::physics
