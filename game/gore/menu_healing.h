/*
 * Declares the healing menu, which sends its requests through one component and aims them at a
 * separate object.
 */
#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "kits/gore/healing_events.h"

namespace ridgeline {

// Four demonstration buttons driving HealingEvents with fixed amounts.
class MenuHealing : public engine::Component {
public:
    // Filled by start from the menu's own object, and not listed in describe.
    engine::Ref<gore::HealingEvents> healing;
    engine::ObjectRef target;

    void start() override;
    void AddTotalHealth();
    void AddtoLimbHealth(int limbID);
    void AddtoAllLimbs();
    void MainMenu();
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(target)); }
};

}  // namespace ridgeline
