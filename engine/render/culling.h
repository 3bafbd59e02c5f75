#pragma once
// The pure geometry behind cameras: rays, frustums and the per-object draw decision.
#include <array>
#include <cstdint>

#include "engine/base/math.h"
#include "engine/render/mesh.h"

namespace engine::render {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, -1.0f};  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

// Six inward-facing planes (x, y, z = normal, w = distance) taken from a view-projection matrix.
struct Frustum {
    std::array<Vec4, 6> planes{};
    static Frustum fromViewProjection(const Mat4& viewProjection);
    bool intersects(const Aabb& box) const;
};

// What a camera looks through, independent of scene objects: enough to decide culling
// and build rays in tests without a window.
struct ViewSetup {
    Mat4 cameraToWorld{1.0f};   // rotation and translation only
    float fieldOfView = 60.0f;  // vertical, degrees
    float aspect = 16.0f / 9.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height

    Mat4 view() const;
    Mat4 projection() const;
    Vec3 position() const { return Vec3(cameraToWorld[3]); }
    // A viewport point (0,0 top left .. 1,1 bottom right) to a world ray starting on the near plane.
    Ray viewportRay(Vec2 viewportPoint) const;
};

enum class CullReason { Drawn, LayerMasked, BeyondLayerDistance, OutsideFrustum };

// Whether an object on `layer` with world bounds `box` is drawn by a camera. A layer cull
// distance of 0 (or less) means "up to the far plane"; otherwise the object is dropped when
// its nearest point is farther than that from the camera.
CullReason cullDecision(const ViewSetup& view, const Frustum& frustum, std::int32_t cullingMask,
                        const std::array<float, 32>& layerCullDistances, int layer, const Aabb& box);

}  // namespace engine::render
