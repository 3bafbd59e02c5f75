#include "engine/core/engine.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {

namespace {

// Per thread, like the active log, so that a helper thread never reaches into whichever
// engine another thread happens to be running.
thread_local Engine* engineAtWork = nullptr;

// An engine at work: its log is the one log() returns and its state the one
// Engine::atWork() reaches, for as long as the scope lasts; scopes nest.
class AtWork {
public:
    explicit AtWork(Engine& engine) : log_(engine.log()), previous_(engineAtWork) { engineAtWork = &engine; }
    ~AtWork() { engineAtWork = previous_; }
    AtWork(const AtWork&) = delete;
    AtWork& operator=(const AtWork&) = delete;

private:
    ActiveLog log_;
    Engine* previous_;
};

}  // namespace

Engine* Engine::atWork() {
    return engineAtWork;
}

void SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log().error("scene load: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    pending_ = buildIndex;
}

void SceneManager::load(const std::string& name) {
    int index = indexOf(name);
    if (index < 0) {
        log().error("scene load: no scene named '" + name + "'");
        return;
    }
    pending_ = index;
}

int SceneManager::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SceneManager::currentIndex() const {
    return current_ ? current_->buildIndex() : -1;
}

void SceneManager::applyPending() {
    if (!pending_) return;
    int index = *pending_;
    pending_.reset();
    loadNow(index);
}

void SceneManager::unload() {
    if (!current_) return;
    auto old = std::move(current_);
    old->unloadAll();
    old.reset();
}

void SceneManager::loadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log().error("scene load: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    AtWork active(engine_);
    unload();
    engine_.random().beginScene();
    // Settings written while the old scene went away belong to this frame.
    engine_.settings().flush();
    current_ =
        std::make_unique<Scene>(engine_, buildIndex, buildList_[static_cast<std::size_t>(buildIndex)].name);
    detail::routineClock() = &engine_.clock();
    try {
        if (buildList_[static_cast<std::size_t>(buildIndex)].build)
            buildList_[static_cast<std::size_t>(buildIndex)].build(*current_);
    } catch (const std::exception& e) {
        log().error("exception while building scene '" + current_->name() + "': " + e.what());
    }
    current_->flushCreated();
}

Engine::Engine(std::unique_ptr<Platform> platform, std::unique_ptr<Settings> settings)
    : platform_(std::move(platform)),
      settings_(settings ? std::move(settings) : std::make_unique<Settings>()),
      display_(std::make_unique<Display>()),
      scenes_(*this) {
    if (!platform_)
        platform_ = std::make_unique<HeadlessPlatform>("ridgeline", std::filesystem::temp_directory_path());
    detail::routineClock() = &clock_;
}

Engine::~Engine() {
    AtWork active(*this);
    scenes_.unload();
    try {
        settings_->flush();
    } catch (const std::exception& e) {
        log().error(std::string("settings flush failed: ") + e.what());
    }
    if (detail::routineClock() == &clock_) detail::routineClock() = nullptr;
}

void Engine::frame(double unscaledDelta) {
    AtWork active(*this);
    detail::routineClock() = &clock_;
    clock_.beginFrame(unscaledDelta);

    // 1. input
    input_.beginFrame();
    Scene* scene = scenes_.current();
    if (scene) {
        scene->flushCreated();
        for (auto* h : inputHandlers_) h->processInput(*scene);
        auto focus = std::move(pendingFocus_);
        pendingFocus_.clear();
        for (bool f : focus) {
            if (f == hasFocus_) continue;
            hasFocus_ = f;
            scene->deliverFocus(f);
        }

        // 2. fixed steps, on scaled time; a long frame runs a bounded number of them
        fixedAccumulator_ += std::min<double>(unscaledDelta, clock_.maximumDeltaTime()) * clock_.timeScale();
        const double step = clock_.fixedDeltaTime();
        while (fixedAccumulator_ >= step) {
            fixedAccumulator_ -= step;
            scene->runFixedStep(static_cast<float>(step));
        }

        // 3-6
        scene->runPendingStarts();
        scene->runUpdate();
        scene->runRoutines(Routine::Phase::Frame);
        scene->runLateUpdate();
        scene->flushCreated();

        // 7. render
        if (renderer_) renderer_->render(*scene);

        // 8-9
        scene->runRoutines(Routine::Phase::EndOfFrame);
        scene->runDeferredDestroys();
    }

    // The sound of this frame, for backends that keep simulated time.
    audio_.advance(unscaledDelta);

    // 10. settings
    platform_->reapFinishedChildren();
    try {
        settings_->flush();
    } catch (const std::exception& e) {
        log().error(std::string("settings flush failed: ") + e.what());
    }

    // 11. scene switch; the new scene starts fresh in the next frame
    if (scenes_.switchPending()) {
        fixedAccumulator_ = 0.0;
        scenes_.applyPending();
    }
}

}  // namespace engine
