#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

// Keeps the gold counters of the main menu, the level map and the arsenal on the balance.
class UpdateGold : public engine::Component {
public:
    engine::Ref<engine::ui::Text> mainGold;
    engine::Ref<engine::ui::Text> levelGold;
    engine::Ref<engine::ui::Text> weaponGold;
    int gold = 0;

    void start() override { UpdatingGold(); }
    // Late, so a balance changed by any update this frame is shown in the same frame.
    void lateUpdate() override { UpdatingGold(); }
    void describe(engine::Describer& d) override;

    void UpdatingGold();
};

}  // namespace ridgeline
