#pragma once
#include <array>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Engine;
class Scene;

// Per-scene machinery that is not a component (physics world, render lists). Created on
// first use through Scene::system<T>() and dropped with the scene.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Runs once per fixed step, after the components' fixedStep hooks.
    virtual void fixedStep(Scene& /*scene*/, float /*dt*/) {}
};

// The objects of one loaded scene. Loading another scene destroys this one whole.
class Scene {
public:
    Scene(Engine& engine, int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    Object& createObject(std::string name, Object* parent = nullptr);
    // Destroys the object (and its children) at the end of the frame in which `delay`
    // seconds of game time have passed.
    void destroy(Object& object, float delay = 0.0f);
    void destroy(Component& component);

    // Lookups. Like the hooks, they see only active objects unless asked otherwise.
    Object* findObjectWithTag(std::string_view tag) const;
    std::vector<Object*> findObjectsWithTag(std::string_view tag) const;
    Object* findObject(std::string_view name, bool includeInactive = false) const;
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        for (const TypedEntry& e : typed(std::type_index(typeid(T)), &castTo<T>))
            if (visible(*e.component, includeInactive)) return static_cast<T*>(e.cast);
        return nullptr;
    }
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypedEntry& e : typed(std::type_index(typeid(T)), &castTo<T>))
            if (visible(*e.component, includeInactive)) out.push_back(static_cast<T*>(e.cast));
        return out;
    }
    const std::vector<std::shared_ptr<Object>>& objects() const { return objects_; }
    std::vector<Object*> rootObjects() const;

    template <class T>
    T& system() {
        auto& slot = systems_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>(*this);
            systemOrder_.push_back(slot.get());
        }
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* findSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Frame stages, called by the engine in the order documented in engine.h.
    void flushCreated();
    void runPendingStarts();
    void runFixedStep(float dt);
    void runUpdate();
    void runRoutines(Routine::Phase phase);
    void runLateUpdate();
    void deliverFocus(bool hasFocus);
    void runDeferredDestroys();
    void unloadAll();

    // Calls fn for every hook-eligible component, catching and logging exceptions.
    template <class F>
    void forEachActive(const char* hook, std::size_t list, std::uint8_t quiet, F&& fn);
    static void guard(const Component& c, const char* hook, const std::function<void()>& fn);

private:
    friend class Object;
    friend class Component;
    // Type lookups run every frame (UI collection, HUD markers), so the scene keeps, per
    // looked-up type, its components in lookup order (objects in creation order, then each
    // object's components in order) instead of casting every component of every object.
    using Caster = void* (*)(Component*);
    struct TypedEntry {
        Component* component;
        void* cast;  // the component as the looked-up type (which may be a second base)
    };
    struct TypedList {
        Caster cast;
        std::vector<TypedEntry> entries;
        bool stale = true;
    };
    template <class T>
    static void* castTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    const std::vector<TypedEntry>& typed(std::type_index type, Caster cast) const;
    static bool visible(const Component& c, bool includeInactive);
    void noteTyped(Component* c);

    void registerComponent(Component* c);
    void listHooks(Component* c);
    void queueStart(Component* c);
    void queueCreated(Component* c);
    void awaken(Component* c);
    void listRoutineOwner(Component* c);
    void destroyNow(Object& object);
    void doom(Component* c);
    void dropDoomed();
    const std::vector<Object*>& tagged(std::string_view tag) const;
    void retagged(const std::string& from, const std::string& to);

    Engine* engine_;
    int buildIndex_;
    std::string name_;
    std::vector<std::shared_ptr<Object>> objects_;
    std::vector<Component*> components_;  // registration order; compacted after destroys
    // Per per-frame hook (update, late update, fixed step): components_ less those whose
    // class leaves that hook empty and, since menus keep most screens as inactive objects,
    // less those on inactive objects, in the same order. Activation inserts at the
    // component's place; deactivation leaves it to the next walk of the list to drop it.
    std::array<std::vector<Component*>, 3> hooked_;
    // The index a hook list is being walked at (none when it is not), so that a component
    // listed in front of it mid-walk does not make the walk call one component twice.
    static constexpr std::size_t notWalking = static_cast<std::size_t>(-1);
    std::array<std::size_t, 3> walking_{notWalking, notWalking, notWalking};
    std::uint64_t nextOrder_ = 0;
    std::uint64_t nextObjectOrder_ = 0;
    std::vector<std::weak_ptr<Component>> pendingCreated_;
    std::vector<std::weak_ptr<Component>> pendingStarts_;
    std::vector<std::weak_ptr<Component>> routineOwners_;
    struct PendingDestroy {
        std::weak_ptr<Object> object;
        std::weak_ptr<Component> component;
        double atTime;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    // What this pass of destroys flagged, so that dropping it from the lists costs what was
    // destroyed, not what the scene holds.
    std::vector<Object*> doomedObjects_;
    std::vector<Component*> doomedComponents_;
    bool unloading_ = false;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
    mutable std::unordered_map<std::type_index, TypedList> typedLists_;
    // Soldiers look for cover by tag every few frames in scenes of thousands of objects, so
    // each looked-up tag keeps its objects in creation order; being active or destroyed is
    // still checked on every lookup, since neither tells the scene when it changes.
    mutable std::unordered_map<std::string, std::vector<Object*>> tagLists_;
};

}  // namespace engine
