#include "game/combat/spawn_delay.h"

#include "engine/core/object.h"

namespace ridgeline {

void SpawnDelay::start() {
    if (seconds <= 0.0f) {
        release();
        return;
    }
    schedule([this] { release(); }, seconds);
}

void SpawnDelay::release() {
    // It stays on once done, as a spawner's released wave does: scripts read it so.
    if (engine::Object* w = wave.get()) w->setActive(true);
}

}  // namespace ridgeline
