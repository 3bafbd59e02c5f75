/*
 * Looks up the main camera for the click when none was set, and closes by deactivating its own
 * object.
 */
#include "game/rewards/bonus_panel.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/presentation/menu_click.h"

namespace ridgeline {

void BonusPanel::start() {
    if (!cam) cam = scene().findObjectWithTag("MainCamera");
}

void BonusPanel::OnClose() {
    playMenuClick(cam, "click");
    object().setActive(false);
}

}  // namespace ridgeline
