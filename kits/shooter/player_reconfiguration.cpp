#include "kits/shooter/player_reconfiguration.h"

#include "engine/core/object.h"
#include "kits/shooter/look_control.h"

namespace shooter {

void PlayerReconfiguration::enabled() {
    if (auto* look = object().getComponentInChildren<LookControl>()) look->setYawPitch(look->yaw(), 0.0f);
    ++reconfigured;
}

}  // namespace shooter
