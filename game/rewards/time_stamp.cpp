/*
 * Turns the wall clock into culture-formatted text and back, and measures the whole seconds in
 * between. Both ways of reading a stamp end in ageOf, which asks the clock afresh; StampReader
 * only spares the parsing.
 */
#include "game/rewards/time_stamp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"

namespace ridgeline::rewards {

namespace {
long long wholeSeconds(engine::WallTime t) {
    const long long ms = t.time_since_epoch().count();
    // Rounds down before the epoch too, where plain division would round toward zero: -1 ms gives
    // -((1 + 999) / 1000) = -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}
}  // namespace

std::string stampNow(engine::Engine& engine) {
    return engine.culture().formatGeneral(engine.wallClock().now());
}

namespace {
StampAge ageOf(engine::Engine& engine, const std::optional<engine::WallTime>& when) {
    StampAge age;
    if (!when) return age;
    age.elapsed = wholeSeconds(engine.wallClock().now()) - wholeSeconds(*when);
    age.state = age.elapsed < 0 ? StampAge::State::Future : StampAge::State::Valid;
    return age;
}
}  // namespace

StampAge readStamp(engine::Engine& engine, const std::string& stamp) {
    return ageOf(engine, engine.culture().parseGeneral(stamp));
}

StampAge StampReader::read(engine::Engine& engine, const std::string& stamp) {
    const std::string& culture = engine.culture().name();
    // An unreadable stamp is remembered too, as an empty when_, so it is not parsed again on each
    // call.
    if (!parsed_ || stamp != stamp_ || culture != culture_) {
        when_ = engine.culture().parseGeneral(stamp);
        stamp_ = stamp;
        culture_ = culture;
        parsed_ = true;
    }
    return ageOf(engine, when_);
}

long long secondsShown(long long waitSeconds, long long elapsed) {
    // Reaches 0 one second before the wait is over: a 60-second wait shows 0 from elapsed 59.
    return std::max(0LL, waitSeconds - 1 - elapsed);
}

std::string hoursText(long long seconds) {
    seconds = std::max(0LL, seconds);
    char buffer[32];
    // Hours are not wrapped into days: 90000 seconds gives "25:00:00".
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return buffer;
}

std::string minutesText(float minutes, float seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld", std::lround(minutes), std::lround(seconds));
    return buffer;
}

}  // namespace ridgeline::rewards
