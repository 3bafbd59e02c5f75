#pragma once
#include "kits/gore/dissolve.h"

namespace gore {

// A tap after a countdown starts the sweep.
class DissolveAfterSeconds : public DissolveTrigger {
public:
    bool timerOver = false;
    float timeToDissolve = 0.0f;

    void update() override;
    void describe(engine::Describer& d) override;
};

}  // namespace gore
