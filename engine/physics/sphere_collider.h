#pragma once
#include "engine/physics/collider.h"

namespace engine::physics {

// A sphere; a non-uniform object scale uses its largest axis.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vec3 center = Vec3(0.0f)) : radius(radius) {
        this->center = center;
    }
    float radius = 0.5f;
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
};

}  // namespace engine::physics
