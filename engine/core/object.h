#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace engine {

class Scene;

// Position, rotation and scale relative to the parent; the object's place in the hierarchy.
struct Transform {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    bool operator==(const Transform&) const = default;
};

// A scene object. Created only through a scene, which owns it; hold one through an
// ObjectRef when it can be destroyed while you still look at it.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer < 0 ? 0 : layer > 31 ? 31 : layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Scene& scene() const { return *scene_; }
    bool isDestroyed() const { return destroyed_; }
    bool destroyPending() const { return destroyPending_; }

    // Hierarchy.
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    void setParent(Object* parent, bool keepWorldPosition = false);
    Object* findChild(std::string_view name) const;  // direct children only

    // Transform.
    Transform& local() { return transform_; }
    const Transform& local() const { return transform_; }
    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 worldPosition() const;
    Quat worldRotation() const;
    void setWorldPosition(const Vec3& p);
    void setWorldRotation(const Quat& q);
    Vec3 forward() const;  // -Z in world space
    Vec3 right() const;
    Vec3 up() const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* child : children_)
            if (includeInactive || child->activeSelf())
                if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        for (auto* child : children_)
            if (includeInactive || child->activeSelf()) child->getComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    void attach(std::shared_ptr<Component> c);
    void refreshActive(bool parentActive);
    const Mat4& cachedWorldMatrix() const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    std::uint64_t order_ = 0;  // creation order: our place in the scene's lists
    Transform transform_;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::shared_ptr<Component>> components_;
    // The world matrix as last worked out and what it was worked out from. The transform is
    // written through local() by anyone, so nothing can mark it dirty: asked again, each
    // level compares its transform and its parent's version instead, which costs far less
    // than the matrix products (physics reads every limb of every soldier each step).
    struct WorldCache {
        Mat4 matrix{1.0f};
        Transform from;
        const Object* parent = nullptr;
        std::uint64_t parentVersion = 0;
        std::uint64_t version = 0;  // bumped whenever `matrix` is worked out again
        bool valid = false;
    };
    mutable WorldCache world_;
};

// Shows or hides the object a handle refers to; nothing when it is gone.
inline void setActive(const ObjectRef& ref, bool active) {
    if (Object* o = ref.get()) o->setActive(active);
}

}  // namespace engine
