#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// The menu's searchlights: a Rotator with its speed fixed, on game time like every spinner.
class rotation : public engine::Component {
public:
    static constexpr float speed = 50.0f;
    void update() override;
};

}  // namespace ridgeline
