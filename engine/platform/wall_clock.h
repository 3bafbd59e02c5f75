#pragma once
// The date and time of day, as opposed to frame time. Real time by default; tests and
// scripts set it and move it forward, so that rules measured in hours run in a moment.
#include <chrono>

namespace engine {

class Clock;

using WallTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

class WallClock {
public:
    // `frames` is the engine's frame clock: once set, the wall clock follows its unscaled
    // (simulated) time, so a script's `wait 1` moves the date on by exactly one second.
    explicit WallClock(const Clock& frames) : frames_(frames) {}

    WallTime now() const;
    // From now on the clock reads `t`, then runs on with simulated time.
    void set(WallTime t);
    // Jumps forward (or back, with a negative number) by `seconds`. Returns false, and
    // changes nothing, when the jump is not a number or would take the clock beyond what
    // its milliseconds can count.
    bool advance(double seconds);
    // Back to the system's real time.
    void reset();
    bool controlled() const { return controlled_; }

    static WallTime systemNow();

private:
    const Clock& frames_;
    bool controlled_ = false;
    WallTime base_{};
    double baseFrameTime_ = 0.0;
    std::chrono::milliseconds offset_{0};
};

}  // namespace engine
