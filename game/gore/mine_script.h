#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Blows up any character whose limb touches it; it stays armed.
class MineScript : public engine::Component {
public:
    void triggerEnter(engine::Object& other) override;
};

}  // namespace ridgeline
