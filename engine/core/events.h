#pragma once
#include <memory>
#include <vector>

#include "engine/base/guarded.h"
#include "engine/core/object.h"

namespace engine {

// Calls `fn(handler)` on every active, enabled component of `target` that implements the
// interface I (for example a damage or healing handler). One throwing handler does not
// stop the others. Returns how many handlers were called.
template <class I, class F>
int sendEvent(Object& target, F&& fn) {
    // A copy of the list: a handler may add or destroy components.
    std::vector<std::shared_ptr<Component>> components = target.components();
    int called = 0;
    for (auto& c : components) {
        auto* handler = dynamic_cast<I*>(c.get());
        if (!handler || !c->isActiveAndEnabled()) continue;
        ++called;
        runGuarded([&] { fn(*handler); }, [&] { return c->typeName() + " event handler"; });
    }
    return called;
}

}  // namespace engine
