/*
 * Turns flags set from outside into calls on the linked AutoQuality, checked once per frame.
 */
#include "game/quality/demo_remote_control.h"

#include "engine/base/log.h"
#include "game/quality/auto_quality.h"

namespace ridgeline {

void DemoRemoteControl::created() {
    if (!settings) engine::log().error("error");
}

void DemoRemoteControl::update() {
    AutoQuality* adjuster = settings.get();
    // Each flag is cleared even when no adjuster is linked, so a request is dropped rather than
    // kept for later. With all three set, the toggle acts last, on the state that the disable
    // left.
    if (enabledSettingsEnable) {
        enabledSettingsEnable = false;
        if (adjuster) adjuster->enableAutoAdjust();
    }
    if (enabledSettingsDisable) {
        enabledSettingsDisable = false;
        if (adjuster) adjuster->disableAutoAdjust();
    }
    if (toggleEnabled) {
        toggleEnabled = false;
        if (adjuster) adjuster->toggleAutoAdjust();
    }
}

}  // namespace ridgeline
