#pragma once
#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"

namespace ridgeline {

// Keeps the camera at an offset behind and above a target, looking at it.
class FollowCamera : public engine::Component {
public:
    engine::ObjectRef target;
    engine::Vec3 offset{0.0f, 6.5f, 7.0f};
    float lookHeight = 0.8f;
    float smoothing = 4.0f;  // how fast it catches up, per second

    void start() override;
    void lateUpdate() override;

private:
    void place(float t);
};

}  // namespace ridgeline
