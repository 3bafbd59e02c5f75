#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Shows the rating dialog over the main menu once after a milestone victory asked for it
// ("RatePending" = 1): the menu is where game time runs, so the dialog's one-second waits
// end there, unlike on the battle's stopped victory panel.
class RatingPrompt : public engine::Component {
public:
    engine::ObjectRef dialog;  // RateScene.rateUS

    void start() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(dialog)); }
};

}  // namespace ridgeline
