#pragma once
#include <memory>
#include <vector>

#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace engine::render {
class Mesh;
}

namespace ridgeline {

// The scenery's share of the quality levels, following the level as the player or the
// auto-adjuster changes it: `target` (the extra grass cards) shows only from `lowestLevel`
// up, and below it every mesh in `standIns` switches to its far stand-in sooner (its
// distance times `lowStandInScale`), so Low pays for fewer cards and fewer triangles.
class DetailForQuality : public engine::Component {
public:
    engine::ObjectRef target;
    int lowestLevel = 1;
    float lowStandInScale = 0.6f;
    void addStandIn(std::shared_ptr<engine::render::Mesh> mesh);
    void update() override;

private:
    struct StandIn {
        std::shared_ptr<engine::render::Mesh> mesh;
        float distance;  // at the levels that draw the detail
    };
    std::vector<StandIn> standIns_;
    int seen_ = -1;
};

}  // namespace ridgeline
