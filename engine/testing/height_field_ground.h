#pragma once
// Height-field ground for tests and benchmarks. Header-only: the testing world itself does
// not depend on physics.
#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/physics/height_field_collider.h"

namespace engine::testing {

// `grid` x `grid` samples over a square of `size` metres centred on the object's origin,
// each sample `height(x, z)` at its place.
inline physics::HeightFieldCollider& heightFieldGround(Scene& scene, int grid, float size,
                                                       const std::function<float(float, float)>& height,
                                                       const std::string& name = "Ground") {
    auto& field = scene.createObject(name).addComponent<physics::HeightFieldCollider>();
    field.columns = field.rows = grid;
    field.size = Vec2(size);
    for (int r = 0; r < grid; ++r)
        for (int c = 0; c < grid; ++c) {
            const float x = (static_cast<float>(c) / static_cast<float>(grid - 1) - 0.5f) * size;
            const float z = (static_cast<float>(r) / static_cast<float>(grid - 1) - 0.5f) * size;
            field.heights.push_back(height(x, z));
        }
    return field;
}

}  // namespace engine::testing
