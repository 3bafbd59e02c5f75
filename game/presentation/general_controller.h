#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Renders at half the resolution a dense screen would otherwise get, wherever the quality
// level scales by a fixed density factor.
class GeneralController : public engine::Component {
public:
    void start() override;
};

}  // namespace ridgeline
