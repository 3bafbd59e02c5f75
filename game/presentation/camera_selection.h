#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace ridgeline {

// Some levels are fought by day only, some by night only; the rest keep the scene's own cameras.
class CameraSelection : public engine::Component {
public:
    int levelNumber = 0;
    engine::ObjectRef dayCamera, nightCamera;

    void start() override;
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(levelNumber)).field(ENGINE_NAMED(dayCamera)).field(ENGINE_NAMED(nightCamera));
    }
};

}  // namespace ridgeline
