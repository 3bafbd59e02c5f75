#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Spinners for pickups and props: they turn about their own up axis on game time, so
// they stand still while the game is paused.
class Rotator : public engine::Component {
public:
    float RotationSpeed = 70.0f;  // degrees per second
    void update() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(RotationSpeed)); }
};

namespace presentation {
void turnAboutUp(engine::Component& c, float degrees);
}  // namespace presentation

}  // namespace ridgeline
