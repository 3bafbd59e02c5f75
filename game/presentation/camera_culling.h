#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Small scenery sits on its own layer and is not drawn far away, where nobody sees it; grass
// tufts, on theirs, stop where a tuft is a few pixels of the ground's own colour.
class CameraCulling : public engine::Component {
public:
    static constexpr float smallSceneryDistance = 120.0f;
    static constexpr float grassDistance = 35.0f;
    void start() override;
};

}  // namespace ridgeline
