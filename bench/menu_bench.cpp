// The menu scene's cost per frame, headless: every screen component re-reads the settings
// store each frame (balances, markers, the campaign card). Target: under 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <initializer_list>
#include <random>

#include "engine/base/log.h"
#include "engine/testing/world.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/scene_list.h"

using namespace ridgeline;

namespace {

void buildNothing(engine::Scene&) {}

struct MenuBench {
    std::filesystem::path dir;
    std::unique_ptr<engine::testing::World> world;

    MenuBench() {
        engine::log().setEcho(false);
        dir = std::filesystem::temp_directory_path() /
              ("ridgeline-menu-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        world = std::make_unique<engine::testing::World>(dir);
        registerGameResources(world->engine().resources());
        world->setBuildList({{"Splash", buildNothing}, {"Menu", buildMenuScene}, {"Battle", buildNothing}});
        world->engine().settings().setInt("LevelCount", 12);
        for (int k = 1; k <= 11; ++k) world->engine().settings().setInt("level" + std::to_string(k), 1);
        world->load(1);
        world->frames(3);
    }
    ~MenuBench() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // False when a screen could not be opened: the figure would measure the wrong screen.
    bool open(std::initializer_list<const char*> handlers) {
        for (const char* handler : handlers) {
            if (!world->click(handler)) return false;
            world->frames(2);
        }
        return true;
    }
};

void run(benchmark::State& state, std::initializer_list<const char*> handlers) {
    MenuBench m;
    if (!m.open(handlers)) {
        state.SkipWithError("a screen did not open");
        return;
    }
    // Time per iteration is the time per frame.
    for (auto _ : state) m.world->frame();
}

void BM_MenuFrame_MainMenu(benchmark::State& state) {
    run(state, {});
}
void BM_MenuFrame_LevelMap(benchmark::State& state) {
    run(state, {"MainMenuUI.OnPlay"});
}
void BM_MenuFrame_Briefing(benchmark::State& state) {
    run(state, {"MainUIController.OnMission"});
}
void BM_MenuFrame_Arsenal(benchmark::State& state) {
    run(state, {"MainUIController.OnArsenal"});
}
// The shop re-reads ownership and both slots for ten weapons; the upgrade screen a
// weapon's four levels, both slots and its neighbours' ownership.
void BM_MenuFrame_Shop(benchmark::State& state) {
    run(state, {"MainUIController.OnShop"});
}
void BM_MenuFrame_UpgradeScreen(benchmark::State& state) {
    run(state, {"MainUIController.OnShop", "WeaponController.Rifle1Upgrade"});
}
// The wheel after a free turn: its countdown and the energy meter's read their stamps
// every frame.
void BM_MenuFrame_SpinWheel(benchmark::State& state) {
    run(state, {"MainUIController.OnSpinWheel", "SpinWheel.Spin"});
}

}  // namespace

BENCHMARK(BM_MenuFrame_MainMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrame_LevelMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrame_Briefing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrame_Arsenal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrame_Shop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrame_UpgradeScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrame_SpinWheel)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
