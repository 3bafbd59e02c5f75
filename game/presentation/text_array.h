#pragma once
#include <array>
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

// Types `message` into `label` one character at a time: each character, then a frame, then
// `letterPause` seconds of game time (a negative pause ends on the next frame, so each
// character takes two frames).
engine::Routine TypeText(engine::Ref<engine::ui::Text> label, std::string message, float letterPause);

// Cycles the loading screen's tips: a new one every 3 seconds, each typed from an empty label.
class TextArray : public engine::Component {
public:
    float letterPause = 0.1f;
    std::string message;
    engine::Ref<engine::ui::Text> textComp;
    std::array<std::string, 4> text;
    int i = 0;

    void start() override;
    void t1();
    void describe(engine::Describer& d) override;

private:
    engine::Routine typeAndAdvance(std::string typed);
};

}  // namespace ridgeline
