#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "kits/shooter/hook.h"

namespace shooter {

// Mouse and look-pad aiming: "Mouse X" turns this object (yaw), "Mouse Y" tilts the camera
// object (pitch). `sensitivity` is degrees per unit of look delta; it is read every frame,
// after onFrame has run, so a game can set it from its settings each frame.
class LookControl : public engine::Component {
public:
    float sensitivity = 3.2f;
    float minimumPitch = -80.0f;
    float maximumPitch = 80.0f;
    bool invertY = false;
    float zoomFactor = 1.0f;      // scopes slow the turn down by the zoom, so aim stays steady
    float recoilRecovery = 6.0f;  // how quickly the kick settles, per second
    engine::ObjectRef cameraObject;

    // Extension point: every frame, before the look is applied.
    Hook<LookControl&> onFrame;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_ + recoil_; }
    // Degrees per unit that the look deltas of this frame are multiplied by.
    // Aim slowdown: a game may take some speed off the look while the crosshair is on a
    // target (1 leaves it as it is).
    float slowdown = 1.0f;
    float effectiveSensitivity() const { return sensitivity * zoomFactor * slowdown; }
    void setYawPitch(float yawDegrees, float pitchDegrees);
    // A shot's kick: the view jumps up (and sideways), then mostly settles back.
    void addRecoil(float upDegrees, float sideDegrees);

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    void apply();
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float recoil_ = 0.0f;
};

}  // namespace shooter
