#pragma once
#include "engine/core/component.h"

namespace gore {

// Removes a loose piece after its own time.
class DestroyLimb : public engine::Component {
public:
    float limbDestroyTimer = 15.0f;
    void start() override;
};

}  // namespace gore
