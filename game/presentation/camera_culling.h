#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Small scenery sits on its own layer and is not drawn far away, where nobody sees it.
class CameraCulling : public engine::Component {
public:
    static constexpr float smallSceneryDistance = 120.0f;
    void start() override;
};

}  // namespace ridgeline
