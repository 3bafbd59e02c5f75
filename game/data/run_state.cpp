/*
 * Finds the engine's RunState in its services, or creates and registers one.
 */
#include "game/data/run_state.h"

#include <memory>

#include "engine/core/engine.h"

namespace ridgeline {

RunState& runState(engine::Engine& engine) {
    if (auto* state = engine.services().get<RunState>()) return *state;
    auto state = std::make_shared<RunState>();
    // Taken before the move, which leaves `state` empty.
    RunState& ref = *state;
    engine.services().set<RunState>(std::move(state));
    return ref;
}

}  // namespace ridgeline
