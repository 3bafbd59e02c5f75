/*
 * Sets draw distances per layer on the camera of its own object, once, at start.
 */
#include "game/presentation/camera_culling.h"

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "game/data/layers.h"

namespace ridgeline {

void CameraCulling::start() {
    auto* camera = object().getComponent<engine::render::Camera>();
    if (!camera) return;
    camera->layerCullDistances.fill(0.0f);  // 0: up to the far plane
    // Set after the fill, which would otherwise wipe these two limits.
    camera->layerCullDistances[layers::smallScenery] = smallSceneryDistance;
    camera->layerCullDistances[layers::grass] = grassDistance;
}

}  // namespace ridgeline
