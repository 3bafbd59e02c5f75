#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"

namespace engine::testing {

// A headless engine on fixed simulated frames, for tests and benchmarks.
class World {
public:
    // Memory-only settings; pass a directory to persist them there.
    explicit World(std::optional<std::filesystem::path> dataDir = std::nullopt,
                   double frameTime = 1.0 / 60.0);
    ~World();

    Engine& engine() { return *engine_; }
    ui::EventSystem& ui() { return *ui_; }
    Scene& scene();
    HeadlessPlatform& platform() { return static_cast<HeadlessPlatform&>(engine_->platform()); }

    void setBuildList(std::vector<SceneEntry> list) { engine_->scenes().setBuildList(std::move(list)); }
    void load(int index) { engine_->scenes().loadNow(index); }
    // A one-scene world built by `build`.
    void loadScene(SceneBuilder build);
    int sceneIndex() const { return engine_->scenes().currentIndex(); }

    void frame() { engine_->frame(frameTime_); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames until `seconds` of unscaled simulated time have passed.
    void advance(double seconds);
    double frameTime() const { return frameTime_; }

    // Clicks the first visible control bound to `handler`; false if none can be hit.
    bool click(const std::string& handler, std::string* why = nullptr);

private:
    double frameTime_;
    double carried_ = 0.0;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ui::EventSystem> ui_;
};

}  // namespace engine::testing
