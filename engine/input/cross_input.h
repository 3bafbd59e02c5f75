#pragma once
// What gameplay code reads: named axes and buttons, keys and the pointer, the same on a
// phone (on-screen controls), a desktop (keyboard, mouse, gamepad) and under automation
// (scripts write engine::Input directly). Read it every frame:
//
//     engine::CrossInput in(input());
//     Vec2 move{in.getAxis(engine::input::horizontal), in.getAxis(engine::input::vertical)};
//     if (in.getButtonDown(engine::input::fire1)) ...
//
// Units. "Horizontal"/"Vertical" lie in -1..1 (right and up positive). "Mouse X"/"Mouse Y"
// are this frame's look deltas (right and up positive): 0.1 per mouse pixel, 0.1 per canvas
// unit of a look-pad drag, so a look sensitivity in degrees per unit suits both.
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {

namespace input {
inline constexpr const char* horizontal = "Horizontal";
inline constexpr const char* vertical = "Vertical";
inline constexpr const char* mouseX = "Mouse X";
inline constexpr const char* mouseY = "Mouse Y";
inline constexpr const char* fire1 = "Fire1";
inline constexpr const char* fire2 = "Fire2";
inline constexpr const char* jump = "Jump";
inline constexpr const char* reload = "Reload";
inline constexpr const char* aim = "Aim";
}  // namespace input

// Keys that stand in for a named axis or button on a keyboard.
struct KeyAxis {
    std::string name;
    std::vector<std::string> negative;
    std::vector<std::string> positive;
};
struct KeyButton {
    std::string name;
    std::vector<std::string> keys;
};

struct Bindings {
    std::vector<KeyAxis> axes;
    std::vector<KeyButton> buttons;
    // WASD and arrows move; Space jumps; R reloads; left Ctrl fires; right mouse ("Fire2")
    // and left Shift aim.
    static const Bindings& desktop();
};

class CrossInput {
public:
    // A view for the current frame; the bindings must outlive it.
    explicit CrossInput(Input& input, const Bindings& bindings = Bindings::desktop())
        : input_(input), bindings_(&bindings) {}
    CrossInput(Input& input, const Bindings&& bindings) = delete;

    // The named axis: what the devices hold (stick, script, gamepad) combined with its keys.
    // Axes driven by keys are clamped to -1..1; look deltas are not.
    float getAxis(const std::string& name) const;
    // Named buttons, held by any device or by one of their keys.
    bool getButton(const std::string& name) const;
    bool getButtonDown(const std::string& name) const;  // went down this frame
    bool getButtonUp(const std::string& name) const;    // went up this frame
    // A single key or button name as the devices report it ("J", "Escape", "Space").
    bool getKey(const std::string& key) const { return input_.button(key); }
    bool getKeyDown(const std::string& key) const { return input_.buttonDown(key); }
    bool getKeyUp(const std::string& key) const { return input_.buttonUp(key); }

    // The primary pointer (mouse or first finger), viewport coordinates 0..1, y down.
    Vec2 pointerPosition() const { return input_.pointer(); }
    bool pointerHeld() const { return input_.pointerHeld(); }
    bool pointerDown() const { return input_.pointerDown(); }
    bool pointerReleased() const { return input_.pointerReleased(); }
    const std::vector<Touch>& touches() const { return input_.touches(); }

    bool cursorVisible() const { return input_.cursorVisible(); }
    void setCursorVisible(bool visible) { input_.setCursorVisible(visible); }
    bool cursorLocked() const { return input_.cursorLocked(); }
    void setCursorLocked(bool locked) { input_.setCursorLocked(locked); }

private:
    const KeyButton* buttonBinding(const std::string& name) const;
    bool anyKey(const std::vector<std::string>& keys, bool lastFrame) const;
    bool combinedHeld(const std::string& name, bool lastFrame) const;

    Input& input_;
    const Bindings* bindings_;
};

}  // namespace engine
