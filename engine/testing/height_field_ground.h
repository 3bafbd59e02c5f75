#pragma once
// Height-field ground for tests and benchmarks. Header-only: the testing world itself does
// not depend on physics.
#include <algorithm>
#include <cmath>
#include <cstddef>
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

// The height of the field's surface at world (x, z), on the triangles the physics uses (each
// cell split from its (x+1, z) corner to its (x, z+1) one), for a field on an unturned,
// unscaled object; outside the grid, the nearest edge's.
inline float surfaceHeight(const physics::HeightFieldCollider& field, float x, float z) {
    if (!field.valid()) return 0.0f;
    const Vec3 origin = field.object().worldPosition();
    const float gx =
        std::clamp((x - origin.x) / field.size.x + 0.5f, 0.0f, 1.0f) * static_cast<float>(field.columns - 1);
    const float gz =
        std::clamp((z - origin.z) / field.size.y + 0.5f, 0.0f, 1.0f) * static_cast<float>(field.rows - 1);
    const int cx = std::min(static_cast<int>(gx), field.columns - 2);
    const int cz = std::min(static_cast<int>(gz), field.rows - 2);
    const float u = gx - static_cast<float>(cx), w = gz - static_cast<float>(cz);
    auto at = [&](int c, int r) {
        return field.heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(field.columns) +
                             static_cast<std::size_t>(c)];
    };
    const float h00 = at(cx, cz), h10 = at(cx + 1, cz), h01 = at(cx, cz + 1), h11 = at(cx + 1, cz + 1);
    const float h = u + w <= 1.0f ? h00 + u * (h10 - h00) + w * (h01 - h00)
                                  : h11 + (1.0f - u) * (h01 - h11) + (1.0f - w) * (h10 - h11);
    return origin.y + h;
}

}  // namespace engine::testing
