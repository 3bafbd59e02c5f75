/*
 * Copies the balances from the settings to the counters every frame and, while energy is below
 * full, measures the age of a stored stamp to show the time left and grant the refill. The stamp
 * lives in the settings as text, so each update reads it afresh and replaces it when it is not
 * valid.
 */
#include "game/rewards/energy_timer.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/data/profile_keys.h"
#include "game/presentation/menu_click.h"
#include "game/presentation/menu_widgets.h"
#include "game/rewards/time_stamp.h"

namespace ridgeline {

void EnergyTimer::start() {
    settings().setString(keys::energyTime, rewards::stampNow(engine()));
    if (!cam) cam = scene().findObjectWithTag("MainCamera");
}

void EnergyTimer::OnEnergy() {
    playMenuClick(cam, "click");
    engine::setActive(energyPanel, true);
}

void EnergyTimer::update() {
    engine::Settings& s = settings();
    presentation::setText(cashCount, std::to_string(s.getInt(keys::cash)));
    presentation::setText(goldCount, std::to_string(s.getInt(keys::gold)));
    const int energy = s.getInt(keys::energy);
    presentation::setText(energyCount, std::to_string(energy));
    auto* bar = refillBar.get();
    // Energy above 40 is shown as it is and not cut back; the countdown then reads zero and the
    // bar is full.
    if (energy >= fullEnergy) {
        presentation::setText(time, rewards::hoursText(0));
        if (bar) bar->fillAmount = 1.0f;
        return;
    }
    const std::string stamp = s.getString(keys::energyTime);
    rewards::StampAge age = stampReader_.read(engine(), stamp);
    using State = rewards::StampAge::State;
    if (age.state != State::Valid) {
        // An unreadable stamp or one from a clock that went back: the hour starts now.
        if (age.state == State::Unreadable && !warnedUnreadable_) {
            engine::log().warning("energy: cannot read \"energyTime\" '" + stamp + "' in culture " +
                                  engine().culture().name() + "; the hour starts again");
            warnedUnreadable_ = true;
        }
        s.setString(keys::energyTime, rewards::stampNow(engine()));
        // Lets the rest of this frame show a full hour and an empty bar, matching the new stamp.
        age.elapsed = 0;
    }
    // Energy is below full here, so setting it can only raise it: 12 becomes 40. The counter was
    // already written with the old number and is written again.
    if (age.elapsed >= refillDelay) {
        s.setInt(keys::energy, fullEnergy);
        presentation::setText(energyCount, std::to_string(fullEnergy));
        presentation::setText(time, rewards::hoursText(0));
        if (bar) bar->fillAmount = 1.0f;
        return;
    }
    presentation::setText(time, rewards::hoursText(rewards::secondsShown(refillDelay, age.elapsed)));
    // The cast avoids whole-number division, which would hold the bar at 0 all hour; 900 seconds
    // gives 0.25.
    if (bar) bar->fillAmount = std::clamp(static_cast<float>(age.elapsed) / refillDelay, 0.0f, 1.0f);
}

void EnergyTimer::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(cashCount))
        .field(ENGINE_NAMED(goldCount))
        .field(ENGINE_NAMED(energyCount))
        .field(ENGINE_NAMED(time))
        .field(ENGINE_NAMED(energyPanel));
}

}  // namespace ridgeline
