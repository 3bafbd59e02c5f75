#include "kits/shooter/look_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "kits/shooter/player_input.h"

namespace shooter {

void LookControl::start() {
    // Take over whatever way the object was turned when it was placed.
    engine::Vec3 f = object().forward();
    yaw_ = glm::degrees(std::atan2(-f.x, -f.z));
    if (!cameraObject)
        for (auto* child : object().children())
            if (child->tag() == "MainCamera") cameraObject = child;
    apply();
}

void LookControl::setYawPitch(float yawDegrees, float pitchDegrees) {
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
    yaw_ = std::remainder(yawDegrees, 360.0f);
    pitch_ = std::clamp(pitchDegrees, minimumPitch, maximumPitch);
    apply();
}

void LookControl::addRecoil(float upDegrees, float sideDegrees) {
    if (!std::isfinite(upDegrees) || !std::isfinite(sideDegrees)) return;
    // A third of the kick stays, as the muzzle climbs under sustained fire.
    pitch_ = std::clamp(pitch_ + upDegrees * 0.35f, minimumPitch, maximumPitch);
    recoil_ += upDegrees * 0.65f;
    yaw_ += sideDegrees;
    apply();
}

void LookControl::update() {
    onFrame(*this);
    // A paused game does not turn; slow motion still does, the deltas are per frame.
    if (clock().timeScale() <= 0.0f) return;
    PlayerInput in(engine());
    engine::Vec2 look = in.look();
    float s = effectiveSensitivity();
    if (std::isfinite(look.x) && std::isfinite(look.y) && std::isfinite(s)) {
        yaw_ = std::remainder(yaw_ - look.x * s, 360.0f);
        pitch_ = std::clamp(pitch_ + (invertY ? -look.y : look.y) * s, minimumPitch, maximumPitch);
    }
    recoil_ -= recoil_ * std::min(1.0f, recoilRecovery * clock().deltaTime());
    apply();
}

void LookControl::apply() {
    object().local().rotation = engine::eulerDegrees(0.0f, yaw_, 0.0f);
    if (auto* cam = cameraObject.get())
        cam->local().rotation =
            engine::eulerDegrees(std::clamp(pitch_ + recoil_, minimumPitch, maximumPitch), 0.0f, 0.0f);
}

void LookControl::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(sensitivity)).field("yaw", yaw_).field("pitch", pitch_);
}

}  // namespace shooter
