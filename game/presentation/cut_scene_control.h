#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace ridgeline {

// Level 1 opens with its cut scene instead of play; every other level goes straight in.
class CutSceneControl : public engine::Component {
public:
    engine::ObjectRef cutscene, gameplay, env;

    void start() override;
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(cutscene)).field(ENGINE_NAMED(gameplay)).field(ENGINE_NAMED(env));
    }
};

}  // namespace ridgeline
