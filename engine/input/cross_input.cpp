/*
 * Merges what the devices report with keyboard bindings, so that gameplay reads one value per
 * named axis or button. It stores no button state of its own: presses and releases come from
 * comparing the merged state of this frame with that of the last.
 */
#include "engine/input/cross_input.h"

#include <algorithm>

namespace engine {

// Built on the first call and kept for the rest of the program, so a CrossInput may hold a pointer
// to it.
const Bindings& Bindings::desktop() {
    static const Bindings bindings{
        {
            {input::horizontal, {"A", "Left", "Gamepad DpadLeft"}, {"D", "Right", "Gamepad DpadRight"}},
            {input::vertical, {"S", "Down", "Gamepad DpadDown"}, {"W", "Up", "Gamepad DpadUp"}},
        },
        {
            {input::fire1, {"LeftCtrl"}},
            {input::aim, {"Fire2"}},
            {input::jump, {"Space", "Gamepad A"}},
            {input::reload, {"R", "Gamepad X"}},
        },
    };
    return bindings;
}

const KeyButton* CrossInput::buttonBinding(const std::string& name) const {
    auto it = std::find_if(bindings_->buttons.begin(), bindings_->buttons.end(),
                           [&](const KeyButton& b) { return b.name == name; });
    return it == bindings_->buttons.end() ? nullptr : &*it;
}

bool CrossInput::anyKey(const std::vector<std::string>& keys, bool lastFrame) const {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) {
        return lastFrame ? input_.buttonHeldLastFrame(k) : input_.button(k);
    });
}

float CrossInput::getAxis(const std::string& name) const {
    const float held = input_.axis(name);
    for (const auto& a : bindings_->axes) {
        if (a.name != name) continue;
        // Opposite keys held together cancel to 0.
        const float keys =
            (anyKey(a.positive, false) ? 1.0f : 0.0f) - (anyKey(a.negative, false) ? 1.0f : 0.0f);
        // A stick at 0.5 plus a positive key makes 1.5, which is cut to 1. An axis without
        // bindings skips this and is returned unclamped.
        return std::clamp(held + keys, -1.0f, 1.0f);
    }
    return held;
}

bool CrossInput::combinedHeld(const std::string& name, bool lastFrame) const {
    if (lastFrame ? input_.buttonHeldLastFrame(name) : input_.button(name)) return true;
    const KeyButton* b = buttonBinding(name);
    return b && anyKey(b->keys, lastFrame);
}

bool CrossInput::getButton(const std::string& name) const {
    return combinedHeld(name, false);
}

// Edges of the combined state: pressing the key while the mouse already holds the button
// is no new press.
bool CrossInput::getButtonDown(const std::string& name) const {
    return combinedHeld(name, false) && !combinedHeld(name, true);
}
// Letting go of the mouse button while a bound key is still down is no release.
bool CrossInput::getButtonUp(const std::string& name) const {
    return !combinedHeld(name, false) && combinedHeld(name, true);
}

}  // namespace engine
