/*
 * Owns a scene's objects and drives their components from creation through the frame hooks to
 * destruction. New components wait in queues: flushCreated runs created and enabled, and
 * runPendingStarts then runs start, until which the update walks skip them. Those walks go over
 * lists sorted by registration order, so members can be placed and found by binary search.
 * Destruction has two steps: destroyNow runs the last hooks and flags what dies, and dropDoomed
 * afterwards takes it out of the lists before the owning pointers are released.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/base/guarded.h"
#include "engine/core/engine.h"

namespace engine {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine_(&engine), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
    unloadAll();
}

Object& Scene::createObject(std::string name, Object* parent) {
    auto object = std::make_shared<Object>(*this, std::move(name));
    Object& ref = *object;
    // The counter only grows, so objects_ stays sorted by order_, which eraseInOrder needs for its
    // binary search.
    ref.order_ = nextObjectOrder_++;
    objects_.push_back(std::move(object));
    // A tag has a list only once it has been looked up; the newest object belongs at its end.
    if (auto list = tagLists_.find(ref.tag_); list != tagLists_.end()) list->second.push_back(&ref);
    if (parent) ref.setParent(parent);
    return ref;
}

namespace {
std::string hookSite(const Component& c, const char* hook) {
    return c.typeName() + "." + hook + " on '" + c.object().name() + "'";
}
}  // namespace

void Scene::guard(const Component& c, const char* hook, const std::function<void()>& fn) {
    runGuarded(fn, [&] { return hookSite(c, hook); });
}

// Calls fn on the started, enabled, living components of one hook list. The list is compacted
// after the walk, so that indexes do not shift under it, and only if the walk met an inactive
// object or a component whose quiet bit is set after its call.
template <class F>
void Scene::forEachActive(const char* hook, std::size_t list, std::uint8_t quiet, F&& fn) {
    std::vector<Component*>& hooked = hooked_[list];
    std::size_t& i = walking_[list];
    bool prune = false;
    // Index loop: hooks may list components, at the end or (activating an older object)
    // in front of i, which listHooks answers by moving i along.
    for (i = 0; i < hooked.size(); ++i) {
        Component* c = hooked[i];
        if (!c->object_->activeInHierarchy_) {
            prune = true;
            continue;
        }
        // Unstarted and disabled components stay listed, ready for a later walk; destroyed ones
        // are left to dropDoomed.
        if (!c->started_ || c->destroyed_ || !c->enabled_) continue;
        runGuarded([&] { fn(*c); }, [&] { return hookSite(*c, hook); });
        prune = prune || (c->quietHooks_ & quiet) != 0;
    }
    i = notWalking;
    if (!prune) return;
    const auto bit = static_cast<std::uint8_t>(1u << list);
    hooked.erase(std::remove_if(hooked.begin(), hooked.end(),
                                [quiet, bit](Component* c) {
                                    if ((c->quietHooks_ & quiet) == 0 && c->object_->activeInHierarchy_)
                                        return false;
                                    // With the bit cleared, listHooks can put the component back
                                    // once its object is active; one dropped as quiet stays out,
                                    // because its quiet bit is still set.
                                    c->hookListed_ &= static_cast<std::uint8_t>(~bit);
                                    return true;
                                }),
                 hooked.end());
}

void Scene::registerComponent(Component* c) {
    components_.push_back(c);
    // Must be set before listHooks, which finds the component's place by this number.
    c->order_ = nextOrder_++;
    if (c->object_->activeInHierarchy_) listHooks(c);
    noteTyped(c);
}

void Scene::listHooks(Component* c) {
    static_assert(
        Component::quietUpdate == 1 && Component::quietLateUpdate == 2 && Component::quietFixedStep == 4,
        "a hook's quiet bit is its list's bit");
    if (c->destroyed_ || unloading_) return;
    for (std::size_t list = 0; list < hooked_.size(); ++list) {
        const auto bit = static_cast<std::uint8_t>(1u << list);
        // The quiet bits are the list bits: a hook found empty is never listed again.
        if ((c->hookListed_ & bit) || (c->quietHooks_ & bit)) continue;
        c->hookListed_ |= bit;
        auto& hooked = hooked_[list];
        auto at = std::lower_bound(hooked.begin(), hooked.end(), c->order_,
                                   [](const Component* a, std::uint64_t order) { return a->order_ < order; });
        const auto index = static_cast<std::size_t>(at - hooked.begin());
        hooked.insert(at, c);
        // With the walk at 5, an insert at 3 moves the current component to 6. The position
        // follows it to 6, and the loop goes on at 7 with the component that stood at 6. The
        // inserted one waits for the next walk, while one inserted behind the position is still
        // reached in this walk.
        if (walking_[list] != notWalking && index <= walking_[list]) ++walking_[list];
    }
}

bool Scene::visible(const Component& c, bool includeInactive) {
    const Object& o = c.object();
    return !c.destroyed_ && !o.destroyed_ && (includeInactive || o.activeInHierarchy_);
}

// Builds the list on the first lookup of a type and again after noteTyped marked it stale; a new
// list starts stale, so both take the same path. Entries may be inactive or already flagged
// destroyed, so callers filter them with visible().
const std::vector<Scene::TypedEntry>& Scene::typed(std::type_index type, Caster cast) const {
    TypedList& list = typedLists_.try_emplace(type, TypedList{cast, {}, true}).first->second;
    if (list.stale) {
        list.entries.clear();
        for (auto& o : objects_)
            for (auto& c : o->components_)
                if (void* t = list.cast(c.get())) list.entries.push_back({c.get(), t});
        list.stale = false;
    }
    return list.entries;
}

void Scene::noteTyped(Component* c) {
    // A component on the newest object comes last in lookup order and is simply appended;
    // one added to an older object lands mid-list, so that list is rebuilt on its next use.
    const bool last = !objects_.empty() && objects_.back().get() == &c->object();
    for (auto& [type, list] : typedLists_) {
        if (list.stale) continue;
        void* t = list.cast(c);
        if (!t) continue;
        if (last)
            list.entries.push_back({c, t});
        else
            list.stale = true;
    }
}

void Scene::queueCreated(Component* c) {
    pendingCreated_.push_back(c->weak_from_this());
}

// The flag keeps a component from being queued twice. runPendingStarts clears it, so a component
// that was disabled when its turn came can be queued again.
void Scene::queueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStarts_.push_back(c->weak_from_this());
}

void Scene::listRoutineOwner(Component* c) {
    if (c->routineOwnerListed_) return;
    c->routineOwnerListed_ = true;
    routineOwners_.push_back(c->weak_from_this());
}

// Marks the component awoken before calling created, so the hook runs once even if it throws or
// leads back here. The state is read again afterwards, because created may disable, deactivate or
// destroy the component, and then neither enabled nor start follows.
void Scene::awaken(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    c->awoken_ = true;
    guard(*c, "created", [c] { c->created(); });
    if (c->enabled_ && c->object_->activeInHierarchy_ && !c->destroyed_) {
        guard(*c, "enabled", [c] { c->enabled(); });
        queueStart(c);
    }
}

// Each round moves the queue out first, because created hooks may queue more components, which
// then form the next round. The limit of 64 ends a chain in which each new component creates
// another; what is left waits for the next call. Entries on inactive objects leave the queue
// without being awoken.
void Scene::flushCreated() {
    for (int round = 0; round < 64 && !pendingCreated_.empty(); ++round) {
        auto batch = std::move(pendingCreated_);
        pendingCreated_.clear();
        for (auto& w : batch)
            if (auto c = w.lock(); c && !c->awoken_ && !c->destroyed_ && c->object_->activeInHierarchy_)
                awaken(c.get());
    }
}

void Scene::runPendingStarts() {
    flushCreated();
    // Starts may activate objects whose components start in this same stage.
    for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& w : batch) {
            auto c = w.lock();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            guard(*c, "start", [&c] { c->start(); });
        }
        // Components made by these starts are awoken now, so that their own starts join the next
        // round.
        flushCreated();
    }
}

void Scene::runFixedStep(float dt) {
    flushCreated();
    // List 2 goes with bit 4, since 1 << 2 is 4; forEachActive relies on this pairing of index and
    // quiet bit.
    forEachActive("fixedStep", 2, Component::quietFixedStep, [](Component& c) { c.fixedStep(); });
    // Index loop: a system's step may create another system, which appends.
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) {
        SceneSystem* system = systemOrder_[i];
        runGuarded([&] { system->fixedStep(*this, dt); }, [] { return "scene system fixed step"; });
    }
}

void Scene::runUpdate() {
    flushCreated();
    forEachActive("update", 0, Component::quietUpdate, [](Component& c) { c.update(); });
}

void Scene::runLateUpdate() {
    flushCreated();
    forEachActive("lateUpdate", 1, Component::quietLateUpdate, [](Component& c) { c.lateUpdate(); });
}

// Steps the owners by index, since a routine may start routines on another component, which
// appends to the list. An inactive object's routines are stopped for good, not paused, whereas
// disabling only the component does not stop them here.
void Scene::runRoutines(Routine::Phase phase) {
    flushCreated();
    for (std::size_t i = 0; i < routineOwners_.size(); ++i) {
        auto c = routineOwners_[i].lock();
        if (!c || c->destroyed_ || c->routines_.empty()) continue;
        if (!c->object_->activeInHierarchy_) {
            c->stopAllRoutines();
            continue;
        }
        c->stepRoutines(phase);
    }
    // Forget owners that have nothing left to run.
    auto keep = std::remove_if(routineOwners_.begin(), routineOwners_.end(), [](auto& w) {
        auto c = w.lock();
        if (c && !c->routines_.empty()) return false;
        if (c) c->routineOwnerListed_ = false;
        return true;
    });
    routineOwners_.erase(keep, routineOwners_.end());
}

void Scene::deliverFocus(bool hasFocus) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->awoken_ || !c->isActiveAndEnabled()) continue;
        guard(*c, "focusChanged", [c, hasFocus] { c->focusChanged(hasFocus); });
    }
}

void Scene::destroy(Object& object, float delay) {
    if (object.destroyed_) return;
    // A negative delay counts as zero. At clock time 10 a delay of 2 gives 12, and the object goes
    // in the first destroy pass at or after that time.
    double at = engine_->clock().time() + (delay > 0.0f ? delay : 0.0f);
    if (delay <= 0.0f) object.destroyPending_ = true;
    pendingDestroys_.push_back({object.weak_from_this(), {}, at});
}

void Scene::destroy(Component& component) {
    if (component.destroyed_) return;
    pendingDestroys_.push_back({{}, component.weak_from_this(), engine_->clock().time()});
}

namespace {
void collectSubtree(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (auto* c : o.children()) collectSubtree(*c, out);
}
}  // namespace

// Frees nothing: the component is flagged and remembered, and its memory stays until dropDoomed or
// unloadAll lets it go.
void Scene::doom(Component* c) {
    c->stopAllRoutines();
    c->destroyed_ = true;
    doomedComponents_.push_back(c);
}

// Destroys the object and all below it, parents before children. A component that was never awoken
// gets no hook, and disabled is called only on one that was enabled on an active object, always
// before destroyed.
void Scene::destroyNow(Object& object) {
    if (object.destroyed_) return;
    std::vector<Object*> subtree;
    collectSubtree(object, subtree);
    for (auto* o : subtree) {
        auto components = o->components_;
        for (auto& c : components) {
            if (c->destroyed_) continue;
            if (c->awoken_ && c->enabled_ && o->activeInHierarchy_)
                guard(*c, "disabled", [&c] { c->disabled(); });
            if (c->awoken_) guard(*c, "destroyed", [&c] { c->destroyed(); });
            doom(c.get());
        }
        o->destroyed_ = true;
        doomedObjects_.push_back(o);
    }
    // Only the top of the subtree has a parent that lives on and must forget it.
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.parent_ = nullptr;
    }
}

void Scene::runDeferredDestroys() {
    if (pendingDestroys_.empty()) return;
    const double now = engine_->clock().time();
    // Hooks below may call destroy again; such requests land in the emptied queue and wait for the
    // next pass.
    auto due = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    for (auto& d : due) {
        if (d.atTime > now) {
            pendingDestroys_.push_back(std::move(d));
            continue;
        }
        // An entry names either an object or a component; the unused weak pointer locks to null,
        // as does one whose target is already freed.
        if (auto o = d.object.lock()) destroyNow(*o);
        if (auto c = d.component.lock(); c && !c->destroyed_) {
            if (c->awoken_ && c->isActiveAndEnabled()) guard(*c, "disabled", [&c] { c->disabled(); });
            if (c->awoken_) guard(*c, "destroyed", [&c] { c->destroyed(); });
            doom(c.get());
        }
    }
    dropDoomed();
}

namespace {

// Takes the doomed (sorted by their order) out of a list kept in that same order: each is
// found by a binary search and the survivors behind the first of them move up, so a frame
// that destroys a few bullets never looks at the thousands of objects it leaves alone.
template <class Entry, class Doomed, class OrderOf>
void eraseInOrder(std::vector<Entry>& list, const std::vector<Doomed*>& doomed, OrderOf orderOf) {
    std::vector<std::size_t> at;
    for (Doomed* d : doomed) {
        const std::uint64_t order = orderOf(d);
        auto it = std::lower_bound(list.begin(), list.end(), order,
                                   [&](const Entry& e, std::uint64_t o) { return orderOf(&*e) < o; });
        // The search may land on a neighbour when the doomed item is not in this list, as with a
        // component that lacks this hook or an object with another tag, so the pointer itself is
        // compared.
        if (it != list.end() && &**it == d) at.push_back(static_cast<std::size_t>(it - list.begin()));
    }
    if (at.empty()) return;
    // For orders 1 to 6 with 2 and 5 doomed, at holds indexes 1 and 4. Orders 3 and 4 move to
    // indexes 1 and 2, 6 moves to index 3, and the last two slots are erased.
    auto write = list.begin() + static_cast<std::ptrdiff_t>(at.front());
    for (std::size_t i = 0; i < at.size(); ++i) {
        const auto from = list.begin() + static_cast<std::ptrdiff_t>(at[i] + 1);
        const auto to =
            i + 1 < at.size() ? list.begin() + static_cast<std::ptrdiff_t>(at[i + 1]) : list.end();
        write = std::move(from, to, write);
    }
    list.erase(write, list.end());
}

}  // namespace

void Scene::dropDoomed() {
    if (doomedComponents_.empty() && doomedObjects_.empty()) return;
    auto components = std::move(doomedComponents_);
    auto objects = std::move(doomedObjects_);
    doomedComponents_.clear();
    doomedObjects_.clear();
    std::sort(components.begin(), components.end(),
              [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    std::sort(objects.begin(), objects.end(),
              [](const Object* a, const Object* b) { return a->order_ < b->order_; });
    auto componentOrder = [](const Component* c) { return c->order_; };
    auto objectOrder = [](const Object* o) { return o->order_; };

    // Raw pointers first, then the owners.
    eraseInOrder(components_, components, componentOrder);
    for (auto& hooked : hooked_)
        eraseInOrder(hooked, components, componentOrder);  // hookListed_ goes with them
    for (auto& entry : typedLists_) {
        // Named, not a structured binding: the browser build's compiler cannot capture one.
        auto& list = entry.second;
        if (list.stale) continue;  // rebuilt from the objects on its next use
        const bool holdsOne = std::any_of(components.begin(), components.end(),
                                          [&list](Component* c) { return list.cast(c) != nullptr; });
        if (!holdsOne) continue;
        // These entries follow object order, not component order_, so eraseInOrder cannot be used
        // and the destroyed flag decides.
        list.entries.erase(std::remove_if(list.entries.begin(), list.entries.end(),
                                          [](const TypedEntry& e) { return e.component->destroyed_; }),
                           list.entries.end());
    }
    for (auto& [tag, list] : tagLists_) eraseInOrder(list, objects, objectOrder);
    // A destroyed object's components go with it; a living one drops only its destroyed ones.
    for (Component* c : components) {
        Object& owner = *c->object_;
        if (owner.destroyed_) continue;
        auto& cs = owner.components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [c](const auto& held) { return held.get() == c; }),
                 cs.end());
    }
    // Must come last: the steps above still read the doomed objects and components, which this may
    // free.
    eraseInOrder(objects_, objects, objectOrder);
}

// Runs the closing hooks from each root down, then clears the lists whole, so dropDoomed is not
// needed. The flag makes a second call, such as the destructor's after an explicit unload, do
// nothing. Systems are released after objects_ is cleared.
void Scene::unloadAll() {
    if (unloading_) return;
    unloading_ = true;
    for (auto* root : rootObjects()) destroyNow(*root);
    pendingDestroys_.clear();
    doomedComponents_.clear();
    doomedObjects_.clear();
    components_.clear();
    for (auto& hooked : hooked_) hooked.clear();
    typedLists_.clear();
    tagLists_.clear();
    pendingCreated_.clear();
    pendingStarts_.clear();
    routineOwners_.clear();
    objects_.clear();
    systemOrder_.clear();
    systems_.clear();
}

// A tag that nobody carries is cached too, as an empty list, which createObject and retagged keep
// correct. The reference holds only until retagged or unloadAll erases the entry.
const std::vector<Object*>& Scene::tagged(std::string_view tag) const {
    std::string key(tag);
    if (auto list = tagLists_.find(key); list != tagLists_.end()) return list->second;
    std::vector<Object*> list;
    for (auto& o : objects_)
        if (o->tag_ == tag) list.push_back(o.get());
    return tagLists_.emplace(std::move(key), std::move(list)).first->second;
}

void Scene::retagged(const std::string& from, const std::string& to) {
    // Rebuilt on the next lookup: an object's place in the list is its place in the scene.
    tagLists_.erase(from);
    tagLists_.erase(to);
}

Object* Scene::findObjectWithTag(std::string_view tag) const {
    for (Object* o : tagged(tag))
        if (!o->destroyed_ && o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<Object*> Scene::findObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* o : tagged(tag))
        if (!o->destroyed_ && o->activeInHierarchy_) out.push_back(o);
    return out;
}

// Scans without a cache; among objects of the same name the earliest created wins.
Object* Scene::findObject(std::string_view name, bool includeInactive) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && (includeInactive || o->activeInHierarchy_) && o->name_ == name) return o.get();
    return nullptr;
}

std::vector<Object*> Scene::rootObjects() const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroyed_) out.push_back(o.get());
    return out;
}

}  // namespace engine
