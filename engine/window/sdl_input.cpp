/*
 * Translates SDL events into the engine's Input: named buttons, axes, touches and one pointer in
 * window fractions. Events go through handle, which passes them to the mouse, finger and pad
 * helpers; beginFrame adds what events cannot supply, namely the cursor mode and the turning of a
 * stick that is held still. Buttons are reported under a source name, so losing focus or
 * unplugging a pad can release what that source held. Pads open only after startPads has brought
 * up SDL's controller system, and the destructor closes them before shutting it down.
 */
#include "engine/window/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

// Presses and releaseEverything must use the same source strings, or a held button would not be
// matched on release.
constexpr const char* keyboardSource = "keyboard";
constexpr const char* mouseSource = "mouse";
constexpr std::int64_t mouseTouchId = 0;  // real fingers are numbered from 1

float axisValue(Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// A round dead zone, rescaled so that leaving it starts from 0 and full travel reaches 1.
Vec2 deadZoned(Vec2 v, float deadZone) {
    const float m = glm::length(v);
    // The cap keeps the divisor 1 - dz above zero. With dz 0.2, a push of 0.6 comes out as (0.6 -
    // 0.2) / 0.8 = 0.5, and a corner push of (1, 1), length 1.41, comes out with length 1.
    const float dz = std::clamp(deadZone, 0.0f, 0.95f);
    // Also catches a stick at exact rest, where dividing by m below would be a division by zero.
    if (m <= dz) return {0.0f, 0.0f};
    return v * ((std::min(m, 1.0f) - dz) / (1.0f - dz) / m);
}

const char* padButtonName(std::uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "Gamepad A";
        case SDL_CONTROLLER_BUTTON_B:
            return "Gamepad B";
        case SDL_CONTROLLER_BUTTON_X:
            return "Gamepad X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Gamepad Y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Gamepad Back";
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return "Gamepad Guide";
        case SDL_CONTROLLER_BUTTON_START:
            return "Gamepad Start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "Gamepad LeftStick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "Gamepad RightStick";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "Gamepad LeftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "Gamepad RightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "Gamepad DpadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "Gamepad DpadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "Gamepad DpadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "Gamepad DpadRight";
        default:
            return nullptr;
    }
}

}  // namespace

SdlInput::SdlInput(Engine& engine) : engine_(engine) {}

void SdlInput::startPads() {
    if (padsStarted_) return;
    // Set before the attempt, so a failed start is logged once and not retried. controllerSystem_
    // holds the outcome: openPad refuses without it, and the destructor quits the subsystem only
    // if it was started here.
    padsStarted_ = true;
    controllerSystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllerSystem_) log().info(std::string("no gamepad support: ") + SDL_GetError());
}

