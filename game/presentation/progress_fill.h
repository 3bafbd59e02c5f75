#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Fills its object's image from 0 to 1 over `seconds` after it becomes active: the
// loading screens' progress bars. Real time keeps it moving while game time stands still.
class ProgressFill : public engine::Component {
public:
    float seconds = 3.0f;
    bool realTime = false;
    void enabled() override;
    void update() override;
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(seconds)).field(ENGINE_NAMED(realTime));
    }

private:
    double startedAt_ = 0.0;
    double now() const;
};

}  // namespace ridgeline
