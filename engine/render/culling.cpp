#include "engine/render/culling.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

Frustum Frustum::fromViewProjection(const Mat4& m) {
    // Gribb-Hartmann: rows of the matrix combined; glm is column-major, so row i is (m[0][i], m[1][i], ...).
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes[0] = row(3) + row(0);  // left
    f.planes[1] = row(3) - row(0);  // right
    f.planes[2] = row(3) + row(1);  // bottom
    f.planes[3] = row(3) - row(1);  // top
    f.planes[4] = row(3) + row(2);  // near
    f.planes[5] = row(3) - row(2);  // far
    for (auto& p : f.planes) {
        float len = glm::length(Vec3(p));
        if (len > 0.0f) p /= len;
    }
    return f;
}

bool Frustum::intersects(const Aabb& box) const {
    for (const auto& p : planes) {
        // The box corner farthest along the plane normal.
        Vec3 v(p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
               p.z >= 0.0f ? box.max.z : box.min.z);
        if (glm::dot(Vec3(p), v) + p.w < 0.0f) return false;
    }
    return true;
}

Mat4 ViewSetup::view() const {
    // The camera transform is rigid, so its inverse is cheap and exact enough.
    return glm::inverse(cameraToWorld);
}

Mat4 ViewSetup::projection() const {
    const float n = std::max(nearClip, 1e-4f);
    const float f = std::max(farClip, n + 1e-3f);
    const float a = aspect > 0.0f ? aspect : 1.0f;
    if (orthographic) {
        const float h = orthographicSize, w = h * a;
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), a, n, f);
}

Ray ViewSetup::viewportRay(Vec2 p) const {
    // Normalised device coordinates have y up; viewport points have y down.
    const float ndcX = p.x * 2.0f - 1.0f, ndcY = 1.0f - p.y * 2.0f;
    const Mat4 inv = glm::inverse(projection() * view());
    Vec4 nearPoint = inv * Vec4(ndcX, ndcY, -1.0f, 1.0f);
    Vec4 farPoint = inv * Vec4(ndcX, ndcY, 1.0f, 1.0f);
    Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
    Ray r;
    r.origin = a;
    Vec3 d = b - a;
    float len = glm::length(d);
    r.direction = len > 0.0f ? d / len : Vec3(cameraToWorld * Vec4(0.0f, 0.0f, -1.0f, 0.0f));
    return r;
}

CullReason cullDecision(const ViewSetup& view, const Frustum& frustum, std::int32_t cullingMask,
                        const std::array<float, 32>& layerCullDistances, int layer, const Aabb& box) {
    if (layer < 0 || layer > 31 || ((static_cast<std::uint32_t>(cullingMask) >> layer) & 1u) == 0)
        return CullReason::LayerMasked;
    const float limit = layerCullDistances[static_cast<std::size_t>(layer)];
    if (limit > 0.0f) {
        Vec3 eye = view.position();
        Vec3 nearest = glm::clamp(eye, box.min, box.max);
        if (glm::length(nearest - eye) > limit) return CullReason::BeyondLayerDistance;
    }
    if (!frustum.intersects(box)) return CullReason::OutsideFrustum;
    return CullReason::Drawn;
}

}  // namespace engine::render
