#pragma once
#include <vector>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ridgeline {

// Scenery that is only there for the editor's eye (or another level) goes away at start.
class TurnOffEnv : public engine::Component {
public:
    std::vector<engine::ObjectRef> env;

    void start() override {
        for (const auto& o : env) engine::setActive(o, false);
    }
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(env)); }
};

}  // namespace ridgeline
