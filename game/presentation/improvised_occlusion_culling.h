#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/base/handle.h"

namespace engine::render {
class Camera;
}

namespace ridgeline {

// Pulls the camera's far plane in to what it can actually see: a grid of rays, one row per
// frame, pushes the plane out as soon as one reaches it, and a scan that finds nothing
// beyond it lets the plane creep back.
class ImprovisedOcclusionCulling : public engine::Component {
public:
    bool makeRaysVisible = false;
    int defaultFarPlane = 100;
    int minDistance = 20;
    int maxDistance = 200;
    int farPlaneBuffer = 10;
    int rateOfReceding = 16;
    // Viewport heights in scan order (1 the top) and widths; densest where the eye looks.
    std::vector<float> rayGridY = defaultRayGridY();
    std::vector<float> rayGridX = defaultRayGridX();

    static std::vector<float> defaultRayGridY();
    static std::vector<float> defaultRayGridX();

    void start() override;
    void describe(engine::Describer& d) override;

    // The distance one viewport ray reports: the hit distance plus the buffer, or
    // maxDistance when it hits nothing closer.
    int CastOcclusionRay(float graphX, float graphY);
    // Rays cast since the component started (for benchmarks and the debug view).
    long long raysCast() const { return raysCast_; }

private:
    engine::Routine AdjustFarPlane();
    void setFarPlane(engine::render::Camera& camera, float distance) const;

    engine::Ref<engine::render::Camera> camera_;
    long long raysCast_ = 0;
};

}  // namespace ridgeline
