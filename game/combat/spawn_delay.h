#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Reinforcements on their way: once its own object is switched on (by a wave's spawner),
// it waits `seconds` of game time and then switches on `wave`. A fight whose next group
// walks straight in is over in seconds; a pause between the acts gives it a shape.
class SpawnDelay : public engine::Component {
public:
    engine::ObjectRef wave;
    float seconds = 0.0f;

    void start() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(wave)).field(ENGINE_NAMED(seconds)); }

private:
    void release();
};

}  // namespace ridgeline
