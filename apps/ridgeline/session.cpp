#include "apps/ridgeline/session.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "apps/ridgeline/script_commands.h"
#include "apps/ridgeline/windowed.h"
#include "build_config.h"
#include "engine/automation/script_runner.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/mixer/capture_backend.h"
#include "engine/ui/event_system.h"
#include "game/app/first_run_defaults.h"
#include "game/game_setup.h"

using namespace ridgeline;

namespace {

constexpr double kDefaultFrameTime = 1.0 / 60.0;

std::unique_ptr<engine::Engine> makeEngine(const Options& o) {
    auto dir = o.dataDir ? std::filesystem::path(*o.dataDir)
                         : engine::Platform::defaultDataDirectory(build_config::appId);
    std::unique_ptr<engine::Platform> platform;
    if (o.headless)
        platform = std::make_unique<engine::HeadlessPlatform>(build_config::appId, dir);
    else
        platform = std::make_unique<engine::Platform>(build_config::appId, dir);
    platform->setTouchControlsForced(o.touch);
    auto settings = std::make_unique<engine::Settings>(dir);
    return std::make_unique<engine::Engine>(std::move(platform), std::move(settings));
}

bool limitReached(const Options& o, long frames) {
    if (o.frames && frames >= *o.frames) return true;
    if (o.seconds && frames * o.fixedDt.value_or(kDefaultFrameTime) >= *o.seconds - 1e-9) return true;
    return false;
}

}  // namespace

int runSession(const Options& o) {
    std::unique_ptr<engine::Engine> engine;
    try {
        engine = makeEngine(o);
    } catch (const std::exception& e) {
        std::cerr << "ridgeline: " << e.what() << "\n";
        return 1;
    }
    if (o.locale) {
        if (!engine::Culture::isKnown(*o.locale)) {
            std::cerr << "ridgeline: unknown locale '" << *o.locale << "' (try en_US, de_DE, ja_JP)\n";
            return 2;
        }
        engine->setCulture(engine::Culture(*o.locale));
    }
    GameOptions game;
    // Headless runs are for tests: advertisements never load unless asked for.
    game.adLoadDelay = o.adDelay.value_or(o.headless ? -1.0 : 3.0);
    installGame(*engine, game);

    engine::ui::EventSystem ui(*engine);
    engine->addInputHandler(&ui);

    int start = 0;
    if (o.scene) {
        start = engine->scenes().indexOf(*o.scene);
        if (start < 0) {
            std::cerr << "ridgeline: no scene named '" << *o.scene << "'\n";
            return 2;
        }
        // A run that skips the menu still starts from the menu's first-run settings.
        app::applyFirstRunDefaults(engine->settings(), app::StoredValues::Keep);
    }

    std::ifstream scriptFile;
    if (o.script) {
        // A directory opens as a stream that reads nothing, and would pass as an empty script.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*o.script, ec)) {
            std::cerr << "ridgeline: script " << *o.script << " is not a file\n";
            return 2;
        }
        scriptFile.open(*o.script);
        if (!scriptFile) {
            std::cerr << "ridgeline: cannot read script " << *o.script << "\n";
            return 2;
        }
    }

    const double dt = o.fixedDt.value_or(kDefaultFrameTime);
    if (!o.headless) return runWindowedSession(*engine, ui, o, start, o.script ? &scriptFile : nullptr, dt);

    engine::CaptureAudioBackend* capture = nullptr;
    if (o.audioCapture) {
        auto backend = std::make_unique<engine::CaptureAudioBackend>();
        if (!backend->streamTo(*o.audioCapture)) {
            std::cerr << "ridgeline: cannot write " << *o.audioCapture << "\n";
            return 1;
        }
        capture = backend.get();
        engine->audio().setBackend(std::move(backend));
    }
    auto captureAtEnd = [&](int status) {
        if (capture && !capture->finish()) {
            std::cerr << "ridgeline: could not write " << *o.audioCapture << "\n";
            return 1;
        }
        return status;
    };
    engine->scenes().loadNow(start);
    if (o.script) {
        engine::automation::ScriptRunner runner(
            *engine, ui, dt, [&] { engine->frame(dt); }, std::cout);
        registerGameCommands(runner, *engine);
        bool ok = runner.run(scriptFile, *o.script);
        if (ok) std::cout << *o.script << ": passed\n";
        return captureAtEnd(ok ? 0 : 1);
    }
    long frames = 0;
    while (!engine->platform().quitRequested() && !limitReached(o, frames)) {
        engine->frame(dt);
        ++frames;
    }
    return captureAtEnd(0);
}
