/*
 * Starts a routine that waits and then looks up a component on the same object; without that
 * component it ends having changed nothing.
 */
#include "game/presentation/cam_wait.h"

#include "engine/core/object.h"
#include "kits/shooter/player_reconfiguration.h"

namespace ridgeline {

void CamWait::start() {
    startRoutine(enableLater());
}

engine::Routine CamWait::enableLater() {
    co_await engine::WaitSeconds{2.0f};
    if (auto* reconfiguration = object().getComponent<shooter::PlayerReconfiguration>())
        reconfiguration->setEnabled(true);
}

}  // namespace ridgeline
