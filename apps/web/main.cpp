// Ridgeline in the browser: the desktop's engine, game and automation scripts, with the
// browser calling one frame per animation frame. The page (web/shell.html, web/page.js)
// turns its address into the desktop's command-line options, mounts the profile on
// IndexedDB and fetches a script named in the address before this starts.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "apps/ridgeline/options.h"
#include "apps/ridgeline/script_commands.h"
#include "apps/ridgeline/script_setup.h"
#include "build_config.h"
#include "engine/automation/script_runner.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/mixer/sdl/sdl_audio_backend.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/platform/web/web_platform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"
#include "engine/window/sdl_window.h"
#include "game/app/first_run_defaults.h"
#include "game/game_setup.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/squad.h"

using namespace ridgeline;

namespace {

// Mounted on IndexedDB by the page, and synced back after every change.
constexpr const char* profileDirectory = "/profile";
constexpr double scriptFrameTime = 1.0 / 60.0;
// A script's long wait is run in slices of this many seconds, one slice per animation frame,
// so the page keeps drawing and answering while a level plays out.
constexpr double waitSlice = 0.25;
constexpr long framesSlice = 15;

struct Page {
    Options options;
    ScratchDataDirectory scratch;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::ui::EventSystem> ui;
    std::unique_ptr<engine::window::SdlWindow> window;
    bool audioStarted = false;
    std::string reportedScene;

    // A script run: its lines, one executed (or one slice of a wait) per animation frame.
    std::unique_ptr<engine::automation::ScriptRunner> runner;
    std::ostringstream scriptOut;
    std::vector<std::string> lines;
    std::size_t nextLine = 0;
    // The rest of a wait or frames line still to run.
    double waitLeft = 0.0;
    long framesLeft = 0;
    int errorsBefore = 0;
    bool scriptDone = false;
    // What the last call from the page's JavaScript returns (kept until the next call).
    std::string answer;
};

// The one page of this process, for the functions the page's JavaScript calls.
Page* thePage = nullptr;

// What a driver reads: the scene shown, frames drawn and a script's result.
void reportScene(Page& page) {
    engine::Scene* scene = page.engine->scenes().current();
    const std::string name = scene ? scene->name() : "";
    if (name == page.reportedScene) return;
    page.reportedScene = name;
    EM_ASM(
        {
            if (Module['ridgelineSceneShown']) Module['ridgelineSceneShown'](UTF8ToString($0));
        },
        name.c_str());
}

void reportScript(Page& page, bool passed) {
    page.scriptDone = true;
    const std::string out = page.scriptOut.str();
    std::cout << out << std::flush;
    EM_ASM(
        {
            if (Module['ridgelineScriptDone']) Module['ridgelineScriptDone']($0 != 0, UTF8ToString($1));
        },
        passed ? 1 : 0, out.c_str());
}

bool parseSeconds(const std::string& text, double& value) {
    std::istringstream in(text);
    in >> value;
    return in && in.eof() && std::isfinite(value);
}

// Runs the script's next step. Returns false once the script has ended.
bool stepScript(Page& page) {
    auto& runner = *page.runner;
    const std::string& name = *page.options.script;
    auto fail = [&](const std::string& message) {
        page.scriptOut << name << ":" << page.nextLine << ": " << message << "\n";
        page.scriptOut << name << ":" << page.nextLine << ":   " << page.lines[page.nextLine - 1] << "\n";
        reportScript(page, false);
        return false;
    };
    if (page.waitLeft > 0.0) {
        const double slice = std::min(page.waitLeft, waitSlice);
        page.waitLeft = page.waitLeft - slice < 1e-12 ? 0.0 : page.waitLeft - slice;
        if (auto m = runner.execute("wait " + std::to_string(slice)); !m.empty()) return fail(m);
        return true;
    }
    if (page.framesLeft > 0) {
        const long slice = std::min(page.framesLeft, framesSlice);
        page.framesLeft -= slice;
        if (auto m = runner.execute("frames " + std::to_string(slice)); !m.empty()) return fail(m);
        return true;
    }
    if (page.nextLine >= page.lines.size() || page.engine->platform().quitRequested()) {
        const int errors = engine::log().errorCount() - page.errorsBefore;
        if (errors > 0) {
            page.scriptOut << name << ": " << errors << " error(s) were logged during the run\n";
            reportScript(page, false);
            return false;
        }
        page.scriptOut << name << ": passed\n";
        reportScript(page, true);
        return false;
    }
    const std::string& line = page.lines[page.nextLine++];
    // A valid wait is sliced; anything else, a malformed wait included, runs as written, so
    // its message is the desktop's. std::to_string keeps six decimals, finer than any frame.
    const auto t = engine::automation::ScriptRunner::tokenize(line);
    double seconds = 0.0;
    if (t.size() == 2 && t[0] == "wait" && parseSeconds(t[1], seconds) && seconds > waitSlice &&
        seconds <= engine::automation::ScriptRunner::maxWaitSeconds) {
        page.waitLeft = seconds;
        return stepScript(page);
    }
    long frames = 0;
    if (t.size() == 2 && t[0] == "frames" && parseSeconds(t[1], seconds) && seconds == std::floor(seconds) &&
        seconds > framesSlice && seconds <= engine::automation::ScriptRunner::maxFrames) {
        frames = static_cast<long>(seconds);
        page.framesLeft = frames;
        return stepScript(page);
    }
    if (auto m = runner.execute(line); !m.empty()) return fail(m);
    return true;
}

// Browsers let a page make sound only after a touch, click or key: the page records the
// first one, and the sound device opens on the frame after it.
void startAudioAfterGesture(Page& page) {
    if (page.audioStarted) return;
    if (!EM_ASM_INT({ return Module['ridgelineUserGesture'] ? 1 : 0; })) return;
    page.audioStarted = true;
    if (auto backend = engine::createSdlAudioBackend())
        page.engine->audio().setBackend(std::move(backend));
    else
        engine::log().warning("web: no sound: the browser did not open an audio device");
}

void frame(void* arg) {
    auto& page = *static_cast<Page*>(arg);
    startAudioAfterGesture(page);
    // After its script the page plays on, so a driver can go on touching and reading it.
    if (page.options.script && !page.scriptDone)
        stepScript(page);
    else
        page.window->frame(0.0);
    reportScene(page);
}

int fail(const std::string& message) {
    std::cerr << "ridgeline: " << message << "\n";
    EM_ASM(
        {
            if (Module['ridgelineFailed']) Module['ridgelineFailed'](UTF8ToString($0));
        },
        message.c_str());
    return 1;
}

// Options a page cannot honour: there is no terminal to run headless in and no file system of
// the player's to record to or read from.
std::optional<std::string> refuseDesktopOnly(const Options& o) {
    if (o.headless) return "--headless has no meaning in a browser";
    if (o.audioCapture || o.record || o.replay || o.screenshot)
        return "recording, replays, audio capture and --screenshot are desktop options";
    if (o.dataDir && *o.dataDir != profileDirectory)
        return std::string("the only data directory in a browser is ") + profileDirectory;
    return std::nullopt;
}

}  // namespace

