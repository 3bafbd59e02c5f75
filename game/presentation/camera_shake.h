#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/base/math.h"
#include "game/presentation/noise.h"

namespace ridgeline {

// A slow wide sway with a quicker small tremble on top, about the spot where it started;
// only sideways and up and down.
class CameraShake : public engine::Component {
public:
    float bigRadius = 3.0f;
    float bigSpeed = 0.5f;
    float smallRadius = 0.5f;
    float smallSpeed = 2.0f;
    engine::Vec3 initPos{0.0f};
    std::optional<Noise> noiseBigX, noiseBigY, noiseSmallX, noiseSmallY;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;
};

}  // namespace ridgeline