SdlInput::~SdlInput() {
    // Controllers are closed while their subsystem is still running.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (controllerSystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string SdlInput::keyName(SDL_Scancode sc) {
    // Scancodes name physical positions, not printed letters: on a French layout the key labelled
    // A reports "Q".
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return std::string(1, static_cast<char>('A' + (sc - SDL_SCANCODE_A)));
    // SDL numbers these keys 1 to 9 and then 0, so zero falls outside the range and has its own
    // case below; the keypad is laid out likewise.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return std::string(1, static_cast<char>('1' + (sc - SDL_SCANCODE_1)));
    // Appending to the prefix, not adding to a literal: GCC 12 misreads "F" + string as an
    // overlapping copy in Release builds.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return std::string("F").append(std::to_string(1 + (sc - SDL_SCANCODE_F1)));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return std::string("Keypad").append(std::to_string(1 + (sc - SDL_SCANCODE_KP_1)));
    switch (sc) {
        case SDL_SCANCODE_0:
            return "0";
        case SDL_SCANCODE_KP_0:
            return "Keypad0";
        case SDL_SCANCODE_SPACE:
            return "Space";
        case SDL_SCANCODE_RETURN:
            return "Return";
        case SDL_SCANCODE_KP_ENTER:
            return "KeypadEnter";
        // Android's back key is the game's Escape, as on every phone game.
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return "Escape";
        case SDL_SCANCODE_BACKSPACE:
            return "Backspace";
        case SDL_SCANCODE_TAB:
            return "Tab";
        case SDL_SCANCODE_CAPSLOCK:
            return "CapsLock";
        case SDL_SCANCODE_LSHIFT:
            return "LeftShift";
        case SDL_SCANCODE_RSHIFT:
            return "RightShift";
        case SDL_SCANCODE_LCTRL:
            return "LeftCtrl";
        case SDL_SCANCODE_RCTRL:
            return "RightCtrl";
        case SDL_SCANCODE_LALT:
            return "LeftAlt";
        case SDL_SCANCODE_RALT:
            return "RightAlt";
        case SDL_SCANCODE_UP:
            return "Up";
        case SDL_SCANCODE_DOWN:
            return "Down";
        case SDL_SCANCODE_LEFT:
            return "Left";
        case SDL_SCANCODE_RIGHT:
            return "Right";
        case SDL_SCANCODE_INSERT:
            return "Insert";
        case SDL_SCANCODE_DELETE:
            return "Delete";
        case SDL_SCANCODE_HOME:
            return "Home";
        case SDL_SCANCODE_END:
            return "End";
        case SDL_SCANCODE_PAGEUP:
            return "PageUp";
        case SDL_SCANCODE_PAGEDOWN:
            return "PageDown";
        case SDL_SCANCODE_PAUSE:
            return "Pause";
        case SDL_SCANCODE_GRAVE:
            return "BackQuote";
        case SDL_SCANCODE_MINUS:
            return "Minus";
        case SDL_SCANCODE_EQUALS:
            return "Equals";
        case SDL_SCANCODE_COMMA:
            return "Comma";
        case SDL_SCANCODE_PERIOD:
            return "Period";
        case SDL_SCANCODE_SLASH:
            return "Slash";
        default:
            // An empty name tells handle to report no button for this key.
            return "";
    }
}

std::pair<float, float> SdlInput::toViewport(Uint32 windowId, int x, int y) const {
    int w = engine_.display().nativeWidth(), h = engine_.display().nativeHeight();
    // Mouse coordinates are in window units, which can differ from pixels on a high-density
    // display, so they are divided by the window's own size. The native size serves when the id
    // finds no window. In a window 1280 wide, x = 320 gives 0.25.
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(x) / static_cast<float>(std::max(w, 1)),
            static_cast<float>(y) / static_cast<float>(std::max(h, 1))};
}

