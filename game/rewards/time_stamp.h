#pragma once
// The stamps behind the wheel's free turn and the energy refill, and the countdown texts
// both show. A stamp is the local date and time in the culture's general format.
#include <optional>
#include <string>

#include "engine/platform/wall_clock.h"

namespace engine {
class Engine;
}

namespace ridgeline::rewards {

// The current wall-clock time, written as a stamp.
std::string stampNow(engine::Engine& engine);

// What a stored stamp says about the time since it was written.
struct StampAge {
    enum class State {
        Valid,       // elapsed holds the whole seconds since the stamp
        Unreadable,  // not a date and time of the current culture
        Future,      // later than now: the clock has been moved back
    };
    State state = State::Unreadable;
    long long elapsed = 0;
};
StampAge readStamp(engine::Engine& engine, const std::string& stamp);

// readStamp for a screen that reads its stamp every frame: parsing a date costs far more
// than a frame should, so what a stamp says is kept until the stamp or the culture changes.
// The age is worked out afresh each time, since the clock moves on.
class StampReader {
public:
    StampAge read(engine::Engine& engine, const std::string& stamp);

private:
    bool parsed_ = false;
    std::string stamp_, culture_;
    std::optional<engine::WallTime> when_;
};

// Whole seconds a countdown of `waitSeconds` shows `elapsed` seconds after its stamp:
// one second after the stamp a 12-hour wait shows 11:59:58, and it never goes below 0.
long long secondsShown(long long waitSeconds, long long elapsed);
// Hours, minutes and seconds, two digits each: "11:59:58".
std::string hoursText(long long seconds);
// Minutes without leading zeros and two-digit seconds, each rounded half away from zero:
// "1:59", "0:05".
std::string minutesText(float minutes, float seconds);

}  // namespace ridgeline::rewards
