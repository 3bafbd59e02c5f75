#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen during a frame. A touch that ends is listed once more,
// in the frame it ended (phase Ended or Canceled), and is gone in the frame after.
struct Touch {
    std::int64_t id = 0;
    Vec2 position{0.0f, 0.0f};       // viewport coordinates, (0,0) top left, (1,1) bottom right
    Vec2 startPosition{0.0f, 0.0f};  // where it began
    Vec2 delta{0.0f, 0.0f};          // moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
    bool ended() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

// What the devices, scripts and autoplay have written for the next frame, before it turns
// into that frame's state: exactly what a replay must give back to play the frame again.
struct PendingInput {
    struct Axis {
        std::string name;
        std::string source;
        float value = 0.0f;
        bool operator==(const Axis&) const = default;
    };
    struct Delta {
        std::string name;
        float value = 0.0f;
        bool operator==(const Delta&) const = default;
    };
    struct Button {
        std::string name;
        std::vector<std::string> holders;
        bool pressQueued = false;
        bool operator==(const Button&) const = default;
    };
    enum class TouchKind : std::uint8_t { Down, Move, Up, Cancel, CancelAll };
    struct TouchEvent {
        TouchKind kind = TouchKind::Down;
        std::int64_t id = 0;
        Vec2 position{0.0f, 0.0f};
        bool operator==(const TouchEvent&) const = default;
    };
    // Sorted by name (then source), so two captures of the same state compare equal.
    std::vector<Axis> axes;
    std::vector<Delta> deltas;
    std::vector<Button> buttons;
    std::vector<TouchEvent> touchEvents;
    Vec2 pointer{0.5f, 0.5f};
    bool pointerHeld = false;
    bool pointerPressQueued = false;
    bool keyboardMouse = false;
    bool operator==(const PendingInput&) const = default;
};

// Input state of the current frame. Backends (SDL window, the touch kit, the automation
// runner) write held states between frames; beginFrame() turns them into the edges
// ("went down this frame") that components read during the frame.
//
// Several devices may drive the same name at once (the mouse, a gamepad trigger and an
// on-screen button all hold "Fire1"; a script and the on-screen stick both set
// "Horizontal"). Each writes under its own source name, so one letting go never cancels
// another that still holds. The calls without a source use the source "" (scripts, tools).
class Input {
public:
    // Named axes ("Horizontal", "Mouse X"): the held value of largest magnitude among the
    // sources, plus this frame's deltas.
    float axis(const std::string& name) const;
    void setAxis(const std::string& name, float value) { setAxisFrom("", name, value); }
    void setAxisFrom(std::string_view source, const std::string& name, float value);
    // Per-frame deltas (mouse motion) added up until the next frame starts, when they
    // become that frame's deltas.
    void addAxisDelta(const std::string& name, float delta) { axisDeltas_[name] += delta; }
    // For handlers running at the input stage (on-screen controls): adds to the current
    // frame's delta, which every component then reads in the same frame.
    void addAxisDeltaNow(const std::string& name, float delta) { frameDeltas_[name] += delta; }

    // Named buttons and keys ("Fire1", "J", "Escape").
    bool button(const std::string& name) const;      // held
    bool buttonDown(const std::string& name) const;  // went down this frame
    bool buttonUp(const std::string& name) const;    // went up this frame
    bool buttonHeldLastFrame(const std::string& name) const;
    void setButton(const std::string& name, bool held) { setButtonFrom("", name, held); }
    // From the next frame on. A press is never lost: pressed and released between two
    // frames, the button is held for exactly one frame.
    void setButtonFrom(std::string_view source, const std::string& name, bool held);
    // For handlers running at the input stage: changes the current frame's state.
    void setButtonNow(std::string_view source, const std::string& name, bool held);
    void tapButton(const std::string& name);  // down for exactly one frame
    // Lets go of every button and axis a source holds (a device unplugged, focus lost).
    void releaseSource(std::string_view source);

    // The primary pointer in viewport coordinates, (0,0) top left, (1,1) bottom right.
    Vec2 pointer() const { return pointer_; }
    void setPointer(Vec2 p) { pointer_ = p; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerDown_; }
    bool pointerReleased() const { return pointerUp_; }
    // Like buttons, a press released before the next frame still shows for one frame.
    void setPointerHeld(bool held);

    // The keyboard or the mouse was used since the frame began (reported by the window
    // backend), for screens that adapt to the device in the player's hands.
    void noteKeyboardMouseUse() { keyboardMouseNext_ = true; }
    bool keyboardMouseUsed() const { return keyboardMouseUsed_; }

    // Cursor switches; the window backend applies them (a locked cursor is hidden and the
    // mouse reports relative motion only).
    bool cursorLocked() const { return cursorLocked_; }
    void setCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    // Fingers. Backends report them between frames; the frame sees at most one phase
    // change per finger, so a finger that goes down and up before the next frame begins
    // in one frame and ends in the next.
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* findTouch(std::int64_t id) const;
    void touchDown(std::int64_t id, Vec2 position);
    void touchMoved(std::int64_t id, Vec2 position);
    void touchUp(std::int64_t id, Vec2 position);
    // Every finger ends as Canceled (focus lost, the system took the touch).
    void cancelTouches();

    // Called as each frame begins, before its edges are worked out: a recorder reads
    // pending() there, a replay puts its recorded state in place with replacePending().
    // Empty to remove.
    void setFrameHook(std::function<void(Input&)> hook) { frameHook_ = std::move(hook); }
    PendingInput pending() const;
    // Whatever any source wrote for this frame is dropped for `state`.
    void replacePending(const PendingInput& state);

    void beginFrame();

private:
    struct ButtonState {
        std::vector<std::string> holders;  // sources holding it now
        bool held = false;                 // this frame
        bool wasHeld = false;              // last frame
        bool pressQueued = false;          // a press (or tap) since the frame began
        bool pressedThisFrame = false;     // held this frame because of a queued press
    };
    struct AxisSource {
        std::string source;
        float value;
    };
    using TouchEventKind = PendingInput::TouchKind;
    using TouchEvent = PendingInput::TouchEvent;
    void applyTouchEvents();
    static bool addHolder(ButtonState& b, std::string_view source);
    static void removeHolder(ButtonState& b, std::string_view source);

    std::unordered_map<std::string, std::vector<AxisSource>> axes_;
    std::unordered_map<std::string, float> axisDeltas_;
    std::unordered_map<std::string, float> frameDeltas_;
    std::unordered_map<std::string, ButtonState> buttons_;
    Vec2 pointer_{0.5f, 0.5f};
    bool pointerHeld_ = false, pointerHeldNext_ = false, pointerPressQueued_ = false;
    bool pointerDown_ = false, pointerUp_ = false;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
    bool keyboardMouseNext_ = false, keyboardMouseUsed_ = false;
    std::vector<Touch> touches_;
    std::vector<TouchEvent> touchEvents_;
    std::function<void(Input&)> frameHook_;
};

}  // namespace engine
