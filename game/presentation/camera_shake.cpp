/*
 * Places its object each frame at a remembered centre plus an offset summed from four noise
 * sources, two for each axis. start() must come first, since it records the centre and creates the
 * sources.
 */
#include "game/presentation/camera_shake.h"

#include "engine/base/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace ridgeline {

void CameraShake::start() {
    initPos = object().worldPosition();
    auto& random = engine().random();
    noiseBigX.emplace(bigSpeed, random.next("camera.shake"));
    noiseBigY.emplace(bigSpeed, random.next("camera.shake"));
    noiseSmallX.emplace(smallSpeed, random.next("camera.shake"));
    noiseSmallY.emplace(smallSpeed, random.next("camera.shake"));
}

void CameraShake::update() {
    // The four sources are created together, so testing one answers for all.
    if (!noiseBigX) return;
    const float dt = clock().deltaTime();
    const float bigX = noiseBigX->read(dt), bigY = noiseBigY->read(dt);
    const float smallX = noiseSmallX->read(dt), smallY = noiseSmallY->read(dt);
    // Measured from initPos and not from the current position, so offsets never add up to a drift.
    // With the default radii, readings of 1 from both X sources shift it by 3.0 + 0.5 = 3.5.
    object().setWorldPosition(initPos + engine::Vec3(bigX * bigRadius + smallX * smallRadius,
                                                     bigY * bigRadius + smallY * smallRadius, 0.0f));
}

void CameraShake::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(bigRadius)).field(ENGINE_NAMED(bigSpeed)).field(ENGINE_NAMED(smallRadius));
    d.field(ENGINE_NAMED(smallSpeed));
}

}  // namespace ridgeline
