#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/ui/ui.h"

// The mission clock: counts down the level's allotted time in game time. Running out ends
// nothing; the clock just stops at zero.
class CountDown : public engine::Component {
public:
    // Shared by every clock for the whole run of the app, across scene loads.
    static float timeLeft;
    static bool stop;

    float minutes = 0.0f;
    float seconds = 0.0f;
    engine::Ref<engine::ui::Text> text;

    void start() override;
    void update() override { step(); }
    void startTimer(float from);
    void describe(engine::Describer& d) override;

    // Allotted seconds for a level; nothing for levels without a clock.
    static std::optional<float> allottedFor(int level);
    // "{0:0}:{1:00}": whole minutes, two-digit seconds, halves rounded away from zero.
    static std::string format(float minutes, float seconds);

private:
    void step();
    engine::Routine display();
};
