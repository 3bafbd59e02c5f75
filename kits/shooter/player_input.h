#pragma once
// What the player's controls mean this frame, read through the engine's named input, so
// the on-screen stick and buttons, keyboard and mouse, gamepads and automation scripts all
// drive the player the same way.
#include "engine/base/math.h"
#include "engine/input/cross_input.h"
#include "engine/input/input.h"

namespace engine {
class Engine;
}

namespace shooter {

inline constexpr const char* sprint = "Sprint";
inline constexpr const char* crouch = "Crouch";
inline constexpr const char* switchWeapon = "Switch";
// The engine's desktop bindings plus the kit's own: sprint, crouch and weapon switch.
const engine::Bindings& shooterBindings(engine::Engine& engine);

class PlayerInput {
public:
    explicit PlayerInput(engine::Engine& engine);

    engine::Vec2 move() const;  // x right, y forward, length at most 1
    engine::Vec2 look() const;  // this frame's look deltas, right and up positive
    bool fireHeld() const { return in_.getButton(engine::input::fire1); }
    bool fireDown() const { return in_.getButtonDown(engine::input::fire1); }
    bool aimHeld() const { return in_.getButton(engine::input::aim); }
    bool jumpDown() const { return in_.getButtonDown(engine::input::jump); }
    bool reloadDown() const { return in_.getButtonDown(engine::input::reload); }
    bool sprintHeld() const { return in_.getButton(shooter::sprint); }
    bool crouchHeld() const { return in_.getButton(shooter::crouch); }
    bool switchDown() const { return in_.getButtonDown(shooter::switchWeapon); }
    // 1..9 for a number key that went down this frame, else 0.
    int slotKeyDown() const;
    float scroll() const { return in_.getAxis("Mouse ScrollWheel"); }

private:
    engine::CrossInput in_;
};

}  // namespace shooter
