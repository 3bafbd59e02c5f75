/*
 * Computes the date from the system clock or, once set, from a base time plus the frame time
 * elapsed since; jumps add up in an offset used in both modes.
 */
#include "engine/platform/wall_clock.h"

#include <cmath>

#include "engine/base/clock.h"

namespace engine {

namespace {
std::chrono::milliseconds millis(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(std::llround(seconds * 1000.0)));
}
}  // namespace

WallTime WallClock::systemNow() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

WallTime WallClock::now() const {
    if (!controlled_) return systemNow() + offset_;
    return base_ + millis(frames_.realTime() - baseFrameTime_) + offset_;
}

void WallClock::set(WallTime t) {
    controlled_ = true;
    base_ = t;
    // Example: set at frame time 10.0 and read at 12.5, the clock gives `t` plus 2500 ms.
    baseFrameTime_ = frames_.realTime();
    offset_ = std::chrono::milliseconds(0);
}

bool WallClock::advance(double seconds) {
    // Kept within ±2^62 ms: far beyond any date, and no sum with a real time can wrap.
    constexpr double limit = 4.6e18;
    if (!std::isfinite(seconds)) return false;
    const double next = static_cast<double>(offset_.count()) + seconds * 1000.0;
    // Both the jump and the new total are checked as doubles, before millis() rounds to an integer
    // that could overflow.
    if (std::fabs(seconds * 1000.0) > limit || std::fabs(next) > limit) return false;
    offset_ += millis(seconds);
    return true;
}

void WallClock::reset() {
    controlled_ = false;
    offset_ = std::chrono::milliseconds(0);
}

}  // namespace engine
