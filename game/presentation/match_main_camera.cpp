/*
 * Copies the main camera's world pose, field of view and viewport to this object's own camera on
 * each late update.
 */
#include "game/presentation/match_main_camera.h"

#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace ridgeline {

void MatchMainCamera::lateUpdate() {
    auto* own = object().getComponent<engine::render::Camera>();
    auto* main = engine::render::Camera::main(scene());
    // When this camera is itself the main one, there is nothing to follow.
    if (!own || !main || main == own) return;
    object().setWorldPosition(main->object().worldPosition());
    object().setWorldRotation(main->object().worldRotation());
    own->fieldOfView = main->fieldOfView;
    own->viewport = main->viewport;
}

}  // namespace ridgeline
