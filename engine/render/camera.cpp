/*
 * Turns a camera's transform, lens fields and viewport into view and projection data, and uses it
 * to convert between screen, viewport and world and to cull renderers. Rays, projected points and
 * cull decisions build a new view setup on each call, so they follow the current fields.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/display.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"

namespace engine::render {

Vec2 Camera::screenSize() const {
    const Display& d = display();
    return {static_cast<float>(d.width()), static_cast<float>(d.height())};
}

float Camera::aspect() const {
    Vec2 s = screenSize();
    float w = s.x * viewport.w, h = s.y * viewport.h;
    // Example: an 800 by 600 screen with w = 0.5 and h = 1 gives 400 / 600, about 0.67. An empty
    // viewport gives 1 instead of dividing by zero.
    return h > 0.0f && w > 0.0f ? w / h : 1.0f;
}

ViewSetup Camera::viewSetup(Vec2 screen) const {
    ViewSetup v;
    // Scale would skew rays and culling; a camera is placed by position and rotation only.
    v.cameraToWorld =
        glm::translate(Mat4(1.0f), object().worldPosition()) * glm::mat4_cast(object().worldRotation());
    v.fieldOfView = fieldOfView;
    float w = screen.x * viewport.w, h = screen.y * viewport.h;
    v.aspect = h > 0.0f && w > 0.0f ? w / h : 1.0f;
    v.nearClip = nearClip;
    v.farClip = farClip;
    v.orthographic = orthographic;
    v.orthographicSize = orthographicSize;
    return v;
}

ViewSetup Camera::viewSetup() const {
    return viewSetup(screenSize());
}

Ray Camera::viewportPointToRay(Vec2 p) const {
    return viewSetup().viewportRay(p);
}

Ray Camera::screenPointToRay(Vec2 screenPoint) const {
    Vec2 s = screenSize();
    Vec2 origin(viewport.x * s.x, viewport.y * s.y);
    Vec2 size(viewport.w * s.x, viewport.h * s.y);
    // Example: with x = 0.5 and w = 0.5 on an 800 pixel wide screen, pixel 600 gives (600 - 400) /
    // 400 = 0.5. Points outside the viewport are not clamped.
    Vec2 p((screenPoint.x - origin.x) / (size.x > 0.0f ? size.x : 1.0f),
           (screenPoint.y - origin.y) / (size.y > 0.0f ? size.y : 1.0f));
    return viewportPointToRay(p);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    ViewSetup v = viewSetup();
    Vec4 viewPos = v.view() * Vec4(world, 1.0f);
    Vec4 clip = v.projection() * viewPos;
    // In perspective, w is 0 for a point in the camera's own plane, which has no projection; the
    // viewport's centre stands in.
    if (clip.w == 0.0f) return {0.5f, 0.5f, -viewPos.z};
    Vec3 ndc = Vec3(clip) / clip.w;
    // y is flipped because it points up in ndc and down in the viewport. Points behind the camera
    // get a negative z.
    return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f, -viewPos.z};
}

CullReason Camera::cullDecision(const MeshRenderer& renderer) const {
    ViewSetup v = viewSetup();
    Frustum f = Frustum::fromViewProjection(v.projection() * v.view());
    return render::cullDecision(v, f, cullingMask, layerCullDistances, renderer.object().layer(),
                                renderer.worldBounds());
}

Camera* Camera::main(const Scene& scene) {
    // The first enabled camera found wins; tagged objects without one are passed over.
    for (Object* o : scene.findObjectsWithTag("MainCamera"))
        if (auto* c = o->getComponent<Camera>(); c && c->isEnabled()) return c;
    return nullptr;
}

void Camera::describe(Describer& d) {
    d.field(ENGINE_NAMED(fieldOfView))
        .field(ENGINE_NAMED(farClip))
        .field(ENGINE_NAMED(cullingMask))
        .field(ENGINE_NAMED(depth));
}

}  // namespace engine::render
