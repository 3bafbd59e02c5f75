#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Keeps a dialog's "later" button hidden for its first three real seconds, so the player
// sees the dialog before dismissing it; a paused game does not hold it back.
class LaterDelay : public engine::Component {
public:
    engine::ObjectRef laterButton;

    void start() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(laterButton)); }

private:
    engine::Routine showLater();
};

}  // namespace ridgeline
