// What the battle's far-plane scan costs and saves, and the quality levels side by side.
// Run under Xvfb when there is no display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/presentation_bench
// 1. The scan's own cost: one row of 31 rays, timed headless on the densest level.
// 2. What it saves: the densest level drawn at 1280x720 by autoplay, with and without the scan
//    (objects drawn per frame and milliseconds per frame).
// 3. The quality levels: the same battle at High, Medium and Low, frames per second.
// --quality NAME draws only that level's battle (for a profiler: the measured frames are
// in Bench::measure), --level N fights another level than the densest, and --shot FILE.png keeps
// the last frame drawn.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/testing/scratch_files.h"
#include "engine/ui/event_system.h"
#include "engine/window/sdl_window.h"
#include "bench/bench_levels.h"
#include "game/data/level_data.h"
#include "game/game_setup.h"
#include "game/presentation/improvised_occlusion_culling.h"
#include "kits/shooter/autoplay.h"
#include "services/quality/quality.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 30.0;

// The game writes its weapon catalogue and analytics into the data directory: each run gets
// one of its own, so runs never read each other's files and nothing is left behind.
struct DataDirectory {
    std::filesystem::path path = engine::testing::scratchDirectory("presentation-bench");
    ~DataDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// CPU time of the whole process (every llvmpipe worker included) or of the calling thread,
// in milliseconds. On a shared machine these move far less than the wall clock, and the
// drawing thread's share shows what a software rasteriser cannot spread over its workers.
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Run {
    double meanMs = 0.0;
    double cpuMs = 0.0;      // the process, every thread
    double mainCpuMs = 0.0;  // the thread that runs the game and issues the draws
    double drawn = 0.0;
    double triangles = 0.0;
    double drawCalls = 0.0;
    double programSwitches = 0.0;
    double clears = 0.0;
    double farPlane = 0.0;
};

class Bench {
public:
    Bench(bool windowed, const std::filesystem::path& dataDirectory)
        : engine_(std::make_unique<engine::HeadlessPlatform>("ridgeline", dataDirectory), nullptr) {
        ridgeline::GameOptions options;
        options.adLoadDelay = -1.0;
        ridgeline::installGame(engine_, options);
        engine_.settings().setInt("Sound", 0);
        engine_.addInputHandler(&ui_);
        if (windowed) {
            engine::window::WindowOptions wo;
            wo.fixedFrameTime = kFrame;
            wo.pace = false;
            wo.width = 1280;
            wo.height = 720;
            std::string error;
            window_ = engine::window::SdlWindow::create(engine_, wo, &error);
            if (!window_) std::fprintf(stderr, "presentation_bench: no window: %s\n", error.c_str());
        }
    }
    bool windowed() const { return window_ != nullptr; }
    engine::Engine& engine() { return engine_; }

    void load(int level) {
        engine_.settings().setInt("LevelCount", level);
        engine_.scenes().loadNow(engine_.scenes().indexOf("Battle"));
    }
    ridgeline::ImprovisedOcclusionCulling* culling() {
        auto all = engine_.scenes().current()->findAll<ridgeline::ImprovisedOcclusionCulling>(true);
        return all.empty() ? nullptr : all.front();
    }
    void step() {
        if (window_)
            window_->frame(kFrame);
        else
            engine_.frame(kFrame);
    }
    // Warms up, lets autoplay fight, and measures `frames` frames.
    Run play(int frames) {
        for (int i = 0; i < 20; ++i) step();
        shooter::setAutoplay(*engine_.scenes().current(), true);
        return measure(frames);
    }

private:
    // Apart from play(), so that a profiler can count these frames alone, without the warm-up
    // that compiles the shaders and paints the textures.
    Run measure(int frames) {
        Run r;
        int n = 0;
        const double cpu0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID), main0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        for (; n < frames && engine_.scenes().currentIndex() == 2; ++n) {
            const auto t0 = Clock::now();
            step();
            r.meanMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (window_) {
                const auto& stats = window_->renderer().stats();
                r.drawn += stats.scene.drawn;
                r.triangles += static_cast<double>(stats.triangles);
                r.drawCalls += stats.drawCalls;
                r.programSwitches += stats.programSwitches;
                r.clears += stats.clears;
            }
            if (auto* cam = engine::render::Camera::main(*engine_.scenes().current()))
                r.farPlane += cam->farClip;
        }
        r.cpuMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        r.mainCpuMs = cpuMs(CLOCK_THREAD_CPUTIME_ID) - main0;
        if (n > 0) {
            r.meanMs /= n;
            r.cpuMs /= n;
            r.mainCpuMs /= n;
            r.drawn /= n;
            r.triangles /= n;
            r.drawCalls /= n;
            r.programSwitches /= n;
            r.clears /= n;
            r.farPlane /= n;
        }
        return r;
    }

    engine::Engine engine_;
    engine::ui::EventSystem ui_{engine_};
    std::unique_ptr<engine::window::SdlWindow> window_;
};

