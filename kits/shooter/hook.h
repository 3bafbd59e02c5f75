#pragma once
// Extension points: a game attaches code to a kit component without editing the kit.
//
//     player.onHitPointsBelowOne.connect([](FirstPersonController&) { ... });
//
// Callbacks run in the order they were connected, inside the component's own hook, so an
// exception ends that hook call only (the engine logs it). Connecting or disconnecting
// from inside a callback takes effect from the next call.
#include <functional>
#include <utility>
#include <vector>

namespace shooter {

template <class... Args>
class Hook {
public:
    using Callback = std::function<void(Args...)>;

    int connect(Callback callback) {
        callbacks_.push_back({++lastId_, std::move(callback)});
        return lastId_;
    }
    void disconnect(int id) {
        std::erase_if(callbacks_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { callbacks_.clear(); }
    bool empty() const { return callbacks_.empty(); }

    void operator()(Args... args) const {
        auto snapshot = callbacks_;
        for (auto& e : snapshot)
            if (e.callback) e.callback(args...);
    }

private:
    struct Entry {
        int id;
        Callback callback;
    };
    std::vector<Entry> callbacks_;
    int lastId_ = 0;
};

}  // namespace shooter
