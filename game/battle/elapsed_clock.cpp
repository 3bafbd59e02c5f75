#include "game/battle/elapsed_clock.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/battle/count_down.h"

namespace ridgeline {

void ElapsedClock::start() {
    show();
    startRoutine(display());
}

void ElapsedClock::update() {
    elapsed += clock().deltaTime();
}

void ElapsedClock::show() {
    const float whole = std::floor(elapsed);
    if (auto* t = text.get()) t->text = CountDown::format(std::floor(whole / 60.0f), std::fmod(whole, 60.0f));
}

engine::Routine ElapsedClock::display() {
    for (;;) {
        co_await engine::WaitSeconds{0.2f};
        show();
    }
}

}  // namespace ridgeline
