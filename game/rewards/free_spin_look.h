#pragma once
// The wheel's FREE SPIN button through the twelve-hour rest: greyed, with the time left on
// it, and lit again the frame the turn is free. It only changes the look; a press while
// resting still reaches the wheel, which answers with its click and nothing more.
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

class SpinWheel;

class FreeSpinLook : public engine::Component {
public:
    engine::Ref<SpinWheel> wheel;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> label;

    // Late, after the wheel's own update has unlocked the turn or moved its countdown.
    void lateUpdate() override;
    void start() override { lateUpdate(); }
    void describe(engine::Describer& d) override;

    bool resting() const { return resting_; }

private:
    bool resting_ = false;
};

}  // namespace ridgeline
