/*
 * Numbers blasts and hands out the one GoreState held in an engine's services.
 */
#include "kits/gore/gore_state.h"

#include <limits>
#include <memory>

#include "engine/core/engine.h"

namespace gore {

int GoreState::nextBurst() {
    // Runs 1, 2, 3 and so on; after the largest int it restarts at 1, avoiding both signed
    // overflow and the reserved 0.
    bursts = bursts == std::numeric_limits<int>::max() ? 1 : bursts + 1;
    return bursts;
}

GoreState& goreState(engine::Engine& engine) {
    if (auto* state = engine.services().get<GoreState>()) return *state;
    auto state = std::make_shared<GoreState>();
    // Taken before the pointer is moved away; the state itself stays where it is.
    GoreState& ref = *state;
    engine.services().set<GoreState>(std::move(state));
    return ref;
}

}  // namespace gore
