/*
 * Spins objects a little each frame, scaled by the frame's time so that the speed does not depend
 * on the frame rate.
 */
#include "game/presentation/rotator.h"

#include "engine/base/clock.h"
#include "engine/core/object.h"

namespace ridgeline {

namespace presentation {
void turnAboutUp(engine::Component& c, float degrees) {
    auto& local = c.object().local();
    // Multiplying on the right turns in the object's own frame, so a tilted object spins about its
    // tilted axis.
    local.rotation = local.rotation * glm::angleAxis(glm::radians(degrees), engine::Vec3(0.0f, 1.0f, 0.0f));
}
}  // namespace presentation

void Rotator::update() {
    presentation::turnAboutUp(*this, RotationSpeed * clock().deltaTime());
}

}  // namespace ridgeline
