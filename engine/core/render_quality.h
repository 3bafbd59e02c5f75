#pragma once

#include <limits>

namespace engine {

// What the renderer may simplify to keep the frame rate up. The quality packages change it
// between frames; the render list, the particle systems and the OpenGL backend read it.
struct RenderQuality {
    int level = 0;                  // index of the quality level these values came from
    float renderScale = 1.0f;       // the 3-D view's resolution relative to Display's
    float adaptiveScale = 1.0f;     // the auto-adjuster's own factor on top of the level's
    bool shadows = true;            // blob shadows under objects
    float particleFraction = 1.0f;  // share of each effect's particles that are emitted
    float drawDistance = 0.0f;      // caps every camera's far plane; 0: no cap
    // Normal maps fade out towards this distance from the camera, and draws beyond it go
    // without them; infinity: everywhere, 0: nowhere.
    float normalMapDistance = std::numeric_limits<float>::infinity();
    // A level that scales by a fixed density factor renders at renderScale times this.
    bool fixedDpiScaling = false;
    float fixedDpiFactor = 1.0f;

    float effectiveRenderScale() const {
        float s = renderScale * adaptiveScale * (fixedDpiScaling ? fixedDpiFactor : 1.0f);
        return s < 0.1f ? 0.1f : s > 1.0f ? 1.0f : s;
    }
};

}  // namespace engine
