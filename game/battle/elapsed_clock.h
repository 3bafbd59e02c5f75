#pragma once
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

// The mission clock's place on levels without a countdown: the fighting time so far,
// counting up in game time (so it stands still while paused and once the battle is over),
// in the countdown's own format.
class ElapsedClock : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    float elapsed = 0.0f;

    void start() override;
    void enabled() override;
    void update() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(text)).field(ENGINE_NAMED(elapsed)); }

private:
    // Refreshed from update, not by a waiting routine that hiding the HUD would end.
    void show();
    bool started_ = false;
    double nextDisplay_ = 0.0;
};

}  // namespace ridgeline
