#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/ui/ui.h"
#include "game/data/run_state.h"

namespace ridgeline {

// The mission clock: counts down the level's allotted time in game time. Running out ends
// nothing; the clock just stops at zero.
class CountDown : public engine::Component {
public:
    float minutes = 0.0f;
    float seconds = 0.0f;
    engine::Ref<engine::ui::Text> text;

    void start() override;
    void enabled() override;
    void update() override;
    void startTimer(float from);
    void describe(engine::Describer& d) override;

    // Allotted seconds for a level; nothing for levels without a clock.
    static std::optional<float> allottedFor(int level);
    // "{0:0}:{1:00}": whole minutes, two-digit seconds, halves rounded away from zero.
    static std::string format(float minutes, float seconds);

private:
    // The time left and whether the clock stands still are shared by every clock for the
    // whole run of the app, across scene loads: they live in the run state.
    RunState& run() const { return runState(engine()); }
    void step();
    // The text is refreshed from update rather than by a waiting routine: hiding the HUD
    // (the level-1 cut scene does) ends routines, and the clock would freeze on screen.
    void display();
    bool displaying_ = false;
    double nextDisplay_ = 0.0;
};

}  // namespace ridgeline
