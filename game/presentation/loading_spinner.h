#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Turns a radially filled image on real time, so it keeps moving while game time stands still.
class LoadingSpinner : public engine::Component {
public:
    float turnsPerSecond = 0.8f;
    void update() override;
};

}  // namespace ridgeline
