/*
 * Sets the toggle from the stored setting at start, without notifying listeners, and writes its
 * state back as 1 or 0.
 */
#include "game/combat/one_shot_switch.h"

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/data/profile_keys.h"

using namespace engine;

namespace ridgeline {

void OneShotSwitch::start() {
    if (auto* t = object().getComponent<ui::Toggle>())
        t->setIsOnWithoutNotify(settings().getInt(keys::oneshot) == 1);
}

void OneShotSwitch::OnToggle() {
    auto* t = object().getComponent<ui::Toggle>();
    // Without a Toggle on this object, 0 is stored.
    settings().setInt(keys::oneshot, t && t->isOn() ? 1 : 0);
}

}  // namespace ridgeline
