#pragma once
// The energy meter: cash, gold and energy, and the countdown to the refill to full energy
// an hour after the meter started (every opening of its scene starts a new hour).
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"
#include "game/rewards/time_stamp.h"

namespace ridgeline {

class EnergyTimer : public engine::Component {
public:
    engine::Ref<engine::ui::Text> cashCount, goldCount, energyCount;
    engine::Ref<engine::ui::Text> time;
    // Shows how far the hour has come (0 at the stamp, 1 at the refill); may be empty.
    engine::Ref<engine::ui::Image> refillBar;
    // The energy offer panel, opened from the meter; and the camera that plays the click.
    engine::ObjectRef energyPanel;
    engine::ObjectRef cam;

    static constexpr int fullEnergy = 40;
    static constexpr long long refillDelay = 3600;  // seconds

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

    // Opens the energy offer panel.
    void OnEnergy();

private:
    bool warnedUnreadable_ = false;
    rewards::StampReader stampReader_;
};

}  // namespace ridgeline
