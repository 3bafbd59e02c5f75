#pragma once
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"

namespace ridgeline {

// Flies its camera along a smooth curve through `points`, looking at `lookAt`, on real
// time (the battle waits at time scale 0 while it flies). Switches the quality adjuster
// off for the flight through the fly-over script on the same object and back on at the
// end, then shows `reveal` (the objective and the start button) and hands the camera to a
// free-look camera on the same object, if there is one.
class FlyOverPath : public engine::Component {
public:
    std::vector<engine::Vec3> points;
    engine::Vec3 lookAt{0.0f};
    float seconds = 6.0f;
    bool holdGameTime = true;
    engine::ObjectRef reveal;

    float progress() const { return seconds > 0.0f ? elapsed_ / seconds : 1.0f; }
    bool finished() const { return finished_; }

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override {
        d.field("progress", progress()).field("finished", finished_).field(ENGINE_NAMED(reveal));
    }

    // The point a fraction t (0..1) along the curve.
    engine::Vec3 pointAt(float t) const;

private:
    void place(float t);
    float elapsed_ = 0.0f;
    bool finished_ = false;
};

}  // namespace ridgeline
