#pragma once
#include <memory>

namespace engine {

class Object;

// Weak handle to a scene object: reads as empty once the object has been destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Object* object);  // NOLINT: handles are made from plain pointers everywhere
    ObjectRef(std::nullptr_t) {}

    Object* get() const;
    Object* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return get() == other.get(); }

private:
    std::weak_ptr<Object> object_;
};

// Weak handle to a component of type T.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component) {  // NOLINT
        if (component) component_ = std::static_pointer_cast<T>(component->sharedFromThis());
    }
    Ref(std::nullptr_t) {}

    T* get() const {
        auto p = component_.lock();
        return p && !p->isDestroyed() ? p.get() : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<T> component_;
};

}  // namespace engine
