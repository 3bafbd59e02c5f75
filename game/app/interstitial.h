#pragma once
#include <string>

#include "engine/core/component.h"

namespace engine {
class Scene;
}

namespace ridgeline {

// The local ads service's full-screen interstitial: covers the screen and everything under
// it until the player closes it.
class Interstitial : public engine::Component {
public:
    std::string adUnitId;
    void OnClose();
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(adUnitId)); }

    static void present(engine::Scene& scene, const std::string& adUnitId);
};

}  // namespace ridgeline
