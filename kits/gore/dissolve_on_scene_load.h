#pragma once
#include "kits/gore/dissolve.h"

namespace gore {

// Sweeps from the moment the scene starts; the material must already be a dissolve one.
class DissolveOnSceneLoad : public DissolveSweep {
public:
    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;
};

}  // namespace gore
