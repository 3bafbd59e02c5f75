#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Input state of the current frame. Backends (SDL window, the touch kit, the automation
// runner) write held states between frames; beginFrame() turns them into the edges
// ("went down this frame") that components read during the frame.
class Input {
public:
    // Named axes ("Horizontal", "Mouse X"): the value held now.
    float axis(const std::string& name) const;
    void setAxis(const std::string& name, float value) { axes_[name] = value; }
    // Per-frame deltas (mouse motion) added up until the next frame starts.
    void addAxisDelta(const std::string& name, float delta) { axisDeltas_[name] += delta; }

    // Named buttons and keys ("Fire1", "J", "Escape").
    bool button(const std::string& name) const;       // held
    bool buttonDown(const std::string& name) const;   // went down this frame
    bool buttonUp(const std::string& name) const;     // went up this frame
    void setButton(const std::string& name, bool held);
    void tapButton(const std::string& name);          // down for exactly one frame

    // The primary pointer in viewport coordinates, (0,0) top left, (1,1) bottom right.
    Vec2 pointer() const { return pointer_; }
    void setPointer(Vec2 p) { pointer_ = p; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerDown_; }
    bool pointerReleased() const { return pointerUp_; }
    void setPointerHeld(bool held) { pointerHeldNext_ = held; }

    bool cursorLocked() const { return cursorLocked_; }
    void setCursorLocked(bool locked) { cursorLocked_ = locked; }

    void beginFrame();

private:
    struct ButtonState {
        bool held = false;      // this frame
        bool next = false;      // as set since the frame began
        bool wasHeld = false;   // last frame
        bool tapPending = false;
    };
    std::unordered_map<std::string, float> axes_;
    std::unordered_map<std::string, float> axisDeltas_;
    std::unordered_map<std::string, float> frameDeltas_;
    std::unordered_map<std::string, ButtonState> buttons_;
    Vec2 pointer_{0.5f, 0.5f};
    bool pointerHeld_ = false, pointerHeldNext_ = false, pointerDown_ = false, pointerUp_ = false;
    bool cursorLocked_ = false;
};

}  // namespace engine
