#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Hands the main-camera role to the interface camera: every later lookup of "MainCamera"
// finds it.
class CameraSwitch : public engine::Component {
public:
    void start() override;
};

}  // namespace ridgeline
