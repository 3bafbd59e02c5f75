#include "game/presentation/un_scaled_time.h"

#include <vector>

#include "engine/base/clock.h"
#include "engine/core/object.h"

namespace ridgeline {

void UnScaledTime::created() {
    particle = object().getComponent<engine::render::ParticleSystem>();
    // Real time alone moves the effect: stepped on game time as well, it would run at
    // double speed whenever the game is not paused.
    std::vector<engine::render::ParticleSystem*> systems;
    object().getComponentsInChildren(systems, true);
    for (auto* s : systems) s->manualAdvance = true;
}

void UnScaledTime::start() {
    lastTime = clock().realTime();
}

void UnScaledTime::update() {
    const double now = clock().realTime();
    if (auto* p = particle.get()) p->advance(static_cast<float>(now - lastTime), true);
    lastTime = now;
}

}  // namespace ridgeline
