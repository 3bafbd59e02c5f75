#pragma once
#include "kits/gore/dissolve.h"

namespace gore {

// A tap while the pointer is over the object starts the sweep.
class DissolveOnClick : public DissolveTrigger {
public:
    bool mouseOver = false;

    void update() override;
    void describe(engine::Describer& d) override;

private:
    void trackPointer();
};

}  // namespace gore
