#include "game/presentation/first_person_cam.h"

#include "engine/core/object.h"
#include "engine/input/cross_input.h"

namespace ridgeline {

void FirstPersonCam::update() {
    engine::CrossInput in(input());
    yaw += speedH * in.getAxis(engine::input::mouseX);
    pitch -= speedV * in.getAxis(engine::input::mouseY);
    // The engine turns counter-clockwise for positive angles and looks along -Z: a turn to
    // the right and a downward tilt are negative rotations about Y and X.
    const engine::Quat turn = glm::angleAxis(glm::radians(-yaw), engine::Vec3(0.0f, 1.0f, 0.0f));
    const engine::Quat tilt = glm::angleAxis(glm::radians(-pitch), engine::Vec3(1.0f, 0.0f, 0.0f));
    object().setWorldRotation(turn * tilt);
}

}  // namespace ridgeline
