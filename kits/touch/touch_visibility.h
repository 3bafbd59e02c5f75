#pragma once
#include "engine/core/component.h"

namespace touch {

// Shows the on-screen controls to a player who uses them and hides them from one at a
// keyboard and mouse. They start shown on a device with a touch screen, appear with the
// first finger, and go again after `hideAfter` real seconds of keyboard or mouse use with
// no finger. The platform's touch-controls switch (--touch) keeps them shown. Input that
// names the controls' buttons and axes (scripts, keys) works whether they show or not.
class TouchVisibility : public engine::Component {
public:
    engine::ObjectRef controls;
    float hideAfter = 4.0f;
    bool shown = false;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(controls)).field(ENGINE_NAMED(shown));
    }

private:
    void show(bool visible);
    double lastTouch_ = 0.0;
};

}  // namespace touch
