/*
 * Counts a shared time left down in game time and writes it to a text as minutes and seconds.
 * startTimer puts the allotted seconds into the run state; update then takes off the frame's time
 * through step and redraws through display at intervals. The stop flag in the run state links the
 * two: step raises it when time runs out, and display sees it, writes the final zero and ends the
 * redrawing.
 */
#include "game/battle/count_down.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "game/data/profile_keys.h"

namespace ridgeline {

std::optional<float> CountDown::allottedFor(int level) {
    struct Band {
        int from, to;
        float seconds;
    };
    static constexpr Band bands[] = {{1, 2, 180},   {3, 4, 200},   {5, 5, 220},   {6, 7, 230},
                                     {8, 12, 250},  {13, 13, 300}, {14, 15, 400}, {16, 23, 450},
                                     {24, 24, 500}, {25, 30, 600}};
    // Both ends of a band are inclusive, so level 5 gets 220 seconds. Level 0 or 31 matches no
    // band, and start then sets no timer.
    for (const auto& b : bands)
        if (level >= b.from && level <= b.to) return b.seconds;
    return std::nullopt;
}

std::string CountDown::format(float minutes, float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f:%02.0f", static_cast<double>(std::round(minutes)),
                  static_cast<double>(std::round(seconds)));
    return buf;
}

void CountDown::start() {
    if (auto allotted = allottedFor(settings().getInt(keys::LevelCount))) startTimer(*allotted);
}

void CountDown::startTimer(float from) {
    run().missionClockStopped = false;
    run().missionTimeLeft = from;
    // Derives minutes and seconds before the first display, which would otherwise draw their old
    // values.
    step();
    displaying_ = true;
    display();
}

void CountDown::enabled() {
    // Shown again after being hidden: the time left at once, not whatever was last drawn.
    if (displaying_) display();
}

void CountDown::update() {
    step();
    if (displaying_ && clock().time() >= nextDisplay_) display();
}

void CountDown::step() {
    if (run().missionClockStopped) return;
    run().missionTimeLeft -= clock().deltaTime();
    minutes = std::floor(run().missionTimeLeft / 60.0f);
    // The cap keeps format's rounding from reaching 60: 119.7 seconds left gives 1 minute and
    // 59.7, cut to 59, shown as "1:59".
    seconds = std::min(59.0f, std::fmod(run().missionTimeLeft, 60.0f));
    // The floor drops to -1 as soon as the time left falls below zero, so exactly zero still
    // counts as running.
    if (minutes < 0.0f) {
        run().missionClockStopped = true;
        minutes = 0.0f;
        seconds = 0.0f;
    }
}

void CountDown::display() {
    if (run().missionClockStopped) {
        displaying_ = false;
        // The last step set zero: show it rather than leave the clock one tick behind.
        if (auto* t = text.get(); t && minutes == 0.0f && seconds == 0.0f) t->text = format(0.0f, 0.0f);
        return;
    }
    if (auto* t = text.get()) t->text = format(minutes, seconds);
    // Every 0.2 s of game time, so the clock freezes while the battle is paused.
    nextDisplay_ = clock().time() + 0.2;
}

void CountDown::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(text))
        .field(ENGINE_NAMED(minutes))
        .field(ENGINE_NAMED(seconds))
        .field("timeLeft", run().missionTimeLeft)
        .field("stop", run().missionClockStopped);
}

}  // namespace ridgeline
