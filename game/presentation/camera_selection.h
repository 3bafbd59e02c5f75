#pragma once
#include "engine/core/component.h"
#include "engine/base/handle.h"

namespace ridgeline {

// Some levels are fought by day only, some by night only; the rest keep the scene's own cameras.
class CameraSelection : public engine::Component {
public:
    int levelNumber = 0;
    engine::ObjectRef dayCamera, nightCamera;

    void start() override;
    void describe(engine::Describer& d) override {
        d.field("levelNumber", levelNumber).field("dayCamera", dayCamera).field("nightCamera", nightCamera);
    }
};

}  // namespace ridgeline
