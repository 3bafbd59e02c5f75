/*
 * Opens an SDL window with an OpenGL context and runs the engine's frames in it. create() builds
 * the parts in the order they depend on each other; the destructor first unhooks them from the
 * engine, then frees them. A frame goes through pumpEvents(), drawFrame() and present(): events
 * reach the input and then the listeners, the engine advances by dt, and the buffer is swapped and
 * perhaps paced. frame() runs the three in one call, while runWindowed() puts its callback between
 * drawing and showing. drawnNotPresented_ tells capture() whether the back buffer still holds the
 * drawn frame.
 */
#include "engine/window/sdl_window.h"

#include <algorithm>
#include <thread>

#include "engine/base/log.h"
#include "engine/window/window_display.h"
#if RIDGELINE_HAS_SDL_INPUT
#include "engine/window/sdl_input.h"
#endif

namespace engine {
#if !RIDGELINE_HAS_SDL_INPUT
// Without the input library the window still runs; nothing reads the devices.
class SdlInput {
public:
    // These are the calls made further down, so that code compiles unchanged, and the full
    // definition lets unique_ptr delete the type.
    explicit SdlInput(Engine&) {}
    void handle(const SDL_Event&) {}
    void startPads() {}
    void beginFrame(double) {}
};
#endif
}  // namespace engine

namespace engine::window {

namespace {
// SDL keeps only its latest error text, so call this straight after the failing call.
std::string sdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}
}  // namespace

SdlWindow::SdlWindow(Engine& engine, const WindowOptions& options) : engine_(engine), options_(options) {}

