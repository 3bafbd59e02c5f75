#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace ridgeline {

class AutoQuality;

// The fly-over camera of the level-1 cut scene switches the quality auto-adjuster: the
// switches are one-shot requests set by the camera's flight (or the scene).
class FlyOverCamScript : public engine::Component {
public:
    engine::ObjectRef settingsManager;
    bool enabledSettingsEnable = false;
    bool enabledSettingsDisable = false;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(settingsManager)).field(ENGINE_NAMED(enabledSettingsEnable));
        d.field(ENGINE_NAMED(enabledSettingsDisable));
    }

private:
    engine::Ref<AutoQuality> adjuster_;
};

}  // namespace ridgeline
