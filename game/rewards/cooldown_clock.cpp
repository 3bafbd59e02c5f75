/*
 * Polls a permission key in the settings: a 0 found while the clock is armed starts the countdown,
 * and each update spent stopped writes 1 back and arms it again. update() does the counting, while
 * a routine redraws the text every 0.2 seconds until stop is set.
 */
#include "game/rewards/cooldown_clock.h"

#include <algorithm>
#include <cmath>

#include "engine/base/clock.h"
#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"
#include "game/rewards/time_stamp.h"

namespace ridgeline {

StaticTime::StaticTime() : CooldownClock(keys::StaticAllow, 120.0f) {}
VideoTime::VideoTime() : CooldownClock(keys::VideoAllow, 300.0f) {}

void CooldownClock::start() {
    stop = true;
    settings().setInt(key_, 1);
}

void CooldownClock::update() {
    engine::Settings& s = settings();
    // once stays false until the stopped branch has run, so a key still at 0 cannot restart the
    // countdown every frame.
    if (s.getInt(key_) == 0 && once) {
        once = false;
        stop = false;
        timeLeft = countdown_;
        runDisplay();
    }
    if (stop) {
        s.setInt(key_, 1);
        once = true;
        return;
    }
    timeLeft -= clock().deltaTime();
    // With 125.5 seconds left this gives 2 and 5.5. The floor turns negative once timeLeft drops
    // below zero, which ends the countdown; the key returns to 1 on the next update.
    minutes = std::floor(timeLeft / 60.0f);
    seconds = std::min(59.0f, std::fmod(timeLeft, 60.0f));
    if (minutes < 0.0f) {
        stop = true;
        minutes = seconds = 0.0f;
    }
}

void CooldownClock::startTimer(float from) {
    stop = false;
    timeLeft = from;
    runDisplay();
}

void CooldownClock::runDisplay() {
    // One display at a time: a second start would only draw the same text twice.
    if (display_ != 0) stopRoutine(display_);
    display_ = startRoutine(updateCoroutine());
}

engine::Routine CooldownClock::updateCoroutine() {
    for (;;) {
        if (stop) co_return;
        if (auto* t = Statictext.get()) t->text = rewards::minutesText(minutes, seconds);
        co_await engine::WaitSeconds{0.2f};
    }
}

void CooldownClock::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(Statictext))
        .field(ENGINE_NAMED(timeLeft))
        .field(ENGINE_NAMED(stop))
        .field(ENGINE_NAMED(minutes))
        .field(ENGINE_NAMED(seconds))
        .field(ENGINE_NAMED(once));
}

}  // namespace ridgeline
