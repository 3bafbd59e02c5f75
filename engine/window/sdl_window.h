#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, the GL renderer,
// SDL input and the engine's frame loop on real or fixed simulated time.
//
// Two ways to drive it:
//
//   // The loop runs here; perFrame is called after each frame has been drawn and before
//   // it is shown (a screenshot taken in it shows that frame). Return false to stop.
//   engine::window::WindowOptions options;           // 1280x720, resizable
//   options.fixedFrameTime = 1.0 / 60.0;            // simulated time; 0 = real time
//   int code = engine::window::runWindowed(engine, options, [&](engine::Engine& e) { return keepGoing; });
//
//   // Or step it yourself, e.g. from a script runner's frame callback:
//   auto window = engine::window::SdlWindow::create(engine, options);
//   while (window && window->frame(1.0 / 60.0)) { ... }
//   engine.display().saveScreenshot("out.png");      // works between frames too
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/gl/gl_renderer.h"

namespace engine {
class SdlInput;
}

namespace engine::window {

struct WindowOptions {
    std::string title = "Ridgeline";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool hidden = false;          // for benchmarks and tests that only read pixels
    double fixedFrameTime = 0.0;  // > 0: every frame advances this much simulated time
    bool pace = true;             // sleep to the clock's target frame rate (when vsync is off)
    bool reportFocus = true;      // false: a replay brings the focus it was recorded with
    render::gl::GlRendererOptions renderer;
};

using EventListener = std::function<void(const SDL_Event&)>;

class SdlWindow {
public:
    // Opens the window and installs its display, renderer and input into the engine;
    // nullptr (with the reason in `error` and the log) when no window or context can be had.
    static std::unique_ptr<SdlWindow> create(Engine& engine, const WindowOptions& options,
                                             std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles pending events: close, resize, focus; forwards each to the input and the
    // listeners. False once the game should quit.
    bool pumpEvents();
    // One whole frame: events, input, Engine::frame (which draws), present, pacing.
    // `dt` <= 0 measures real time. False once the game should quit.
    bool frame(double dt = 0.0);
    // Input and Engine::frame (which draws), without events or presenting.
    void drawFrame(double dt);
    // Shows the drawn frame and, when pacing, waits for the next frame's time.
    void present();

    // Writes a PNG of the window's image. Between frames the current scene is drawn again
    // (without advancing time), so the picture always matches the game's state.
    bool saveScreenshot(const std::filesystem::path& path);
    // The window's image as RGBA rows from the top.
    bool capture(std::vector<std::uint8_t>& rgba, int& width, int& height);

    int addEventListener(EventListener listener);
    void removeEventListener(int id);

    // Between a window and desktop full screen (F11 or Alt+Enter do it too). The picture
    // and the interface follow the new drawable size at once.
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;

    SDL_Window* sdlWindow() const { return window_; }
    render::gl::GlRenderer& renderer() { return *renderer_; }
    Engine& engine() { return engine_; }
    double measuredFrameSeconds() const { return lastFrameSeconds_; }

private:
    SdlWindow(Engine& engine, const WindowOptions& options);
    void applySwapInterval();
    void pace();
    // Hands the drawable size to the display when it differs from what the display has:
    // a window manager does not always report a full-screen switch as a resize.
    void followDrawableSize();
    bool isFullscreenToggle(const SDL_Event& e) const;

    Engine& engine_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<render::gl::GlRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    class WindowDisplay* display_ = nullptr;  // owned by the engine
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListener_ = 1;
    bool drawnNotPresented_ = false;
    bool presented_ = false;
    int swapInterval_ = -1;
    std::chrono::steady_clock::time_point lastFrame_;
    std::chrono::steady_clock::time_point nextDeadline_;
    double lastFrameSeconds_ = 0.0;
    bool firstFrame_ = true;
    SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before full screen
};

// Creates the window and loops until the game quits or perFrame returns false. Returns 0,
// or 1 when no window could be opened.
int runWindowed(Engine& engine, const WindowOptions& options, std::function<bool(Engine&)> perFrame);

// PNG writing (libpng). `rgba` has width * height * 4 bytes, rows from the top.
bool writePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
              int height);

}  // namespace engine::window
