#pragma once
// Game code runs inside the engine's hooks, handlers and routines; one of them throwing must
// end only itself, never the frame, and the log must say where it happened (tests and
// automation scripts look for these lines).
#include <exception>
#include <string>
#include <utility>

#include "engine/base/log.h"

namespace engine {

// Runs fn; an exception is logged as "exception in <where>: <what>" (or without the what for
// anything not derived from std::exception) and swallowed. `where` is a callable returning
// the place's name, so the name is only put together when something threw: most hooks run
// every frame. Returns false when fn threw.
template <class Fn, class Where>
bool runGuarded(Fn&& fn, Where&& where) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        log().error("exception in " + std::string(where()) + ": " + e.what());
    } catch (...) {
        log().error("exception in " + std::string(where()));
    }
    return false;
}

}  // namespace engine
