/*
 * Turns a set of options into one finished run and its exit status. A replay is loaded and its
 * recorded options applied before the engine is built; its profile, files, clock and seed go in
 * before the first scene loads. A recording likewise captures its starting state before that load.
 * Control then passes to the window, to a script runner or to the plain headless loop, and the
 * resulting status travels back through lambdas that save the recording and report on the replay.
 * Status 3 is kept for a replay that diverged in a run that otherwise succeeded.
 */
#include "apps/ridgeline/session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "apps/ridgeline/script_commands.h"
#include "apps/ridgeline/script_setup.h"
#include "apps/ridgeline/windowed.h"
#include "build_config.h"
#include "engine/automation/replay.h"
#include "engine/automation/script_runner.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/mixer/capture_backend.h"
#include "engine/platform/files.h"
#include "engine/ui/event_system.h"
#include "game/app/first_run_defaults.h"
#include "game/data/profile_keys.h"
#include "game/game_setup.h"

using namespace ridgeline;

namespace {

// Seconds per frame when the options give no fixed step.
constexpr double defaultFrameTime = 1.0 / 60.0;

namespace replay = engine::automation;

// The one file besides the profile that a battle reads.
constexpr const char* catalogueName = "Weapons.xml";
// Bounds what filesToRecord may put into a replay: 1 << 20 is 1048576 bytes.
constexpr std::size_t maxCatalogueBytes = 1u << 20;

// A non-null `scratch` marks a replay and takes precedence over the data directory in the options.
std::unique_ptr<engine::Engine> makeEngine(const Options& o, const std::filesystem::path* scratch) {
    auto dir = scratch     ? *scratch
               : o.dataDir ? std::filesystem::path(*o.dataDir)
                           : engine::Platform::defaultDataDirectory(build_config::appId);
    std::unique_ptr<engine::Platform> platform;
    if (o.headless)
        platform = std::make_unique<engine::HeadlessPlatform>(build_config::appId, dir);
    else
        platform = std::make_unique<engine::Platform>(build_config::appId, dir);
    platform->setTouchControlsForced(o.touch);
    // A replay's profile is its own: it must never reach the player's.
    auto settings = scratch ? std::make_unique<engine::Settings>() : std::make_unique<engine::Settings>(dir);
    return std::make_unique<engine::Engine>(std::move(platform), std::move(settings));
}

// Either limit ends the run, whichever is reached first; with neither set this never stops it.
bool limitReached(const Options& o, long frames, double seconds) {
    if (o.frames && frames >= *o.frames) return true;
    // Summed frame times carry rounding error. Sixty steps of 1/60 may come to slightly less than
    // 1.0, and without the slack a one-second run would then take a 61st frame.
    if (o.seconds && seconds >= *o.seconds - 1e-9) return true;
    return false;
}

// The command line's choices a run depends on beyond the profile: when advertisements
// load (a shown one pauses the battle), whether the on-screen controls are forced (they
// take fingers and cover buttons) and the culture that writes the dates.
std::vector<std::pair<std::string, std::string>> optionsToRecord(const Options& o, double adLoadDelay) {
    char delay[32];
    // Seventeen significant digits read back as the same double, so the replay gets exactly the
    // delay the run had: 0.1 is written as 0.10000000000000001.
    std::snprintf(delay, sizeof delay, "%.17g", adLoadDelay);
    std::vector<std::pair<std::string, std::string>> options = {{"ad-delay", delay},
                                                                {"touch", o.touch ? "1" : "0"}};
    if (o.locale) options.emplace_back("locale", *o.locale);
    return options;
}

// Takes the recorded choices back into the options; the message says what is wrong.
std::optional<std::string> applyRecordedOptions(const replay::Replay& r, Options& o) {
    for (const auto& [name, value] : r.options) {
        if (name == "ad-delay") {
            char* end = nullptr;
            const double delay = std::strtod(value.c_str(), &end);
            // `*end` rejects trailing text such as "3s". An empty value needs its own test because
            // strtod then leaves `end` at the terminator, and the finite test is there because
            // strtod accepts "nan" and "inf".
            if (value.empty() || *end || !std::isfinite(delay)) return "a damaged ad-delay '" + value + "'";
            o.adDelay = delay;
        } else if (name == "touch" || name == "touch-screen") {
            if (value != "0" && value != "1") return "a damaged " + name + " '" + value + "'";
            // "touch-screen" is only validated here. It is a property of the platform, which does
            // not exist yet, so runSession applies it later through recordedTouchScreen.
            if (name == "touch") o.touch = value == "1";
        } else if (name == "locale") {
            o.locale = value;
        } else {
            // Refused rather than skipped, since a choice left out could make the replay play
            // differently from the run.
            return "an option '" + name + "' that this game does not know";
        }
    }
    return std::nullopt;
}

// False when the replay has no such entry.
bool recordedTouchScreen(const replay::Replay& r) {
    for (const auto& [name, value] : r.options)
        if (name == "touch-screen") return value == "1";
    return false;
}

// The catalogue the run will read, where "persistent" points or else in the data directory.
std::vector<std::pair<std::string, std::string>> filesToRecord(engine::Engine& engine, const Options& o) {
    std::vector<std::filesystem::path> places;
    if (auto p = engine.settings().getString(ridgeline::keys::persistent); !p.empty()) places.emplace_back(p);
    places.push_back(o.dataDir ? std::filesystem::path(*o.dataDir)
                               : engine::Platform::defaultDataDirectory(build_config::appId));
    for (const auto& dir : places) {
        try {
            // The first place that can be read wins; a FileError moves on to the next.
            return {{catalogueName, engine::readRegularFile(dir / catalogueName, maxCatalogueBytes)}};
        } catch (const engine::FileError&) {
        }
    }
    return {};  // the game makes it from the built-in text, and will again on replay
}

// Puts the recorded profile and files in place in the replay's own directory.
std::optional<std::string> setUpReplay(engine::Engine& engine, const replay::Replay& r,
                                       const std::filesystem::path& dir) {
    // Checked before runSession casts the number to int and loads that scene: with 5 scenes, 0 to
    // 4 pass.
    if (r.startScene >= engine.scenes().buildList().size())
        return "the replay starts in scene " + std::to_string(r.startScene) +
               ", which this game does not have";
    for (const auto& [key, value] : r.settings) {
        if (auto* i = std::get_if<std::int32_t>(&value))
            engine.settings().setInt(key, *i);
        else if (auto* f = std::get_if<float>(&value))
            engine.settings().setFloat(key, *f);
        else
            engine.settings().setString(key, std::get<std::string>(value));
    }
    // Recorded paths pointed at the recording machine; the files now live here.
    engine.settings().setString(ridgeline::keys::persistent, dir.string());
    for (const auto& [name, content] : r.files) {
        // With this one name accepted, `dir / name` below can only be the catalogue in the
        // replay's own directory.
        if (name != catalogueName) return "the replay carries a file '" + name + "' that no run reads";
        engine::writeFileAtomically(dir / name, content);
    }
    engine.wallClock().set(engine::WallTime(std::chrono::milliseconds(r.wallClockMs)));
    return std::nullopt;
}

}  // namespace

