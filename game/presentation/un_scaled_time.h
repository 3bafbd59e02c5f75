#pragma once
#include "engine/core/component.h"
#include "engine/base/handle.h"
#include "engine/render/particle_system.h"

namespace ridgeline {

// Plays an effect on real time, so it goes on while the game is paused (the victory panel).
class UnScaledTime : public engine::Component {
public:
    engine::Ref<engine::render::ParticleSystem> particle;
    double lastTime = 0.0;

    void created() override;
    void start() override;
    void update() override;
};

}  // namespace ridgeline