std::unique_ptr<SdlWindow> SdlWindow::create(Engine& engine, const WindowOptions& options,
                                             std::string* error) {
    // Returning null also destroys w if it exists, so a failure half way frees what was made so
    // far. The message is built before that, while SDL's error is still the right one.
    auto fail = [&](const std::string& message) -> std::unique_ptr<SdlWindow> {
        log().error("window: " + message);
        if (error) *error = message;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(sdlError("cannot start SDL video"));
    // std::make_unique cannot reach the private constructor, hence the plain new.
    std::unique_ptr<SdlWindow> w(new SdlWindow(engine, options));
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // SDL reads these attributes when it creates the window and context; set after
    // SDL_CreateWindow they would not change the window's pixel format.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!w->window_) return fail(sdlError("cannot open a window"));
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail(sdlError("cannot create an OpenGL 3.3 core context"));
    SDL_GL_MakeCurrent(w->window_, w->context_);

    // Needs the context made current just above, since GL calls act on the current context.
    w->renderer_ = std::make_unique<render::gl::GlRenderer>(engine, options.renderer);
    if (!w->renderer_->ok()) return fail("the OpenGL renderer could not start (see the log)");

    int dw = 0, dh = 0;
    // With high DPI allowed, the drawable can be larger than the window: 1280x720 at a scale of 2
    // is 2560x1440 pixels. The display works in these pixels.
    SDL_GL_GetDrawableSize(w->window_, &dw, &dh);
    auto display = std::make_unique<WindowDisplay>(*w);
    display->setNativeSize(dw, dh);
    // Names the base class on purpose: the override would mark the resolution as chosen by the
    // game, and it would then stop following the window.
    display->Display::setResolution(dw, dh, options.fullscreen);
    // The engine owns the display after the move below, so only a plain pointer stays here, for
    // passing on size changes and for detach().
    w->display_ = display.get();
    engine.setDisplay(std::move(display));
    engine.setRenderBackend(w->renderer_.get());
    w->input_ = std::make_unique<SdlInput>(engine);
    // Opened as a window first, so leaving full screen has a size to go back to.
    if (options.fullscreen) w->setFullscreen(true);
    w->applySwapInterval();
    // A desktop has no share dialog: shared texts go on the clipboard.
    engine.platform().setClipboardWriter(
        [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    w->lastFrame_ = std::chrono::steady_clock::now();
    w->nextDeadline_ = w->lastFrame_;
    return w;
}

// The engine must outlive the window, as it is called here. Its pointer to the renderer is cleared
// before the renderer is freed, and the display, which the engine owns, is told to forget the
// window.
SdlWindow::~SdlWindow() {
    if (renderer_) engine_.setRenderBackend(nullptr);
    engine_.platform().setClipboardWriter(nullptr);
    if (display_) display_->detach();
    input_.reset();
    renderer_.reset();  // needs the context
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL video stays up until the process ends: quitting it unloads the GL driver, whose
    // process-lifetime allocations then show up in leak checkers without a module to
    // name, and a window opened again later would load it all anew.
}

// Ids count up from 1 and are not reused, so a stale id cannot remove a later listener.
int SdlWindow::addEventListener(EventListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void SdlWindow::removeEventListener(int id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
        listeners_.end());
}

// Desktop full screen includes the SDL_WINDOW_FULLSCREEN bit, so this one test covers it.
bool SdlWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::setFullscreen(bool fullscreen) {
    if (fullscreen != isFullscreen()) {
        if (fullscreen) {
            // Must be read before the window is stretched over the screen: a 1280x720 window at
            // (100, 80) is saved as that and gets both back on leaving.
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            // Cover the screen ourselves first: without a window manager (or with one that
            // ignores the request) nobody else resizes the window, and SDL would report
            // the screen's size for a window that still has its old one.
            SDL_Rect screen;
            const int index = SDL_GetWindowDisplayIndex(window_);
            if (index >= 0 && SDL_GetDisplayBounds(index, &screen) == 0) {
                SDL_SetWindowPosition(window_, screen.x, screen.y);
                SDL_SetWindowSize(window_, screen.w, screen.h);
            }
        }
        if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            log().warning(sdlError(fullscreen ? "cannot go full screen" : "cannot leave full screen"));
        else if (!fullscreen && windowed_.w > 0 && windowed_.h > 0) {
            // windowed_ stays 0x0 until full screen is first entered, and the test above keeps
            // such an empty size from being applied.
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
    }
    // Passes on the mode SDL really reached, not the one asked for, so a refused switch also
    // corrects the display's flag.
    if (display_) display_->fullscreenChanged(isFullscreen());
    followDrawableSize();
}

void SdlWindow::followDrawableSize() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // A size of zero is ignored, so the display keeps its last usable one.
    if (!display_ || dw <= 0 || dh <= 0) return;
    if (dw != display_->nativeWidth() || dh != display_->nativeHeight()) display_->windowResized(dw, dh);
}

// Key repeats are ignored, or holding F11 would flip the mode over and over. Enter counts only
// with an Alt key down; F11 counts with or without it.
bool SdlWindow::isFullscreenToggle(const SDL_Event& e) const {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

bool SdlWindow::pumpEvents() {
    // Not before the first frame is on screen: the player waits for that, not for a pad.
    if (presented_) input_->startPads();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The window's own key: the game never sees it.
        if (isFullscreenToggle(e)) {
            setFullscreen(!isFullscreen());
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
                // The loop still drains the queue after this; the request is read back at the end
                // of the function.
                engine_.platform().quit();
                break;
            case SDL_WINDOWEVENT:
                // Leaves only the switch: an event for another window still goes to the input and
                // the listeners.
                if (e.window.windowID != SDL_GetWindowID(window_)) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: {
                        int dw = 0, dh = 0;
                        // Asks for pixels instead of using the event's own numbers, which are in
                        // window coordinates and can differ on a high-DPI screen.
                        SDL_GL_GetDrawableSize(window_, &dw, &dh);
                        if (display_ && dw > 0 && dh > 0) display_->windowResized(dw, dh);
                        break;
                    }
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (options_.reportFocus) engine_.notifyFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (options_.reportFocus) engine_.notifyFocus(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        engine_.platform().quit();
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
        input_->handle(e);
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            // A listener that throws is logged, and those after it still get the event.
            try {
                listeners_[i].second(e);
            } catch (const std::exception& ex) {
                log().error(std::string("exception in a window event listener: ") + ex.what());
            }
        }
    }
    followDrawableSize();
    return !engine_.platform().quitRequested();
}

void SdlWindow::applySwapInterval() {
    // Any positive count becomes 1, so a count of 2 still waits for one refresh. swapInterval_
    // starts at -1, which makes the first call go through to SDL.
    const int want = engine_.clock().vSyncCount() > 0 ? 1 : 0;
    if (want == swapInterval_) return;
    swapInterval_ = want;
    if (SDL_GL_SetSwapInterval(want) != 0 && want) log().warning(sdlError("vertical sync is not available"));
}

// A positive dt is used as given; otherwise fixedFrameTime applies if set, and failing that the
// measured time, held between 0.0001 and 0.25 seconds. A two-second stall thus advances the game
// by 0.25, while measuredFrameSeconds() still reports 2.
void SdlWindow::drawFrame(double dt) {
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no earlier one to measure from, so it counts as 1/60 second.
    lastFrameSeconds_ = firstFrame_ ? 1.0 / 60.0 : std::chrono::duration<double>(now - lastFrame_).count();
    firstFrame_ = false;
    lastFrame_ = now;
    // Real time, bounded: a stall (a dragged window, a debugger) must not become one huge step.
    if (dt <= 0.0)
        dt = options_.fixedFrameTime > 0.0 ? options_.fixedFrameTime
                                           : std::clamp(lastFrameSeconds_, 1e-4, 0.25);
    // Comes before the engine's frame, which needs this frame's look deltas.
    input_->beginFrame(dt);
    engine_.frame(dt);
    drawnNotPresented_ = true;
}

bool SdlWindow::frame(double dt) {
    if (!pumpEvents()) return false;
    drawFrame(dt);
    present();
    // Asked again because the game may have quit during the frame itself.
    return !engine_.platform().quitRequested();
}

void SdlWindow::present() {
    // Checked at every swap, so a vsync change made by the game takes effect with this frame.
    applySwapInterval();
    SDL_GL_SwapWindow(window_);
    drawnNotPresented_ = false;
    presented_ = true;
    pace();
}

void SdlWindow::pace() {
    const int fps = engine_.clock().targetFrameRate();
    if (!options_.pace || fps <= 0 || swapInterval_ > 0) return;
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / fps));
    const auto now = std::chrono::steady_clock::now();
    // Deadlines add up from the previous deadline, not from now, so small delays do not
    // accumulate. At 60 fps, after a deadline at 100 ms the next is 116.7: arriving at 110 sleeps
    // 6.7 ms, while arriving at 150 is over a period late and restarts from 150 without sleeping.
    nextDeadline_ += period;
    // After a long stall, start counting afresh rather than rushing to catch up.
    if (nextDeadline_ < now - period) nextDeadline_ = now;
    if (nextDeadline_ > now) std::this_thread::sleep_until(nextDeadline_);
}

// The redraw does not step the engine or set drawnNotPresented_, so another capture between frames
// draws again.
bool SdlWindow::capture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // Once shown, the back buffer's content is undefined: draw the same state again.
    if (!drawnNotPresented_)
        if (Scene* scene = engine_.scenes().current()) renderer_->render(*scene);
    return renderer_->readPixels(rgba, width, height);
}

bool SdlWindow::saveScreenshot(const std::filesystem::path& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!capture(rgba, w, h)) {
        log().error("screenshot: cannot read the window");
        return false;
    }
    return writePng(path, rgba, w, h);
}

int runWindowed(Engine& engine, const WindowOptions& options, std::function<bool(Engine&)> perFrame) {
    auto window = SdlWindow::create(engine, options);
    if (!window) return 1;
    while (window->pumpEvents()) {
        // A fixedFrameTime of 0 makes drawFrame() measure real time.
        window->drawFrame(options.fixedFrameTime);
        bool more = true;
        if (perFrame) {
            try {
                // If this throws, more stays true and the loop goes on.
                more = perFrame(engine);
            } catch (const std::exception& e) {
                log().error(std::string("exception in the per-frame callback: ") + e.what());
            }
        }
        // Runs before the test of more, so the frame on which the callback asks to stop is still
        // shown.
        window->present();
        if (!more) break;
    }
    return 0;
}

}  // namespace engine::window
