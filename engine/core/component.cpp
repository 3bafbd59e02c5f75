/*
 * Carries out what behaviours share: switching on and off, running routines, timed calls and
 * reaching the engine's parts. startRoutine runs a routine's first step at once and has the scene
 * list the component if any routine remains; stepRoutines then advances the survivors for a given
 * phase. stopRoutine and stopAllRoutines only mark entries while a step is running. The accessors
 * go through object_ without a check, so they need a component that already sits on an object.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/base/guarded.h"
#include "engine/core/engine.h"

namespace engine {

Component::~Component() = default;

Scene& Component::scene() const {
    return object_->scene();
}
Engine& Component::engine() const {
    return object_->scene().engine();
}

std::string Component::typeName() const {
    // Demangled once per type; the namespace is dropped so that scripts say "GameStart".
    static std::unordered_map<std::type_index, std::string> names;
    // Dereferencing this gives the dynamic type, so a derived class reports its own name and not
    // Component.
    std::type_index type(typeid(*this));
    auto it = names.find(type);
    if (it != names.end()) return it->second;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it goes back through free, which accepts
    // the null of a failed call.
    std::free(demangled);
    // Keeps what follows the last "::", so engine::GameStart becomes GameStart.
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return names.emplace(type, name).first->second;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    // Set before the hooks run, so code inside them already sees the new state.
    enabled_ = enabled;
    // Until the component is awoken and its object active, only the flag changes and no hook is
    // called.
    if (!awoken_ || !object_->activeInHierarchy()) return;
    if (enabled) {
        Scene::guard(*this, "enabled", [this] { this->enabled(); });
        scene().queueStart(this);
    } else {
        Scene::guard(*this, "disabled", [this] { this->disabled(); });
    }
}

bool Component::isActiveAndEnabled() const {
    // Tests object_ as well, so asking a component that has no object yet gives false.
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

namespace {
// Runs one step of a routine; a routine that finishes or throws is marked stopped, and a
// throw is logged with the owner's type, so one failing routine ends only itself.
template <class Advance>
void advanceGuarded(const Component& owner, bool& stopped, Advance&& advance) {
    auto step = [&] {
        if (!advance()) stopped = true;
    };
    if (!runGuarded(step, [&] { return owner.typeName() + " routine"; })) stopped = true;
}
}  // namespace

RoutineId Component::startRoutine(Routine routine) {
    static RoutineId nextId = 1;
    // Real ids count from 1, so 0 tells the caller that nothing was started.
    if (!routine.valid() || destroyed_ || !object_->activeInHierarchy()) return 0;
    RoutineId id = nextId++;
    auto running = std::make_unique<RunningRoutine>(RunningRoutine{id, std::move(routine)});
    // The entry lives on the heap, so this pointer holds even if the routine starts others and the
    // vector reallocates.
    RunningRoutine* r = running.get();
    routines_.push_back(std::move(running));
    ++steppingRoutines_;
    advanceGuarded(*this, r->stopped, [r] { return r->routine.begin(); });
    --steppingRoutines_;
    purgeRoutines();
    // A routine that ended in its first step is already purged and gives no reason to be listed.
    if (!routines_.empty()) scene().listRoutineOwner(this);
    return id;  // stopping an id that has already ended is harmless
}

void Component::stopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r->id == id) r->stopped = true;
    // The call may come from the body of the very routine being stopped; erasing its entry now
    // would destroy it while it runs.
    if (!steppingRoutines_) purgeRoutines();
}

void Component::stopAllRoutines() {
    for (auto& r : routines_) r->stopped = true;
    if (!steppingRoutines_) purgeRoutines();
}

void Component::purgeRoutines() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r->stopped; }),
                    routines_.end());
}

void Component::stepRoutines(Routine::Phase phase) {
    const Clock& c = engine().clock();
    ++steppingRoutines_;
    // Routines started during this step are appended; they began already, so skip them.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        RunningRoutine* r = routines_[i].get();
        if (r->stopped) continue;
        advanceGuarded(*this, r->stopped, [r, &c, phase] { return r->routine.step(c, phase); });
        // A routine can deactivate or destroy its own component; the ones after it must then not
        // run.
        if (destroyed_ || !object_->activeInHierarchy()) break;
    }
    --steppingRoutines_;
    // Checked again after the loop so that routines the break skipped, and those started during
    // this step, end too.
    if (destroyed_ || !object_->activeInHierarchy())
        for (auto& r : routines_) r->stopped = true;
    purgeRoutines();
}

namespace {
// The parameters are taken by value because the coroutine outlives the call that made it. With
// delay 2 and period 0.5 it waits 2 seconds before the first call and 0.5 before each later one.
Routine scheduled(std::function<void()> fn, float delay, float period, bool repeat) {
    co_await WaitSeconds{delay};
    fn();
    while (repeat) {
        co_await WaitSeconds{period};
        fn();
    }
}
}  // namespace

// Follows startRoutine's rules: it returns 0 on an inactive object, and stopping the id during the
// delay cancels the call.
RoutineId Component::schedule(std::function<void()> fn, float delay) {
    return startRoutine(scheduled(std::move(fn), delay, 0.0f, false));
}

// A negative or not-a-number period fails the comparison and becomes 0 too.
RoutineId Component::scheduleRepeating(std::function<void()> fn, float delay, float period) {
    // A zero period would repeat within one frame forever; one frame is the shortest.
    return startRoutine(scheduled(std::move(fn), delay, period > 0.0f ? period : 0.0f, true));
}

Clock& Component::clock() const {
    return engine().clock();
}
Settings& Component::settings() const {
    return engine().settings();
}
Input& Component::input() const {
    return engine().input();
}
SceneManager& Component::scenes() const {
    return engine().scenes();
}
Resources& Component::resources() const {
    return engine().resources();
}
Platform& Component::platform() const {
    return engine().platform();
}
Display& Component::display() const {
    return engine().display();
}
ServiceRegistry& Component::services() const {
    return engine().services();
}

}  // namespace engine
