#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/render/culling.h"
#include "engine/render/material.h"

namespace engine::render {

class MeshRenderer;

enum class ClearMode { Sky, SolidColor, DepthOnly, Nothing };

// Viewport rectangle as fractions of the screen, origin at the top left (the same way up
// as the input pointer and the UI).
struct ViewportRect {
    float x = 0.0f, y = 0.0f, w = 1.0f, h = 1.0f;
};

// Looks along its object's forward (-Z). Cameras draw in increasing depth order; each
// draws the layers of its culling mask into its viewport rectangle.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    std::int32_t cullingMask = -1;               // bit n draws layer n; -1 all, 0 none
    std::array<float, 32> layerCullDistances{};  // 0 = up to the far plane
    ViewportRect viewport;
    float depth = 0.0f;
    ClearMode clearMode = ClearMode::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    MaterialPtr sky;  // a "sky" material; null uses the default gradient

    bool drawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(cullingMask) >> layer) & 1u) != 0;
    }

    // Screen size used for the aspect ratio and screen rays: the display's render resolution.
    Vec2 screenSize() const;
    float aspect() const;
    ViewSetup viewSetup() const;
    ViewSetup viewSetup(Vec2 screenSize) const;

    // A point in this camera's viewport (0,0 top left .. 1,1 bottom right) to a world ray
    // from the near plane.
    Ray viewportPointToRay(Vec2 viewportPoint) const;
    // A point in screen pixels (origin top left) to a world ray.
    Ray screenPointToRay(Vec2 screenPoint) const;
    // World point to viewport coordinates (x, y) and distance in front of the camera (z).
    Vec3 worldToViewportPoint(const Vec3& world) const;

    CullReason cullDecision(const MeshRenderer& renderer) const;

    // The camera on the active object tagged "MainCamera"; nullptr when there is none.
    static Camera* main(const Scene& scene);

    void describe(Describer& d) override;
};

}  // namespace engine::render