int runSession(const Options& options) {
    // A working copy, because a replay overwrites the ad delay, touch and locale in it.
    Options o = options;
    std::optional<replay::Replay> recorded;
    // Declared before the engine so it is destroyed after it: the directory must exist for as long
    // as the engine may use it.
    ScratchDataDirectory replayScratch;
    std::filesystem::path replayDir;
    if (o.replay) {
        try {
            recorded = replay::loadReplay(*o.replay);
            replay::checkReplayVersion(*recorded, build_config::version);
        } catch (const replay::ReplayError& e) {
            std::cerr << "ridgeline: " << e.what() << "\n";
            return 2;
        }
        replayDir = replayScratch.make();
        if (replayDir.empty()) {
            std::cerr << "ridgeline: cannot make a directory to play the replay in\n";
            return 1;
        }
        // Has to come before makeEngine and the locale check, which read the touch and locale
        // choices this may change.
        if (auto error = applyRecordedOptions(*recorded, o)) {
            std::cerr << "ridgeline: " << *o.replay << ": " << *error << "\n";
            return 2;
        }
    }
    std::unique_ptr<engine::Engine> engine;
    try {
        engine = makeEngine(o, recorded ? &replayDir : nullptr);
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
    // Set here for both kinds of run, as the windowed session leaves the flag alone during a
    // replay.
    if (recorded) engine->platform().setTouchScreen(recordedTouchScreen(*recorded));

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

    // Comes before the recording header reads the seed back. In a replay the recorded seed
    // replaces it further down.
    if (o.seed) engine->random().setSeed(*o.seed);
    std::unique_ptr<replay::ReplayPlayer> player;
    std::unique_ptr<replay::ReplayRecorder> recorder;
    if (recorded) {
        try {
            if (auto error = setUpReplay(*engine, *recorded, replayDir)) {
                std::cerr << "ridgeline: " << *o.replay << ": " << *error << "\n";
                return 2;
            }
        } catch (const engine::FileError& e) {
            std::cerr << "ridgeline: " << e.what() << "\n";
            return 1;
        }
        // The recorded scene overrides one named in the options; setUpReplay has already checked
        // its range.
        start = static_cast<int>(recorded->startScene);
        engine->random().setSeed(recorded->seed);
        // Moves the replay's contents into the player, so its scene and seed are read first and
        // `recorded` must not be read after this.
        player = std::make_unique<replay::ReplayPlayer>(*engine, std::move(*recorded), &ui);
    } else if (o.record) {
        try {
            // Tested before the run starts, so that a bad target is reported now and not after a
            // long session.
            engine::checkReplaceableTarget(*o.record);
        } catch (const engine::FileError& e) {
            std::cerr << "ridgeline: " << e.what() << "\n";
            return 2;
        }
        replay::Replay header;
        header.gameVersion = build_config::version;
        header.description = "scene " + std::to_string(start);
        header.startScene = static_cast<std::uint32_t>(start);
        header.seed = engine->random().seed();
        header.wallClockMs = engine->wallClock().now().time_since_epoch().count();
        // From here on both the run and its replay read the same simulated date and time.
        engine->wallClock().set(engine->wallClock().now());
        // Taken after any first-run defaults were applied and before the scene loads, so the
        // replay starts from the same values as the run.
        header.settings = replay::settingsSnapshot(engine->settings());
        header.files = filesToRecord(*engine, o);
        header.options = optionsToRecord(o, game.adLoadDelay);
        recorder = std::make_unique<replay::ReplayRecorder>(*engine, std::move(header), &ui);
    }
    // Kept whatever ends the run: a lost run is the one worth watching.
    auto saveRecording = [&](int status) {
        // Without a recorder the status passes through unchanged; a failed save turns any status
        // into 1.
        if (!recorder) return status;
        try {
            replay::Replay r = recorder->finish();
            // Known only once the window has looked at its devices.
            r.options.emplace_back("touch-screen", engine->platform().hasTouchScreen() ? "1" : "0");
            replay::saveReplay(*o.record, r);
        } catch (const replay::ReplayError& e) {
            std::cerr << "ridgeline: " << e.what() << "\n";
            return 1;
        }
        return status;
    };

    // A replay that left its recording says so: a designer must not take it for the run.
    auto reportReplay = [&](int status) {
        if (!player) return status;
        if (!player->divergence().empty()) {
            std::cerr << "ridgeline: " << *o.replay << ": " << player->divergence() << "\n";
            // A failure of the run itself outranks the divergence, so its status is kept.
            return status == 0 ? 3 : status;
        }
        // A replay cut short by a limit or by quitting prints nothing, as it has not been shown to
        // match to the end.
        if (player->done())
            std::cout << "replay: " << player->framesPlayed() << " frames played as recorded\n";
        return status;
    };

    const double dt = o.fixedDt.value_or(defaultFrameTime);
    if (!o.headless)
        return reportReplay(saveRecording(
            runWindowedSession(*engine, ui, o, start, o.script ? &scriptFile : nullptr, dt, player.get())));

    engine::CaptureAudioBackend* capture = nullptr;
    if (o.audioCapture) {
        auto backend = std::make_unique<engine::CaptureAudioBackend>();
        if (!backend->streamTo(*o.audioCapture)) {
            std::cerr << "ridgeline: cannot write " << *o.audioCapture << "\n";
            return 1;
        }
        // The audio system owns the backend after the move; this raw pointer is kept to finish the
        // file at the end. Installing it before the scene loads lets the capture include sounds
        // from the start.
        capture = backend.get();
        engine->audio().setBackend(std::move(backend));
    }
    auto captureAtEnd = [&](int status) {
        // The recording is saved first, so a failed audio capture cannot cost it.
        status = saveRecording(status);
        if (capture && !capture->finish()) {
            std::cerr << "ridgeline: could not write " << *o.audioCapture << "\n";
            return 1;
        }
        return status;
    };
    engine->scenes().loadNow(start);
    // The runner advances the engine through the lambda, one `dt` per call, and the frame and time
    // limits are not consulted on this path.
    if (o.script) {
        engine::automation::ScriptRunner runner(
            *engine, ui, dt, [&] { engine->frame(dt); }, std::cout);
        registerGameCommands(runner, *engine);
        bool ok = runner.run(scriptFile, *o.script);
        if (ok) std::cout << *o.script << ": passed\n";
        return captureAtEnd(ok ? 0 : 1);
    }
    long frames = 0;
    double seconds = 0.0;
    // Limits are tested before each frame, so a limit of 0 frames plays none.
    while (!engine->platform().quitRequested() && !limitReached(o, frames, seconds)) {
        if (player) {
            // Read before step(), which moves on to the following frame. Recorded times can differ
            // from `dt`: frames of 0.016 and 0.018 bring `seconds` to 0.034.
            seconds += player->nextFrameTime();
            if (!player->step()) break;
        } else {
            engine->frame(dt);
            seconds += dt;
        }
        ++frames;
    }
    return reportReplay(captureAtEnd(0));
}
