#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Fixes the frame rate at `rate` when the scene starts, vertical sync off, as FrameCap does.
class TargetFrame : public engine::Component {
public:
    int rate = 0;
    void start() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(rate)); }
};

}  // namespace ridgeline
