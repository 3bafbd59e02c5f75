#pragma once
// The engine runs one scene at a time, frame by frame. Every frame runs these stages in
// this order, and nothing else runs component code:
//
//   1. input           clock advances; input edges; queued UI events and focus changes
//   2. fixed steps     as many fixed steps as the scaled time allows: components'
//                      fixedStep, then scene systems (physics, trigger contacts)
//   3. pending starts  start() of every component that became active since, once
//   4. update
//   5. routines        waiting routines whose wait is over resume
//   6. late update
//   7. render          the render backend draws the scene (nothing headless)
//   8. end of frame    routines waiting for the end of the frame resume
//   9. destroys        objects and components whose destroy is due are removed
//  10. settings flush  the frame's settings writes are committed in one transaction
//  11. scene switch    a requested scene load replaces the current scene
//
// created() and enabled() of components added while building run when the builder (or
// the hook that added them) has returned, at the next stage boundary.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/random_streams.h"
#include "engine/core/display.h"
#include "engine/core/render_quality.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/input/input.h"
#include "engine/mixer/mixer.h"
#include "engine/platform/culture.h"
#include "engine/platform/platform.h"
#include "engine/platform/wall_clock.h"
#include "engine/settings/settings.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

// The build list and the scene switch.
class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}
    void setBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    // Both switch at the end of the current frame. An unknown index or name is logged and ignored.
    void load(int buildIndex);
    void load(const std::string& name);
    int indexOf(const std::string& name) const;
    int currentIndex() const;
    Scene* current() const { return current_.get(); }
    bool switchPending() const { return pending_.has_value(); }

    // Immediate switch; the engine calls it at the end of the frame.
    void applyPending();
    void loadNow(int buildIndex);
    void unload();

private:
    Engine& engine_;
    std::vector<SceneEntry> buildList_;
    std::unique_ptr<Scene> current_;
    std::optional<int> pending_;
};

// Something that draws the scene (the OpenGL renderer) or does nothing (headless).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void render(Scene& scene) = 0;
};

// A hook for UI event delivery at the input stage (the UI event system installs itself).
class FrameInputHandler {
public:
    virtual ~FrameInputHandler() = default;
    virtual void processInput(Scene& scene) = 0;
};

class Engine {
public:
    Engine(std::unique_ptr<Platform> platform, std::unique_ptr<Settings> settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running a frame, loading a scene or going away on this thread, else
    // nullptr. Code with no engine at hand reaches this engine's own state through it (a
    // texture by name), as engine::log() reaches its log.
    static Engine* atWork();

    Clock& clock() { return clock_; }
    // The run's one seed and the streams split from it: every chance in a battle draws here.
    RandomStreams& random() { return random_; }
    // This engine's lines only; they also reach the process log. While the engine runs a
    // frame or loads a scene, engine::log() is this log.
    Log& log() { return log_; }
    Settings& settings() { return *settings_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return scenes_; }
    Resources& resources() { return resources_; }
    Platform& platform() { return *platform_; }
    Display& display() { return *display_; }
    ServiceRegistry& services() { return services_; }
    Audio& audio() { return audio_; }
    RenderQuality& quality() { return quality_; }
    // The date and time of day, and the culture that writes and reads them.
    WallClock& wallClock() { return wallClock_; }
    Culture& culture() { return culture_; }
    void setCulture(Culture culture) { culture_ = std::move(culture); }

    void setDisplay(std::unique_ptr<Display> display) { display_ = std::move(display); }
    void setRenderBackend(RenderBackend* backend) { renderer_ = backend; }
    void addInputHandler(FrameInputHandler* handler) { inputHandlers_.push_back(handler); }

    // Runs one frame with `unscaledDelta` seconds of unscaled time.
    void frame(double unscaledDelta);
    // Queued focus change, delivered at the next input stage.
    void notifyFocus(bool hasFocus) { pendingFocus_.push_back(hasFocus); }
    bool hasFocus() const { return hasFocus_; }

private:
    // First, so that it outlives everything that may log while going away.
    Log log_{&processLog()};
    Clock clock_;
    RandomStreams random_;
    WallClock wallClock_{clock_};
    Culture culture_ = Culture::fromEnvironment();
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Display> display_;
    Input input_;
    Audio audio_;
    RenderQuality quality_;
    Resources resources_;
    ServiceRegistry services_;
    SceneManager scenes_;
    RenderBackend* renderer_ = nullptr;
    std::vector<FrameInputHandler*> inputHandlers_;
    std::vector<bool> pendingFocus_;
    bool hasFocus_ = true;
    double fixedAccumulator_ = 0.0;
};

}  // namespace engine