// Runs one script line between two frames; returns its failure message, empty when it held.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ridgeline_execute(const char* line) {
    if (!thePage || !thePage->runner) return "the game has not started";
    thePage->answer = thePage->runner->execute(line ? line : "");
    return thePage->answer.c_str();
}

// Where the centre of a named interface object is, as "X Y" fractions of the view (from the
// top left), or an empty string when the current scene has no such object on a canvas.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ridgeline_object_centre(const char* name) {
    if (!thePage || !thePage->engine) return "";
    thePage->answer.clear();
    engine::Scene* scene = thePage->engine->scenes().current();
    engine::Object* object = scene && name ? scene->findObject(name) : nullptr;
    if (!object) return thePage->answer.c_str();
    const auto& display = thePage->engine->display();
    const int w = display.nativeWidth(), h = display.nativeHeight();
    const auto* canvas = object->getComponentInParent<engine::ui::Canvas>();
    const auto rect = engine::ui::rectOf(*object, w, h);
    if (!canvas || !rect || w <= 0 || h <= 0) return thePage->answer.c_str();
    const engine::Vec2 size = canvas->sizeFor(w, h);
    const engine::Vec2 c = rect->center();
    thePage->answer = std::to_string(c.x / size.x) + " " + std::to_string(c.y / size.y);
    return thePage->answer.c_str();
}

// Where a named object of the current scene is in the world, as "X Y Z", or an empty string
// when there is none: a driver reads how far a touch moved the player.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ridgeline_object_position(const char* name) {
    if (!thePage || !thePage->engine) return "";
    thePage->answer.clear();
    engine::Scene* scene = thePage->engine->scenes().current();
    engine::Object* object = scene && name ? scene->findObject(name) : nullptr;
    if (!object) return thePage->answer.c_str();
    const engine::Vec3 p = object->worldPosition();
    thePage->answer = std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
    return thePage->answer.c_str();
}

