#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace ridgeline {

// Keeps `target` shown exactly while `source` is: an effect that belongs to a panel but
// lives in the 3-D scene (the victory sparks in front of the camera).
class FollowActive : public engine::Component {
public:
    engine::ObjectRef source, target;
    void lateUpdate() override;
};

}  // namespace ridgeline
