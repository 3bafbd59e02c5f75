#pragma once
#include "engine/core/component.h"
#include "engine/base/handle.h"

namespace ridgeline {

// Level 1 opens with its cut scene instead of play; every other level goes straight in.
class CutSceneControl : public engine::Component {
public:
    engine::ObjectRef cutscene, gameplay, env;

    void start() override;
    void describe(engine::Describer& d) override {
        d.field("cutscene", cutscene).field("gameplay", gameplay).field("env", env);
    }
};

}  // namespace ridgeline
