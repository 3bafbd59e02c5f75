#include "kits/shooter/player_reconfiguration.h"

#include "engine/core/object.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/shooter_hud.h"

namespace shooter {

void PlayerReconfiguration::enabled() {
    if (auto* look = object().getComponentInChildren<LookControl>()) look->setYawPitch(look->yaw(), 0.0f);
    // A cut scene may have hidden the HUD; play shows it.
    if (auto* hud = object().getComponentInChildren<ShooterHud>(true)) hud->object().setActive(true);
    ++reconfigured;
}

}  // namespace shooter
