/*
 * Drives a headless engine frame by frame for tests, with UI events wired in as an input handler.
 * Time moves only through frame calls, and advance turns seconds into a whole number of them.
 */
#include "engine/testing/world.h"

#include <cmath>

namespace engine::testing {

World::World(std::optional<std::filesystem::path> dataDir, double frameTime) : frameTime_(frameTime) {
    auto dir = dataDir ? *dataDir : std::filesystem::temp_directory_path() / "ridgeline-test";
    auto settings = dataDir ? std::make_unique<Settings>(*dataDir) : std::make_unique<Settings>();
    engine_ = std::make_unique<Engine>(std::make_unique<HeadlessPlatform>("ridgeline-test", dir),
                                       std::move(settings));
    ui_ = std::make_unique<ui::EventSystem>(*engine_);
    engine_->addInputHandler(ui_.get());
}

World::~World() {
    // Scenes are unloaded while ui_ and engine_ still exist; members are destroyed after this
    // body, ui_ before engine_.
    engine_->scenes().unload();
}

Scene& World::scene() {
    if (!engine_->scenes().current()) loadScene({});
    return *engine_->scenes().current();
}

void World::loadScene(SceneBuilder build) {
    engine_->scenes().setBuildList({{"Test", std::move(build)}});
    engine_->scenes().loadNow(0);
}

void World::advance(double seconds) {
    // Whole frames only; a remainder is carried so that advance(0.5) twice equals advance(1).
    double total = seconds + carried_;
    // The small addend keeps a quotient like 59.9999999999 from losing a frame. At 1/60 s,
    // advance(0.01) runs none and carries 0.01; a second call totals 0.02 and runs one.
    int n = static_cast<int>(std::floor(total / frameTime_ + 1e-9));
    carried_ = total - n * frameTime_;
    frames(n);
}

bool World::click(const std::string& handler, std::string* why) {
    auto controls = ui_->controlsFor(scene(), handler);
    if (controls.empty()) {
        if (why) *why = "no visible control bound to " + handler;
        return false;
    }
    return ui_->click(scene(), *controls.front(), why);
}

}  // namespace engine::testing
