#pragma once
#include "engine/core/component.h"

namespace engine {
class Object;
namespace render {
class Camera;
}
}  // namespace engine

namespace ridgeline {

// A panel over the battle (pause, victory, defeat) pulls the player's camera in so that
// nothing of the battlefield shows behind it. The far-plane scan would push the plane out
// again within a few frames, so the panel holds it here and the scan leaves a held plane
// alone until the panel lets go.
class FarClipHold : public engine::Component {
public:
    bool held = false;

    // Sets the camera's far clip and holds it there.
    static void hold(engine::render::Camera& camera, float distance);
    // Sets the camera's far clip and hands it back to whatever adjusts it.
    static void release(engine::render::Camera& camera, float distance);
    static bool holds(const engine::Object& cameraObject);

    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(held)); }
};

}  // namespace ridgeline