void SdlInput::handle(const SDL_Event& e) {
    Input& in = engine_.input();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat would otherwise report fresh presses while a key is simply held.
            if (e.key.repeat) break;
            in.noteKeyboardMouseUse();
            const std::string name = keyName(e.key.keysym.scancode);
            if (!name.empty()) in.setButtonFrom(keyboardSource, name, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION: {
            // Touches arrive as fingers; SDL's mouse copies of them would fire the gun.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.noteKeyboardMouseUse();
            in.addAxisDelta("Mouse X", static_cast<float>(e.motion.xrel) * mouseSensitivity);
            // SDL counts y downwards; the sign is turned so that moving the mouse up gives a
            // positive value.
            in.addAxisDelta("Mouse Y", static_cast<float>(-e.motion.yrel) * mouseSensitivity);
            // While locked, motion feeds only the axes above, and beginFrame holds the pointer at
            // the centre.
            if (!in.cursorLocked()) {
                auto [x, y] = toViewport(e.motion.windowID, e.motion.x, e.motion.y);
                in.setPointer({x, y});
                if (mouseTouching_) in.touchMoved(mouseTouchId, {x, y});
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) {
                in.noteKeyboardMouseUse();
                mouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports the opposite sign, so it is negated to make both directions
            // agree.
            const float y =
                static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            in.addAxisDelta("Mouse ScrollWheel", y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(e.tfinger);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index; in the removal, axis and button events it is the
            // instance id that keys pads_.
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Events from a pad that was never opened, or is already closed, find no entry and are
            // dropped. The axis check guards the array index.
            if (auto it = pads_.find(e.caxis.which);
                it != pads_.end() && e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                it->second.axes[e.caxis.axis] = axisValue(e.caxis.value);
                padAxis(it->second);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto it = pads_.find(e.cbutton.which); it != pads_.end())
                padButton(it->second, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            // Keys released while another window has the focus never report their release.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseEverything();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            releaseEverything();
            break;
        default:
            break;
    }
}

void SdlInput::mouseButton(const SDL_MouseButtonEvent& e, bool held) {
    Input& in = engine_.input();
    switch (e.button) {
        case SDL_BUTTON_LEFT: {
            if (!in.cursorLocked()) {
                auto [x, y] = toViewport(e.windowID, e.x, e.y);
                in.setPointer({x, y});
                // Sends a touch only on a real change, so downs and ups stay paired. If
                // releaseEverything ended the touch while the button was down, the later release
                // sends no second end.
                if (mouseEmulatesTouch && held != mouseTouching_) {
                    mouseTouching_ = held;
                    if (held)
                        in.touchDown(mouseTouchId, {x, y});
                    else
                        in.touchUp(mouseTouchId, {x, y});
                }
            }
            // The position is set above first, so a press is not reported at the pointer's old
            // place.
            in.setPointerHeld(held);
            // Each press goes out twice, as the physical button and as the action, so game code
            // can ask for either.
            in.setButtonFrom(mouseSource, "Mouse0", held);
            in.setButtonFrom(mouseSource, "Fire1", held);
            break;
        }
        case SDL_BUTTON_RIGHT:
            in.setButtonFrom(mouseSource, "Mouse1", held);
            in.setButtonFrom(mouseSource, "Fire2", held);
            break;
        case SDL_BUTTON_MIDDLE:
            in.setButtonFrom(mouseSource, "Mouse2", held);
            break;
        case SDL_BUTTON_X1:
            in.setButtonFrom(mouseSource, "Mouse3", held);
            break;
        case SDL_BUTTON_X2:
            in.setButtonFrom(mouseSource, "Mouse4", held);
            break;
        default:
            break;
    }
}

void SdlInput::finger(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's finger copies of the mouse
    Input& in = engine_.input();
    const Vec2 p{e.x, e.y};  // SDL already gives them relative to the window
    const auto key = std::make_pair(e.touchId, e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        // Our own numbers: SDL reuses finger ids, which would join two touches into one.
        if (fingers_.count(key)) return;
        // Counts on and is not reset by releaseEverything, so a new touch cannot take the number
        // of a cancelled one.
        const std::int64_t id = nextFinger_++;
        fingers_[key] = id;
        in.touchDown(id, p);
        // One finger at a time drives the pointer. With 1 and 2 down, lifting 1 releases the
        // pointer and 2 goes on as a plain touch; it is not promoted. The next finger to land
        // takes the pointer.
        if (!primaryFinger_) {
            primaryFinger_ = id;
            in.setPointer(p);
            in.setPointerHeld(true);
        }
        return;
    }
    auto it = fingers_.find(key);
    // Fingers still on the glass after releaseEverything are no longer known, so their later moves
    // and lifts are ignored until they land again.
    if (it == fingers_.end()) return;
    // Copied out because the entry is erased below.
    const std::int64_t id = it->second;
    const bool primary = primaryFinger_ == id;
    if (primary) in.setPointer(p);
    if (e.type == SDL_FINGERMOTION) {
        in.touchMoved(id, p);
    } else {
        in.touchUp(id, p);
        fingers_.erase(it);
        if (primary) {
            in.setPointerHeld(false);
            primaryFinger_.reset();
        }
    }
}

void SdlInput::openPad(int deviceIndex) {
    if (!controllerSystem_ || !SDL_IsGameController(deviceIndex)) return;
    // The index can shift as devices come and go, while the instance id stays with this
    // connection, so the id is the key.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad announced twice keeps its first handle; opening it again would overwrite the one that
    // closePad must close.
    if (id < 0 || pads_.count(id)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        log().warning(std::string("gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    Pad& pad = pads_[id];
    pad.controller = c;
    // A separate source for each pad lets one be unplugged without releasing buttons held on
    // another.
    pad.source = "gamepad/" + std::to_string(id);
    const char* name = SDL_GameControllerName(c);
    log().info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlInput::closePad(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // Must come before the erase, since the source name and the controller handle live in the
    // entry.
    engine_.input().releaseSource(it->second.source);
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
}

// Runs after any axis of the pad moves and rebuilds the movement from stored values. Both halves
// of the stick are needed together because the dead zone is measured on their combined length.
// SDL's stick y is positive downwards, hence the minus.
void SdlInput::padAxis(Pad& pad) {
    Input& in = engine_.input();
    const Vec2 move =
        deadZoned({pad.axes[SDL_CONTROLLER_AXIS_LEFTX], -pad.axes[SDL_CONTROLLER_AXIS_LEFTY]}, stickDeadZone);
    in.setAxisFrom(pad.source, "Horizontal", move.x);
    in.setAxisFrom(pad.source, "Vertical", move.y);
    const bool fire1 = pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] > triggerThreshold;
    const bool fire2 = pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] > triggerThreshold;
    // Triggers are analogue and send a stream of values; only crossing the threshold is reported.
    // The assignment inside the call records the new state for the next comparison.
    if (fire1 != pad.fire1) in.setButtonFrom(pad.source, "Fire1", pad.fire1 = fire1);
    if (fire2 != pad.fire2) in.setButtonFrom(pad.source, "Fire2", pad.fire2 = fire2);
}

void SdlInput::padButton(const Pad& pad, std::uint8_t button, bool held) {
    Input& in = engine_.input();
    // A button without a name yields null and is skipped.
    if (const char* name = padButtonName(button)) in.setButtonFrom(pad.source, name, held);
    // Start pauses, as Escape does on a keyboard.
    if (button == SDL_CONTROLLER_BUTTON_START) in.setButtonFrom(pad.source, "Escape", held);
}

// Clears the engine's state and the local records together. If only one side were reset, a later
// release could end a touch that Input had already cancelled, or a finger could keep the pointer
// for good.
void SdlInput::releaseEverything() {
    Input& in = engine_.input();
    in.releaseSource(keyboardSource);
    in.releaseSource(mouseSource);
    in.setPointerHeld(false);
    in.cancelTouches();
    fingers_.clear();
    primaryFinger_.reset();
    mouseTouching_ = false;
    for (auto& [id, pad] : pads_) {
        // Background pad events are not delivered; start from rest when focus returns.
        in.releaseSource(pad.source);
        std::fill(std::begin(pad.axes), std::end(pad.axes), 0.0f);
        // With the flags cleared, a trigger still held when focus returns counts as a new press at
        // its next axis event.
        pad.fire1 = pad.fire2 = false;
    }
}

// Call once per frame: the stick's turn is added on each call, so a second call would add it
// twice.
void SdlInput::beginFrame(double frameSeconds) {
    Input& in = engine_.input();
    const bool lock = in.cursorLocked();
    // A locked cursor counts as hidden whatever the game asked for, and the asked-for visibility
    // applies again on unlocking.
    const bool visible = in.cursorVisible() && !lock;
    if (appliedLock_ != lock) {
        if (SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE) != 0 && lock)
            log().warning(std::string("cursor could not be locked: ") + SDL_GetError());
        // Recorded even when SDL refuses, so a failed lock warns once instead of on every frame.
        appliedLock_ = lock;
    }
    if (appliedVisible_ != visible) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        appliedVisible_ = visible;
    }
    // A locked cursor sits in the middle of the view, where the crosshair is.
    if (lock) in.setPointer({0.5f, 0.5f});

    // A hitch must not spin the view: long frames count as a tenth of a second at most.
    const float dt = static_cast<float>(std::clamp(frameSeconds, 0.0, 0.1));
    // A stick held still sends no events, so its turn is computed here from the stored axes,
    // scaled by time to be independent of frame rate. With a look speed of 100, a deflection of
    // 0.5 after the dead zone and a 0.02 s frame add 1.0. Pads and mouse add to the same axes.
    for (auto& [id, pad] : pads_) {
        const Vec2 look = deadZoned(
            {pad.axes[SDL_CONTROLLER_AXIS_RIGHTX], -pad.axes[SDL_CONTROLLER_AXIS_RIGHTY]}, stickDeadZone);
        if (look.x != 0.0f) in.addAxisDelta("Mouse X", look.x * gamepadLookSpeed * dt);
        if (look.y != 0.0f) in.addAxisDelta("Mouse Y", look.y * gamepadLookSpeed * dt);
    }
}

}  // namespace engine
