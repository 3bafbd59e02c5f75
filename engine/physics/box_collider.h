#pragma once
#include "engine/physics/collider.h"

namespace engine::physics {

// An oriented box; `size` is the full extent along the object's local axes.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size, Vec3 center = Vec3(0.0f)) : size(size) { this->center = center; }
    Vec3 size{1.0f};
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
};

}  // namespace engine::physics
