#include "game/presentation/camera_culling.h"

#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace ridgeline {

void CameraCulling::start() {
    auto* camera = object().getComponent<engine::render::Camera>();
    if (!camera) return;
    camera->layerCullDistances.fill(0.0f);  // 0: up to the far plane
    camera->layerCullDistances[smallSceneryLayer] = smallSceneryDistance;
}

}  // namespace ridgeline
