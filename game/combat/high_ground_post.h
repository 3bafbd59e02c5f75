#pragma once
#include "engine/base/math.h"
#include "engine/core/component.h"

namespace ridgeline {

// Puts a soldier back on his post (a roof) once his behaviour has started: the behaviour
// moves anyone off the walkable ground onto it, and a roof is not part of it.
class HighGroundPost : public engine::Component {
public:
    engine::Vec3 post{0.0f};
    void start() override;
    void describe(engine::Describer& d) override {
        d.field("postX", post.x).field("postY", post.y).field("postZ", post.z);
    }
};

}  // namespace ridgeline
