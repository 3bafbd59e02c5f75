// The windowed game: the same session as headless, drawn in an SDL window.
#include "apps/ridgeline/windowed.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include "apps/ridgeline/script_commands.h"
#include "engine/automation/replay.h"
#include "engine/automation/script_runner.h"
#include "engine/mixer/capture_backend.h"
#include "engine/mixer/sdl/sdl_audio_backend.h"
#include "engine/window/sdl_window.h"

namespace {
bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

int runWindowedSession(engine::Engine& engine, engine::ui::EventSystem& ui, const Options& o, int startScene,
                       std::istream* script, double frameTime, engine::automation::ReplayPlayer* replay) {
    if (!haveDisplay()) {
        std::cerr << "ridgeline: no display. Run it in a virtual screen:\n"
                     "  xvfb-run -a -s \"-screen 0 1280x720x24\" ridgeline ...\n"
                     "or without a window: ridgeline --headless ...\n";
        return 2;
    }
    engine::window::WindowOptions wo;
    wo.fullscreen = o.fullscreen;
    // Scripts and timed runs advance fixed simulated frames so they give the same result
    // as headless runs; free play runs on real time.
    const bool simulated = script || o.seconds || o.frames || o.fixedDt;
    wo.fixedFrameTime = simulated ? frameTime : 0.0;
    wo.pace = !script;
    if (replay) {
        // The screen it was recorded on, so the window need not be laid out afresh each frame;
        // the focus it was recorded with, whatever this window's does.
        if (!replay->replay().frames.empty()) {
            wo.width = replay->replay().frames.front().displayWidth;
            wo.height = replay->replay().frames.front().displayHeight;
        }
        wo.reportFocus = false;
    }
    std::string error;
    auto window = engine::window::SdlWindow::create(engine, wo, &error);
    if (!window) {
        std::cerr << "ridgeline: cannot open a window: " << error << "\n";
        return 1;
    }
    // A replay keeps the screen it was recorded on, touch or not.
    if (!replay) engine.platform().setTouchScreen(SDL_GetNumTouchDevices() > 0);
    engine::CaptureAudioBackend* capture = nullptr;
    if (o.audioCapture) {
        // Heard on the device and captured in simulated time at once. A capture must be
        // the same on every run, so its device opens here and every clip is made when it
        // is first played.
        auto backend = std::make_unique<engine::CaptureAudioBackend>(engine::createSdlAudioBackend());
        if (!backend->streamTo(*o.audioCapture)) {
            std::cerr << "ridgeline: cannot write " << *o.audioCapture << "\n";
            return 1;
        }
        capture = backend.get();
        engine.audio().setBackend(std::move(backend));
    }
    // Declared after the window, so it runs first: the device's worker must be done with
    // SDL before the window shuts SDL's video down.
    struct SettleAudio {
        engine::Audio& audio;
        ~SettleAudio() { audio.settleBackend(); }
    } settleAudio{engine.audio()};
    // Neither the first frame nor the pads (started at the second) wait for the device:
    // it is opened on a worker once they are up, and the music playing by then goes on on
    // it. Opening it sooner would put SDL's audio start, its ALSA scan and PulseAudio's
    // handshake in the time the player waits for a picture.
    long framesShown = 0;
    auto frameShown = [&] {
        if (++framesShown == 2 && !capture)
            engine.audio().setBackendWhenReady(engine::openSdlAudioBackendInBackground());
    };
    engine.scenes().loadNow(startScene);

    auto screenshotAtEnd = [&]() -> int {
        int status = 0;
        if (o.screenshot && !engine.display().saveScreenshot(*o.screenshot)) {
            std::cerr << "ridgeline: could not write " << *o.screenshot << "\n";
            status = 1;
        }
        if (capture && !capture->finish()) {
            std::cerr << "ridgeline: could not write " << *o.audioCapture << "\n";
            status = 1;
        }
        return status;
    };

    if (script) {
        bool open = true;
        engine::automation::ScriptRunner runner(
            engine, ui, frameTime,
            [&] {
                open = open && window->frame(frameTime);
                frameShown();
            },
            std::cout);
        registerGameCommands(runner, engine);
        runner.registerCommand("screenshot", [&](const std::vector<std::string>& args) -> std::string {
            if (args.size() != 1) return "usage: screenshot FILE";
            return engine.display().saveScreenshot(args[0]) ? "" : "could not write " + args[0];
        });
        bool ok = runner.run(*script, o.script.value_or("script"));
        if (ok) std::cout << o.script.value_or("script") << ": passed\n";
        int shot = screenshotAtEnd();
        return ok ? shot : 1;
    }

    long frames = 0;
    if (replay) {
        // Each frame with its own recorded time, as headless: a run recorded on real time
        // plays back exactly, only drawn.
        double seconds = 0.0;
        while (!replay->done() && window->pumpEvents()) {
            seconds += replay->nextFrameTime();
            replay->step();
            window->present();
            ++frames;
            if (engine.platform().quitRequested()) break;
            if (o.frames && frames >= *o.frames) break;
            if (o.seconds && seconds >= *o.seconds - 1e-9) break;
        }
        return screenshotAtEnd();
    }
    while (window->frame(wo.fixedFrameTime)) {
        ++frames;
        if (engine.platform().quitRequested()) break;
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && frames * frameTime >= *o.seconds - 1e-9) break;
        frameShown();
    }
    return screenshotAtEnd();
}
