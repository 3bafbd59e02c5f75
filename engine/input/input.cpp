#include "engine/input/input.h"

namespace engine {

float Input::axis(const std::string& name) const {
    float v = 0.0f;
    if (auto it = axes_.find(name); it != axes_.end()) v += it->second;
    if (auto it = frameDeltas_.find(name); it != frameDeltas_.end()) v += it->second;
    return v;
}

bool Input::button(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}
bool Input::buttonDown(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held && !it->second.wasHeld;
}
bool Input::buttonUp(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && !it->second.held && it->second.wasHeld;
}
void Input::setButton(const std::string& name, bool held) { buttons_[name].next = held; }
void Input::tapButton(const std::string& name) {
    auto& b = buttons_[name];
    b.next = true;
    b.tapPending = true;
}

void Input::beginFrame() {
    for (auto& [name, b] : buttons_) {
        b.wasHeld = b.held;
        b.held = b.next;
        if (b.tapPending) {
            // Held for this frame only; released when the next frame begins.
            b.tapPending = false;
            b.next = false;
        }
    }
    frameDeltas_.swap(axisDeltas_);
    axisDeltas_.clear();
    pointerDown_ = pointerHeldNext_ && !pointerHeld_;
    pointerUp_ = !pointerHeldNext_ && pointerHeld_;
    pointerHeld_ = pointerHeldNext_;
}

}  // namespace engine
