// Engine overhead: per-frame cost per component, settings reads and writes, scene switch.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>

#include "engine/testing/scratch_files.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

struct Ticker : Component {
    int ticks = 0;
    int wakes = 0;
    void start() override { startRoutine(loop(this)); }
    void update() override { ++ticks; }
    static Routine loop(Ticker* self) {
        for (;;) {
            co_await WaitSeconds{0.5f};
            ++self->wakes;
        }
    }
};

void buildTickers(Scene& scene, int n) {
    for (int i = 0; i < n; ++i) scene.createObject("t").addComponent<Ticker>();
}

// Each component has an update and one waiting routine; the figure to read is the
// time per frame divided by the component count ("per_component").
void BM_FrameOverhead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::World world;
    world.loadScene([n](Scene& s) { buildTickers(s, n); });
    world.frames(2);
    for (auto _ : state) world.frame();
    // Seconds per component per frame, printed with an SI prefix (n = nanoseconds).
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverhead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The settings benchmarks' database lives in a directory of this run's own, removed at exit
// (after every benchmark's store has closed it).
struct DataDirectory {
    std::filesystem::path path = engine::testing::scratchDirectory("engine-bench");
    ~DataDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& benchDir() {
    static const DataDirectory dir;
    return dir.path;
}

void BM_SettingsRead(benchmark::State& state) {
    Settings s(benchDir());
    for (int i = 0; i < 200; ++i) s.setInt("level" + std::to_string(i), i);
    s.flush();
    const std::string key = "level42";
    for (auto _ : state) benchmark::DoNotOptimize(s.getInt(key));
}
BENCHMARK(BM_SettingsRead);

// A changed value each iteration, committed once per simulated frame of 16 writes.
void BM_SettingsChangedWrite(benchmark::State& state) {
    Settings s(benchDir());
    int v = 0;
    for (auto _ : state) {
        s.setInt("gold", ++v);
        if (v % 16 == 0) s.flush();
    }
    s.flush();
}
BENCHMARK(BM_SettingsChangedWrite);

// The worst case: one changed write per frame, each its own transaction.
void BM_SettingsChangedWriteEveryFrame(benchmark::State& state) {
    Settings s(benchDir());
    int v = 0;
    for (auto _ : state) {
        s.setInt("gold", ++v);
        s.flush();
    }
}
BENCHMARK(BM_SettingsChangedWriteEveryFrame);

void BM_SettingsUnchangedWrite(benchmark::State& state) {
    Settings s(benchDir());
    s.setInt("gold", 7);
    s.flush();
    for (auto _ : state) {
        s.setInt("gold", 7);
        s.flush();
    }
}
BENCHMARK(BM_SettingsUnchangedWrite);

void BM_SceneSwitch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::World world;
    world.setBuildList(
        {{"A", [n](Scene& s) { buildTickers(s, n); }}, {"B", [n](Scene& s) { buildTickers(s, n); }}});
    world.load(0);
    int next = 1;
    for (auto _ : state) {
        world.engine().scenes().loadNow(next);
        next = 1 - next;
    }
}
BENCHMARK(BM_SceneSwitch)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
