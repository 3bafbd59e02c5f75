/*
 * Handles the pause call by loading the scene at build index 0.
 */
#include "game/gore/simple_control.h"

#include "engine/core/engine.h"

using namespace engine;

namespace ridgeline {

void SimpleControl::OnPause() {
    scenes().load(0);
}

}  // namespace ridgeline
