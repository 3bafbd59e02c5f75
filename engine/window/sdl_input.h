#pragma once
// Turns SDL's events into engine::Input. The window owns one and, every frame:
//
//     while (SDL_PollEvent(&e)) sdlInput.handle(e);
//     sdlInput.beginFrame(frameSeconds);
//     engine.frame(frameSeconds);
//
// Names written: keys by their place on a US keyboard ("W", "Space", "LeftShift", "1",
// "Up", "F1", ...), "Mouse0".."Mouse2", "Fire1" (left mouse, right trigger), "Fire2"
// (right mouse, left trigger), "Gamepad A" and the other pad buttons; axes "Horizontal"
// and "Vertical" (left stick), "Mouse X"/"Mouse Y" (mouse motion, right stick) and
// "Mouse ScrollWheel". Every device writes under its own source, so one letting go
// never cancels another.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class Engine;

class SdlInput {
public:
    explicit SdlInput(Engine& engine);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void handle(const SDL_Event& event);
    // Brings up SDL's game controllers, once: the window asks after its first frame is on
    // screen, since scanning for pads is slow and a phone game on a desktop seldom has one.
    // Pads already plugged in announce themselves as "added" then.
    void startPads();
    bool padsStarted() const { return padsStarted_; }
    // After the frame's events, before Engine::frame: applies the cursor switches and
    // turns held look sticks into this frame's look deltas.
    void beginFrame(double frameSeconds);

    float mouseSensitivity = 0.1f;    // look units per mouse pixel
    float gamepadLookSpeed = 150.0f;  // look units per second at full right-stick deflection
    float stickDeadZone = 0.2f;       // fraction of a stick's travel ignored around the centre
    float triggerThreshold = 0.4f;    // trigger travel that counts as pulled
    // Lets the left mouse button act as a finger on the on-screen controls too, for
    // trying the phone layout on a desktop.
    bool mouseEmulatesTouch = false;

    // The engine name of a key, or "" for keys the game has no name for.
    static std::string keyName(SDL_Scancode scancode);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::string source;
        float axes[SDL_CONTROLLER_AXIS_MAX] = {};
        bool fire1 = false, fire2 = false;
    };
    void openPad(int deviceIndex);
    void closePad(SDL_JoystickID id);
    void padAxis(Pad& pad);
    void padButton(const Pad& pad, std::uint8_t button, bool held);
    void mouseButton(const SDL_MouseButtonEvent& e, bool held);
    void finger(const SDL_TouchFingerEvent& e);
    void releaseEverything();
    // Window coordinates to viewport coordinates (0..1).
    std::pair<float, float> toViewport(Uint32 windowId, int x, int y) const;

    Engine& engine_;
    bool padsStarted_ = false;
    bool controllerSystem_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, std::int64_t> fingers_;
    std::int64_t nextFinger_ = 1;
    std::optional<std::int64_t> primaryFinger_;
    bool mouseTouching_ = false;
    std::optional<bool> appliedLock_, appliedVisible_;
};

}  // namespace engine
