#include "game/presentation/fly_over_cam_script.h"

#include "engine/core/object.h"
#include "game/quality/auto_quality.h"

namespace ridgeline {

void FlyOverCamScript::start() {
    if (engine::Object* o = settingsManager.get()) adjuster_ = o->getComponent<AutoQuality>();
}

void FlyOverCamScript::update() {
    // A request is used up even without an adjuster, so it cannot fire much later.
    if (enabledSettingsEnable) {
        enabledSettingsEnable = false;
        if (auto* a = adjuster_.get()) a->enableAutoAdjust();
    }
    if (enabledSettingsDisable) {
        enabledSettingsDisable = false;
        if (auto* a = adjuster_.get()) a->disableAutoAdjust();
    }
}

}  // namespace ridgeline
