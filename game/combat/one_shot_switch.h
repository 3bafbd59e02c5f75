#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Lets the player switch the last-bullet camera on and off ("oneshot").
class OneShotSwitch : public engine::Component {
public:
    void OnToggle();
    void start() override;
};

}  // namespace ridgeline
