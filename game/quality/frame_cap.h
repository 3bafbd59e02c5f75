#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Fix the scene's frame rate when it starts: vertical sync off, the target rate set. In the
// battle scene the controller also sets 30 at its start; whichever start step runs last
// wins, and the engine runs start steps in the order the objects were built.
class FrameCap : public engine::Component {
public:
    int frameRate = 0;
    void start() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(frameRate)); }
};

}  // namespace ridgeline
