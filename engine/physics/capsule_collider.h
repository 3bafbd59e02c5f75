#pragma once
#include "engine/physics/collider.h"

namespace engine::physics {

// A capsule along one local axis; `height` includes both caps and is never less than
// twice the radius.
class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Vec3 center = Vec3(0.0f)) : radius(radius), height(height) {
        this->center = center;
    }
    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
};

}  // namespace engine::physics
