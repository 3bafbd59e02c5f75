#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// A backdrop camera (the day or night sky) that looks wherever the scene's main camera
// looks, with its field of view, so its sky lines up with what that camera draws over it.
class MatchMainCamera : public engine::Component {
public:
    void lateUpdate() override;
};

}  // namespace ridgeline
