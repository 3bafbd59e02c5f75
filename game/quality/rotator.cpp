/*
 * Two spinners share one helper that turns an object by an angle worked out from speed and frame
 * time.
 */
#include "game/quality/rotator.h"

#include "engine/base/clock.h"
#include "engine/core/object.h"

namespace ridgeline {

void turnAboutUp(engine::Component& c, float degrees) {
    auto& local = c.object().local();
    // The new turn goes on the right, so it is about the object's own up axis, not its parent's.
    local.rotation = local.rotation * glm::angleAxis(glm::radians(degrees), engine::Vec3(0.0f, 1.0f, 0.0f));
}

void Rotator::update() {
    turnAboutUp(*this, RotationSpeed * clock().deltaTime());
}

void rotation::update() {
    turnAboutUp(*this, speed * clock().deltaTime());
}

}  // namespace ridgeline
