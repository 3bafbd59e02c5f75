#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace ridgeline {

class AutoQuality;

// One-shot requests to the quality auto-adjuster, set by a button or an animation and
// carried out on the next frame: on, then off, then toggle.
class DemoRemoteControl : public engine::Component {
public:
    engine::Ref<AutoQuality> settings;
    bool enabledSettingsEnable = false;
    bool enabledSettingsDisable = false;
    bool toggleEnabled = false;

    void created() override;
    void update() override;
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(enabledSettingsEnable))
            .field(ENGINE_NAMED(enabledSettingsDisable))
            .field(ENGINE_NAMED(toggleEnabled));
    }
};

}  // namespace ridgeline
