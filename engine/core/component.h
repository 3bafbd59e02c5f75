#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/routine.h"

namespace engine {

class Object;
class Scene;
class Engine;
class Clock;
class Settings;
class Input;
class Resources;
class Platform;
class Display;
class ServiceRegistry;
class SceneManager;

using RoutineId = std::uint64_t;

// Base of every behaviour. Override only the hooks you need. The frame order in which the
// engine calls them is written down in engine/core/engine.h.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component();

    // Hooks.
    virtual void created() {}  // once, when the object is first active after the component was added
    virtual void enabled() {}  // each time the component becomes active and enabled
    virtual void start() {}    // once, before the first update
    // Left empty, these tell the scene to stop calling them for this component: a menu holds
    // thousands of components and only a few dozen do anything each frame. An override must
    // not call them.
    virtual void update() { quietHooks_ |= quietUpdate; }
    virtual void lateUpdate() { quietHooks_ |= quietLateUpdate; }
    virtual void fixedStep() { quietHooks_ |= quietFixedStep; }
    virtual void triggerEnter(Object& /*other*/) {}
    virtual void triggerExit(Object& /*other*/) {}
    virtual void focusChanged(bool /*hasFocus*/) {}
    virtual void disabled() {}
    virtual void destroyed() {}
    virtual void describe(Describer& /*d*/) {}

    Object& object() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;
    std::string typeName() const;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isStarted() const { return started_; }
    bool isDestroyed() const { return destroyed_; }

    // Routines end when the object is deactivated or destroyed, or the scene unloads.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    bool hasRoutines() const { return !routines_.empty(); }

    // Calls fn after `delay` seconds of game time (once, or then every `period` seconds).
    RoutineId schedule(std::function<void()> fn, float delay);
    RoutineId scheduleRepeating(std::function<void()> fn, float delay, float period);

    // Short ways to the engine's parts.
    Clock& clock() const;
    Settings& settings() const;
    Input& input() const;
    SceneManager& scenes() const;
    Resources& resources() const;
    Platform& platform() const;
    Display& display() const;
    ServiceRegistry& services() const;

    std::shared_ptr<Component> sharedFromThis() { return shared_from_this(); }

private:
    friend class Object;
    friend class Scene;

    struct RunningRoutine {
        RoutineId id;
        Routine routine;
        bool stopped = false;
    };
    void stepRoutines(Routine::Phase phase);
    void purgeRoutines();

    static constexpr std::uint8_t quietUpdate = 1;
    static constexpr std::uint8_t quietLateUpdate = 2;
    static constexpr std::uint8_t quietFixedStep = 4;

    Object* object_ = nullptr;
    std::uint8_t quietHooks_ = 0;  // the per-frame hooks this component's class leaves empty
    std::uint8_t hookListed_ = 0;  // the per-frame hook lists of the scene that hold us
    std::uint64_t order_ = 0;      // registration order: our place in those lists
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool routineOwnerListed_ = false;
    int steppingRoutines_ = 0;  // >0 while one of our routines runs: stops are only marked then
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
};

}  // namespace engine
