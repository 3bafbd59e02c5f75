/*
 * Makes the kit's control bindings once per engine and turns the named axes and keys into the
 * movement, look and weapon-slot values that the player's components read.
 */
#include "kits/shooter/player_input.h"

#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace shooter {

namespace {

// Kept in the engine's services, so a reader never outlives the bindings it points at.
struct ShooterBindings {
    engine::Bindings bindings;
};

}  // namespace

const engine::Bindings& shooterBindings(engine::Engine& engine) {
    if (auto* kept = engine.services().get<ShooterBindings>()) return kept->bindings;
    auto kept = std::make_shared<ShooterBindings>();
    engine::Bindings& b = kept->bindings;
    b = engine::Bindings::desktop();
    b.buttons.push_back({shooter::sprint, {"LeftShift", "Gamepad LeftStick"}});
    b.buttons.push_back({shooter::crouch, {"C", "Gamepad B"}});
    b.buttons.push_back({shooter::switchWeapon, {"Q", "Tab", "Gamepad Y"}});
    engine.services().set<ShooterBindings>(std::move(kept));
    // Still valid after the move: the services now hold the object that b refers into.
    return b;
}

PlayerInput::PlayerInput(engine::Engine& engine) : in_(engine.input(), shooterBindings(engine)) {}

engine::Vec2 PlayerInput::move() const {
    engine::Vec2 m(in_.getAxis(engine::input::horizontal), in_.getAxis(engine::input::vertical));
    float len = glm::length(m);
    // Only longer vectors are shortened: (1, 1) becomes about (0.71, 0.71), so diagonals are no
    // faster, while a half-pushed stick keeps its smaller value.
    return len > 1.0f ? m / len : m;
}

engine::Vec2 PlayerInput::look() const {
    return {in_.getAxis(engine::input::mouseX), in_.getAxis(engine::input::mouseY)};
}

// With several number keys pressed in one frame the lowest wins.
int PlayerInput::slotKeyDown() const {
    for (int i = 1; i <= 9; ++i)
        if (in_.getKeyDown(std::to_string(i))) return i;
    return 0;
}

}  // namespace shooter
