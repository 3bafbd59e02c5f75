#pragma once
// The two cooldown clocks of the reward offers. When another component clears the
// clock's permission key to 0, the clock counts down its automatic time in game time,
// shows minutes and seconds, and sets the key back to 1 when the time is up.
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

class CooldownClock : public engine::Component {
public:
    engine::Ref<engine::ui::Text> Statictext;
    float timeLeft = 300.0f;
    bool stop = true;
    float minutes = 0.0f;
    float seconds = 0.0f;
    bool once = true;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

    // A visible countdown of `from` seconds that leaves the permission key alone.
    void startTimer(float from);

    const char* permissionKey() const { return key_; }
    float automaticCountdown() const { return countdown_; }
    // Whether the clock is counting down (its offer is cooling).
    bool running() const { return !stop; }

protected:
    CooldownClock(const char* key, float countdown) : key_(key), countdown_(countdown) {}

private:
    engine::Routine updateCoroutine();
    void runDisplay();

    const char* key_;
    float countdown_;
    engine::RoutineId display_ = 0;
};

// Gates the free bonus offers ("StaticAllow"): 120 seconds.
class StaticTime : public CooldownClock {
public:
    StaticTime();
};

// Gates the video bonus offers ("VideoAllow"): 300 seconds.
class VideoTime : public CooldownClock {
public:
    VideoTime();
};

}  // namespace ridgeline
