#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// A free-look camera on the touch controls' look axes. Degrees as a player reads them: yaw
// to the right, pitch downward; the pitch is not clamped, so the view can roll over.
class FirstPersonCam : public engine::Component {
public:
    float speedH = 2.0f;
    float speedV = 2.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;

    void update() override;
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(speedH))
            .field(ENGINE_NAMED(speedV))
            .field(ENGINE_NAMED(yaw))
            .field(ENGINE_NAMED(pitch));
    }
};

}  // namespace ridgeline
