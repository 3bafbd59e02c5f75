#include "kits/shooter/player_input.h"

#include <glm/geometric.hpp>
#include <string>

namespace shooter {

const engine::Bindings& shooterBindings() {
    static const engine::Bindings bindings = [] {
        engine::Bindings b = engine::Bindings::desktop();
        b.buttons.push_back({controls::sprint, {"LeftShift", "Gamepad LeftStick"}});
        b.buttons.push_back({controls::crouch, {"C", "Gamepad B"}});
        b.buttons.push_back({controls::switchWeapon, {"Q", "Tab", "Gamepad Y"}});
        return b;
    }();
    return bindings;
}

engine::Vec2 PlayerInput::move() const {
    engine::Vec2 m(in_.getAxis(engine::input_names::horizontal), in_.getAxis(engine::input_names::vertical));
    float len = glm::length(m);
    return len > 1.0f ? m / len : m;
}

engine::Vec2 PlayerInput::look() const {
    return {in_.getAxis(engine::input_names::mouseX), in_.getAxis(engine::input_names::mouseY)};
}

int PlayerInput::slotKeyDown() const {
    for (int i = 1; i <= 9; ++i)
        if (in_.getKeyDown(std::to_string(i))) return i;
    return 0;
}

}  // namespace shooter
