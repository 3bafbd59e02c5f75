#pragma once
#include "engine/core/component.h"

namespace shooter {

// Puts the player back into a clean state for play when it is enabled (after a cut scene
// or a camera hand-over): the view levelled on its current heading, so play starts looking
// at the horizon, and the player's HUD shown. Scenes add it disabled and enable it when
// play begins.
class PlayerReconfiguration : public engine::Component {
public:
    int reconfigured = 0;  // how often it has run

    void enabled() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(reconfigured)); }
};

}  // namespace shooter