// The current scene's navigation and how its soldiers use it, for a driver to check that
// they walk the mesh: "ready POLYGONS SOLDIERS ON_A_PATH MOST_CORNERS", or "none" when the
// scene has no mesh.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ridgeline_navigation() {
    if (!thePage || !thePage->engine) return "none";
    engine::Scene* scene = thePage->engine->scenes().current();
    if (!scene) return "none";
    const auto& nav = engine::navigation::NavMesh::of(*scene);
    if (!nav.ready()) return "none";
    int soldiers = 0, onPath = 0;
    std::size_t corners = 0;
    for (const shooter::EnemyAI* ai : shooter::Squad::of(*scene).enemies()) {
        ++soldiers;
        if (!ai->path().empty()) ++onPath;
        corners = std::max(corners, ai->path().size());
    }
    thePage->answer = "ready " + std::to_string(nav.lastBuild().polygons) + " " + std::to_string(soldiers) +
                      " " + std::to_string(onPath) + " " + std::to_string(corners);
    return thePage->answer.c_str();
}

int main(int argc, char** argv) {
    // Leaked on purpose: the browser keeps calling frame() after main returns.
    auto* page = new Page;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = parseOptions(args, page->options)) return fail(*error);
    if (auto error = refuseDesktopOnly(page->options)) return fail(*error);
    // A script runs on a scratch profile unless it names the kept one (--data-dir /profile),
    // as on the desktop.
    if (auto error = setUpScriptRun(args, page->options, page->scratch)) return fail(*error);
    Options& o = page->options;
    const std::filesystem::path dir = o.dataDir ? std::filesystem::path(*o.dataDir) : profileDirectory;

    try {
        auto platform = std::make_unique<engine::WebPlatform>(build_config::appId, dir);
        platform->setTouchControlsForced(o.touch);
        page->engine =
            std::make_unique<engine::Engine>(std::move(platform), std::make_unique<engine::Settings>(dir));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    engine::Engine& engine = *page->engine;
    if (engine::WebPlatform::storageRefused())
        engine::log().warning("web: the browser refused storage: progress will not be kept");
    if (o.locale) {
        if (!engine::Culture::isKnown(*o.locale)) return fail("unknown locale '" + *o.locale + "'");
        engine.setCulture(engine::Culture(*o.locale));
    }
    GameOptions game;
    // A script plays as the desktop's test runs do: advertisements never load unless asked for.
    game.adLoadDelay = o.adDelay.value_or(o.script ? -1.0 : 3.0);
    installGame(engine, game);
    page->ui = std::make_unique<engine::ui::EventSystem>(engine);
    engine.addInputHandler(page->ui.get());

    int start = 0;
    if (o.scene) {
        start = engine.scenes().indexOf(*o.scene);
        if (start < 0) return fail("no scene named '" + *o.scene + "'");
        app::applyFirstRunDefaults(engine.settings(), app::StoredValues::Keep);
    }

    engine::window::WindowOptions wo;
    // The canvas fills the viewport (its style says so); resizable, SDL follows that size and
    // the pixel ratio from then on.
    wo.width = EM_ASM_INT({ return window.innerWidth; });
    wo.height = EM_ASM_INT({ return window.innerHeight; });
    wo.resizable = true;
    // The browser paces frames; a script's frames are simulated, as on the desktop.
    wo.pace = false;
    wo.fixedFrameTime = o.script ? o.fixedDt.value_or(scriptFrameTime) : 0.0;
    std::string error;
    page->window = engine::window::SdlWindow::create(engine, wo, &error);
    if (!page->window) return fail("cannot draw: " + error);
    engine.platform().setTouchScreen(engine::WebPlatform::browserHasTouch());
    engine.scenes().loadNow(start);

    // Also there without a script: a driver runs single lines through it (ridgeline_execute).
    const double dt = o.fixedDt.value_or(scriptFrameTime);
    page->runner = std::make_unique<engine::automation::ScriptRunner>(
        engine, *page->ui, dt, [page, dt] { page->window->frame(dt); }, page->scriptOut);
    registerGameCommands(*page->runner, engine);
    if (o.script) {
        std::ifstream in(*o.script);
        if (!in) return fail("cannot read script " + *o.script);
        for (std::string line; std::getline(in, line);) page->lines.push_back(line);
        page->errorsBefore = engine::log().errorCount();
    }
    thePage = page;
    emscripten_set_main_loop_arg(frame, page, 0, false);
    return 0;
}
