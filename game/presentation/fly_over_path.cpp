/*
 * Moves its object along a spline and ends with a single hand-over. start() sets the first pose
 * and raises the disable request; update() advances the time until progress reaches 1, then raises
 * the enable request. place() eases the time and pointAt() turns it into a position. The time
 * scale is not restored here, so that is left to whatever starts play.
 */
#include "game/presentation/fly_over_path.h"

#include <algorithm>
#include <cmath>

#include "engine/base/clock.h"
#include "engine/core/object.h"
#include "game/presentation/first_person_cam.h"
#include "game/presentation/fly_over_cam_script.h"

namespace ridgeline {

engine::Vec3 FlyOverPath::pointAt(float t) const {
    if (points.empty()) return object().worldPosition();
    if (points.size() == 1) return points.front();
    // Catmull-Rom through every point, ends repeated: passes through each without corners.
    const float span = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
    // At t = 1 span equals the last index; the min keeps i on the last segment, with u = 1, so
    // points[i + 1] exists. With five points, t = 0.6 gives span 2.4, i = 2 and u = 0.4.
    const std::size_t i = std::min(static_cast<std::size_t>(span), points.size() - 2);
    const float u = span - static_cast<float>(i);
    const engine::Vec3& p0 = points[i == 0 ? 0 : i - 1];
    const engine::Vec3& p1 = points[i];
    const engine::Vec3& p2 = points[i + 1];
    const engine::Vec3& p3 = points[std::min(i + 2, points.size() - 1)];
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

void FlyOverPath::place(float t) {
    // Eased at both ends, so the flight starts and settles gently.
    const float eased = t * t * (3.0f - 2.0f * t);
    const engine::Vec3 at = pointAt(eased);
    object().setWorldPosition(at);
    const engine::Vec3 toward = lookAt - at;
    // Too close to the target there is no direction to normalise, so the rotation stays as it was.
    if (glm::length(toward) > 1e-3f)
        object().setWorldRotation(glm::quatLookAt(glm::normalize(toward), engine::Vec3(0.0f, 1.0f, 0.0f)));
}

void FlyOverPath::start() {
    if (holdGameTime) clock().setTimeScale(0.0f);
    if (auto* script = object().getComponent<FlyOverCamScript>()) script->enabledSettingsDisable = true;
    engine::setActive(reveal, false);
    place(0.0f);
}

void FlyOverPath::update() {
    if (finished_) return;
    // Scaled time would stand still while the time scale is 0, and the flight with it.
    elapsed_ += clock().unscaledDeltaTime();
    // Capped so that a long last frame still lands exactly on the end point.
    const float t = std::min(progress(), 1.0f);
    place(t);
    if (t < 1.0f) return;
    finished_ = true;
    if (auto* script = object().getComponent<FlyOverCamScript>()) script->enabledSettingsEnable = true;
    engine::setActive(reveal, true);
    // Once it has landed, the player may look around from there until play starts.
    if (auto* look = object().getComponent<FirstPersonCam>()) {
        // Takes the free-look angles from the final view, so that it does not jump on the first
        // look update. Facing -Z gives yaw 0 and facing +X gives 90; the clamp keeps rounding from
        // pushing asin out of its domain.
        const engine::Vec3 f = object().forward();
        look->yaw = glm::degrees(std::atan2(f.x, -f.z));
        look->pitch = glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
        look->setEnabled(true);
    }
}

}  // namespace ridgeline
