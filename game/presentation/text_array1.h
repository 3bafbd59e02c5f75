#pragma once
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

// Types out, once, whatever text its label was given.
class TextArray1 : public engine::Component {
public:
    float letterPause = 0.1f;
    std::string message;
    engine::Ref<engine::ui::Text> textComp;

    void start() override;
    void t1();
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(letterPause)).field(ENGINE_NAMED(message));
    }
};

}  // namespace ridgeline
