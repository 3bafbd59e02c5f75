#pragma once
// Shows a slider's value beside it, two decimals, whoever moved it: a drag, a handler that
// rounds it, or a panel's start that reads it from the profile.
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

class SliderReadout : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Text> text;

    void lateUpdate() override;
    void start() override { lateUpdate(); }
};

}  // namespace ridgeline
