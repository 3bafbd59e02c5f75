/*
 * Adds up game time and shows it as whole seconds, redrawn at most once per 0.2 seconds of game
 * time.
 */
#include "game/battle/elapsed_clock.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/battle/count_down.h"

namespace ridgeline {

void ElapsedClock::start() {
    started_ = true;
    show();
}

void ElapsedClock::enabled() {
    if (started_) show();
}

void ElapsedClock::update() {
    elapsed += clock().deltaTime();
    if (started_ && clock().time() >= nextDisplay_) show();
}

void ElapsedClock::show() {
    // Whole seconds leave format nothing to round up: 59.7 becomes 59 and shows "0:59", not
    // "0:60".
    const float whole = std::floor(elapsed);
    if (auto* t = text.get()) t->text = CountDown::format(std::floor(whole / 60.0f), std::fmod(whole, 60.0f));
    nextDisplay_ = clock().time() + 0.2;
}

}  // namespace ridgeline
