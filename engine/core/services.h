#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

// Outside services (ads, analytics) by interface type: the app installs real or local
// implementations, tests install fakes. Also what each engine keeps of its own that a floor
// above the core defines (the texture library, a kit's asset cache), so that two engines in
// one process never share it.
class ServiceRegistry {
public:
    template <class T>
    void set(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::move(service);
    }
    template <class T>
    T* get() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
