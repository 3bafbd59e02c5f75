/*
 * Declares a component whose one method changes the scene.
 */
#pragma once
#include "engine/core/component.h"

namespace ridgeline {

class SimpleControl : public engine::Component {
public:
    void OnPause();
};

}  // namespace ridgeline
