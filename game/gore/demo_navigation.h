#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Every demo's way back to the hub.
class DemoNavigation : public engine::Component {
public:
    void OnDemos();    // back to the hub
    void OnRestart();  // this demo again from the start
};

}  // namespace ridgeline
