/*
 * Turns its object by the fixed speed times the frame's game time, using Rotator's helper.
 */
#include "game/presentation/rotation.h"

#include "engine/base/clock.h"
#include "game/presentation/rotator.h"

namespace ridgeline {

void rotation::update() {
    presentation::turnAboutUp(*this, speed * clock().deltaTime());
}

}  // namespace ridgeline
