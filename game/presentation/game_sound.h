#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace ridgeline {

// Keeps the scene's music off when the player has switched sound off.
class GameSound : public engine::Component {
public:
    engine::ObjectRef music;

    void start() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(music)); }
};

}  // namespace ridgeline
