// The battle on its largest level, played by autoplay. Headless it prints the
// milliseconds per frame of logic and physics and the process's peak memory; with
// --window (under Xvfb when there is no display) it draws every frame at 1280x720 and
// prints the frame rate. The battle's own target is 30 frames per second.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/testing/scratch_files.h"
#include "engine/ui/event_system.h"
#include "engine/window/sdl_window.h"
#include "bench/bench_levels.h"
#include "game/data/level_data.h"
#include "game/game_setup.h"
#include "kits/shooter/autoplay.h"

using namespace ridgeline;

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr double kBudgetMs = 1000.0 / 30.0;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The game writes its weapon catalogue and analytics into the data directory: each run gets
// one of its own, so runs never read each other's files and nothing is left behind.
struct DataDirectory {
    std::filesystem::path path = engine::testing::scratchDirectory("battle-bench");
    ~DataDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool windowed = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    const double seconds = 60.0;
    const int level = bench::largestLevel();

    const DataDirectory data;
    engine::Engine engine(std::make_unique<engine::HeadlessPlatform>("ridgeline", data.path), nullptr);
    GameOptions options;
    options.adLoadDelay = -1.0;
    installGame(engine, options);
    engine.settings().setInt("LevelCount", level);
    engine.settings().setInt("Sound", 0);
    engine::ui::EventSystem ui(engine);
    engine.addInputHandler(&ui);

    std::unique_ptr<engine::window::SdlWindow> window;
    if (windowed) {
        engine::window::WindowOptions wo;
        wo.fixedFrameTime = kFrame;
        wo.pace = false;
        std::string error;
        window = engine::window::SdlWindow::create(engine, wo, &error);
        if (!window) {
            std::fprintf(stderr, "battle_bench: no window: %s\n", error.c_str());
            return 1;
        }
    }
    engine.scenes().loadNow(engine.scenes().indexOf("Battle"));
    auto step = [&] {
        if (window)
            window->frame(kFrame);
        else
            engine.frame(kFrame);
    };
    for (int i = 0; i < 15; ++i) step();  // set-up frames and warm caches
    shooter::setAutoplay(*engine.scenes().current(), true);

    const int frames = static_cast<int>(seconds / kFrame);
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames && engine.scenes().currentIndex() == 2; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        step();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (times.empty()) return 1;
    double total = 0.0;
    for (double t : times) total += t;
    std::sort(times.begin(), times.end());
    const double mean = total / static_cast<double>(times.size());
    const double p95 = times[times.size() * 95 / 100];
    // One figure a line, "name: value unit", so that scripts/bench can compare revisions.
    std::printf("battle level %d (%d enemies), %zu frames of %.1f ms simulated, %s\n", level,
                level_data::campaign().level(level)->killable(), times.size(), kFrame * 1000.0,
                windowed ? "drawn at 1280x720" : "headless");
    std::printf("  frame mean: %.3f ms\n", mean);
    std::printf("  frame p95: %.3f ms\n", p95);
    std::printf("  budget used: %.1f %%\n", 100.0 * mean / kBudgetMs);
    if (windowed) std::printf("  frame rate: %.1f fps\n", 1000.0 / mean);
    std::printf("  kills: %d\n", engine.settings().getInt("EnemyKilled"));
    std::printf("  peak memory: %.1f MB\n", peakMegabytes());
    std::printf("  (the budget is %.1f ms a frame)\n", kBudgetMs);
    return 0;
}
