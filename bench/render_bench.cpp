// Frame time of the showcase scene with 2,000 meshes and 200 UI elements at 1280x720,
// drawn by the OpenGL renderer in a real window (Mesa's software renderer under Xvfb when
// there is no display). Prints frames per second and the share of a 33.3 ms frame budget.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_list.h"
#include "engine/testing/scratch_files.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"
#include "engine/window/sdl_window.h"
#include "game/presentation/game_textures.h"
#include "game/scenes/showcase_scene.h"

using namespace ridgeline;

namespace {

constexpr int kMeshes = 2000;
constexpr int kUiElements = 200;
constexpr double kBudgetMs = 1000.0 / 30.0;

// Set by main once the process runs under its display (it may start itself again inside a
// virtual one), so that each engine keeps its files in a directory of this run's own.
std::filesystem::path dataDirectory;

std::unique_ptr<engine::Platform> platform() {
    return std::make_unique<engine::HeadlessPlatform>("ridgeline", dataDirectory);
}

int countMeshes(engine::Scene& s) {
    return static_cast<int>(s.findAll<engine::render::MeshRenderer>().size());
}
int countUi(engine::Scene& s) {
    return static_cast<int>(s.findAll<engine::ui::Image>().size() + s.findAll<engine::ui::Text>().size());
}

// How much filler brings the plain showcase to kMeshes meshes and kUiElements UI elements.
void fillerFor(engine::Engine& engine, int& extraMeshes, int& extraUi) {
    engine.scenes().setBuildList({{"Probe", [&](engine::Scene& s) {
                                       buildShowcaseScene(s);
                                       extraMeshes = std::max(0, kMeshes - countMeshes(s));
                                       extraUi = std::max(0, kUiElements - countUi(s));
                                   }}});
    engine.scenes().loadNow(0);
    engine.scenes().unload();
}

void BM_ShowcaseFrame(benchmark::State& state) {
    engine::Engine engine(platform(), nullptr);
    registerGameTextures(engine);
    int extraMeshes = 0, extraUi = 0;
    fillerFor(engine, extraMeshes, extraUi);
    engine.scenes().setBuildList(
        {{"Showcase", [&](engine::Scene& s) { buildShowcaseScene(s, extraMeshes, extraUi); }}});

    engine::window::WindowOptions o;
    o.pace = false;
    o.fixedFrameTime = 1.0 / 60.0;
    std::string error;
    auto window = engine::window::SdlWindow::create(engine, o, &error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    engine.clock().setTargetFrameRate(-1);
    engine::ui::EventSystem ui(engine);
    engine.addInputHandler(&ui);
    engine.scenes().loadNow(0);
    engine::Scene& scene = *engine.scenes().current();
    const int meshes = countMeshes(scene), uiElements = countUi(scene);
    for (int i = 0; i < 20; ++i) window->frame(1.0 / 60.0);  // warm caches: meshes, glyphs, shaders

    for (auto _ : state) {
        window->frame(1.0 / 60.0);
        window->renderer().api().glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = meshes;
    state.counters["ui"] = uiElements;
    const auto& st = window->renderer().stats();
    state.counters["drawn"] = st.scene.drawn;
    state.counters["draw_calls"] = st.drawCalls;
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The renderer's own CPU share: culling, sorting and batching the same scene, no GL.
void BM_RenderListBuild(benchmark::State& state) {
    engine::Engine engine(platform(), nullptr);
    registerGameTextures(engine);
    int extraMeshes = 0, extraUi = 0;
    fillerFor(engine, extraMeshes, extraUi);
    engine.scenes().setBuildList(
        {{"Showcase", [&](engine::Scene& s) { buildShowcaseScene(s, extraMeshes, extraUi); }}});
    engine.scenes().loadNow(0);
    engine.frame(1.0 / 60.0);
    engine::render::RenderList list;
    for (auto _ : state) {
        list.build(*engine.scenes().current(), {1280.0f, 720.0f});
        benchmark::DoNotOptimize(list.stats().drawn);
    }
    state.counters["drawn"] = list.stats().drawn;
}
BENCHMARK(BM_RenderListBuild)->Unit(benchmark::kMicrosecond);

// Reports the frame time as frames per second and as a share of the 33.3 ms budget, one figure
// a line ("name: value unit") so that scripts/bench can compare revisions.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.iterations == 0 || r.error_occurred ||
                r.benchmark_name().find("ShowcaseFrame") == std::string::npos)
                continue;
            const double ms = r.GetAdjustedRealTime();  // in the benchmark's unit: milliseconds
            const std::string name = r.benchmark_name();
            std::printf("%s frame: %.2f ms\n", name.c_str(), ms);
            std::printf("%s frame rate: %.1f fps\n", name.c_str(), 1000.0 / ms);
            std::printf("%s budget used: %.1f %%\n", name.c_str(), 100.0 * ms / kBudgetMs);
            std::printf("(the budget is %.1f ms a frame; the target is 60 fps)\n", kBudgetMs);
        }
    }
};

// Without a display the benchmark starts itself again inside a virtual one.
void ensureDisplay(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if ((display && *display) || std::getenv("RIDGELINE_BENCH_NO_XVFB")) return;
    setenv("RIDGELINE_BENCH_NO_XVFB", "1", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::vector<char*> args;
    std::string xvfb = "xvfb-run", a = "-a", s = "-s", screen = "-screen 0 1280x720x24";
    args.push_back(xvfb.data());
    args.push_back(a.data());
    args.push_back(s.data());
    args.push_back(screen.data());
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::fprintf(stderr, "render_bench: no display and no xvfb-run; run it under a display\n");
}

}  // namespace

int main(int argc, char** argv) {
    ensureDisplay(argc, argv);
    dataDirectory = engine::testing::scratchDirectory("render-bench");
    benchmark::Initialize(&argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dataDirectory, ec);
    return 0;
}
