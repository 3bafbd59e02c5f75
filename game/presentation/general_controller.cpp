/*
 * Sets the quality settings' fixed DPI factor to one half on start.
 */
#include "game/presentation/general_controller.h"

#include "engine/core/engine.h"

namespace ridgeline {

void GeneralController::start() {
    engine().quality().fixedDpiFactor = 0.5f;
}

}  // namespace ridgeline
