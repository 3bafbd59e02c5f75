#pragma once
#include "engine/core/component.h"
#include "engine/base/handle.h"

namespace ridgeline {

// Keeps the scene's music off when the player has switched sound off.
class GameSound : public engine::Component {
public:
    engine::ObjectRef music;

    void start() override;
    void describe(engine::Describer& d) override { d.field("music", music); }
};

}  // namespace ridgeline
