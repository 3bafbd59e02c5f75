/*
 * Changes a camera's far plane together with a flag kept on the camera's object, which holds()
 * lets other code test before it moves the plane.
 */
#include "game/presentation/far_clip_hold.h"

#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace ridgeline {

void FarClipHold::hold(engine::render::Camera& camera, float distance) {
    engine::Object& o = camera.object();
    auto* h = o.getComponent<FarClipHold>();
    if (!h) h = &o.addComponent<FarClipHold>();
    // A flag and not a count: one release() ends any number of holds.
    h->held = true;
    camera.farClip = distance;
}

void FarClipHold::release(engine::render::Camera& camera, float distance) {
    if (auto* h = camera.object().getComponent<FarClipHold>()) h->held = false;
    camera.farClip = distance;
}

bool FarClipHold::holds(const engine::Object& cameraObject) {
    const auto* h = cameraObject.getComponent<FarClipHold>();
    return h && h->held;
}

}  // namespace ridgeline
