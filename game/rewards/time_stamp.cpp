#include "game/rewards/time_stamp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"

namespace ridgeline::rewards {

namespace {
long long wholeSeconds(engine::WallTime t) {
    const long long ms = t.time_since_epoch().count();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}
}  // namespace

std::string stampNow(engine::Engine& engine) {
    return engine.culture().formatGeneral(engine.wallClock().now());
}

StampAge readStamp(engine::Engine& engine, const std::string& stamp) {
    StampAge age;
    auto when = engine.culture().parseGeneral(stamp);
    if (!when) return age;
    age.elapsed = wholeSeconds(engine.wallClock().now()) - wholeSeconds(*when);
    age.state = age.elapsed < 0 ? StampAge::State::Future : StampAge::State::Valid;
    return age;
}

long long secondsShown(long long waitSeconds, long long elapsed) {
    return std::max(0LL, waitSeconds - 1 - elapsed);
}

std::string hoursText(long long seconds) {
    seconds = std::max(0LL, seconds);
    char buffer[32];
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
