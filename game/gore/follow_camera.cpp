/*
 * Moves the camera towards its target's offset position after the frame's updates, then turns it
 * to face the target.
 */
#include "game/gore/follow_camera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"

using namespace engine;

namespace ridgeline {

void FollowCamera::start() {
    place(1.0f);
}

void FollowCamera::lateUpdate() {
    // At smoothing 4, a 0.1 second frame covers 0.4 of the remaining distance; the clamp prevents
    // overshoot.
    place(std::clamp(clock().deltaTime() * smoothing, 0.0f, 1.0f));
}

void FollowCamera::place(float t) {
    Object* o = target.get();
    if (!o) return;
    Vec3 focus = o->worldPosition() + Vec3(0.0f, lookHeight, 0.0f);
    Vec3 want = o->worldPosition() + offset;
    Vec3 now = glm::mix(object().worldPosition(), want, t);
    object().setWorldPosition(now);
    Vec3 dir = focus - now;
    if (glm::length(dir) > 1e-4f)
        object().setWorldRotation(glm::quatLookAt(glm::normalize(dir), Vec3(0, 1, 0)));
}

}  // namespace ridgeline