// What a frame costs beside its wall time: CPU over every thread and on the drawing thread
// alone, and what the draws sent.
void printCost(const std::string& what, const Run& r) {
    std::printf("  %s cpu: %.2f ms\n", what.c_str(), r.cpuMs);
    std::printf("  %s drawing thread cpu: %.2f ms\n", what.c_str(), r.mainCpuMs);
    std::printf("  %s triangles: %.0f\n", what.c_str(), r.triangles);
    std::printf("  %s draw calls: %.0f\n", what.c_str(), r.drawCalls);
    std::printf("  %s program switches: %.1f\n", what.c_str(), r.programSwitches);
    std::printf("  %s clears: %.1f\n", what.c_str(), r.clears);
}

// The quality level by its name, or -1.
int qualityNamed(const std::string& name) {
    const auto& levels = services::quality::qualityLevels();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    int level = bench::densestLevel();
    int onlyQuality = -1;
    std::string shot;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--frames") {
            frames = std::max(30, std::atoi(value.c_str()));
        } else if (arg == "--level") {
            level = std::atoi(value.c_str());
            if (!ridgeline::level_data::campaign().level(level)) {
                std::fprintf(stderr, "presentation_bench: there is no level %s\n", value.c_str());
                return 2;
            }
        } else if (arg == "--quality") {
            onlyQuality = qualityNamed(value);
            if (onlyQuality < 0) {
                std::fprintf(stderr, "presentation_bench: no quality level is named %s\n", value.c_str());
                return 2;
            }
        } else if (arg == "--shot") {
            shot = value;
        } else {
            continue;
        }
        ++i;
    }
    const DataDirectory data;
    const auto* fought = ridgeline::level_data::campaign().level(level);
    // One figure a line, "name: value unit", so that scripts/bench can compare revisions.
    std::printf("%s level %d (%s%s)\n", level == bench::densestLevel() ? "densest" : "chosen", level,
                fought->environment.c_str(), fought->night ? ", night" : "");

    if (onlyQuality < 0) {
        // 1. The scan's cost, headless: rows of 31 rays across the player's view.
        Bench headless(false, data.path);
        headless.load(level);
        for (int i = 0; i < 20; ++i) headless.step();
        auto* culling = headless.culling();
        if (!culling) {
            std::fprintf(stderr, "presentation_bench: the battle camera has no far-plane scan\n");
            return 1;
        }
        const auto ys = ridgeline::ImprovisedOcclusionCulling::defaultRayGridY();
        const auto xs = ridgeline::ImprovisedOcclusionCulling::defaultRayGridX();
        const int rows = 3000;
        const auto t0 = Clock::now();
        long long sink = 0;
        for (int r = 0; r < rows; ++r)
            for (float x : xs)
                sink += culling->CastOcclusionRay(x, ys[static_cast<std::size_t>(r) % ys.size()]);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / rows;
        std::printf("far-plane scan, one row of %zu rays a frame [%lld]\n", xs.size(), sink % 7);
        std::printf("  scan per frame: %.1f us\n", us);
        std::printf("  scan per ray: %.2f us\n", us / static_cast<double>(xs.size()));
    }

    Bench bench(true, data.path);
    if (!bench.windowed()) {
        std::printf("the drawn figures need a display: run under xvfb-run\n");
        return 0;
    }
    if (onlyQuality < 0) {
        // 2. With and without the scan.
        bench.load(level);
        const Run with = bench.play(frames);
        bench.load(level);
        if (auto* c = bench.culling()) c->setEnabled(false);
        const Run without = bench.play(frames);
        std::printf("drawn at 1280x720, %d frames each:\n", frames);
        auto printRun = [](const char* what, const Run& r) {
            std::printf("  %s frame: %.2f ms\n", what, r.meanMs);
            std::printf("  %s drawn: %.0f objects\n", what, r.drawn);
            std::printf("  %s far plane: %.0f\n", what, r.farPlane);
        };
        printRun("with the scan", with);
        printRun("without the scan", without);
        printCost("with the scan", with);
    }

    // 3. The quality levels on the same battle (the player's choice, so the chooser holds still).
    auto* chooser = bench.engine().services().get<services::quality::QualityChooser>();
    std::printf("quality levels, same battle, %d frames each:\n", frames);
    for (int q = services::quality::highestLevel(); q >= 0; --q) {
        if (onlyQuality >= 0 && q != onlyQuality) continue;
        chooser->setLevelManually(q, bench.engine().quality());
        bench.load(level);
        const Run r = bench.play(frames);
        const char* name = services::quality::qualityLevels()[static_cast<std::size_t>(q)].name.c_str();
        std::printf("  %s frame rate: %.1f fps\n", name, 1000.0 / r.meanMs);
        std::printf("  %s frame: %.2f ms\n", name, r.meanMs);
        std::printf("  %s render scale: %.2f\n", name, bench.engine().quality().effectiveRenderScale());
        std::printf("  %s drawn: %.0f objects\n", name, r.drawn);
        printCost(name, r);
    }
    if (!shot.empty() && !bench.engine().display().saveScreenshot(shot)) {
        std::fprintf(stderr, "presentation_bench: could not write %s\n", shot.c_str());
        return 1;
    }
    return 0;
}
