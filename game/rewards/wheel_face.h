#pragma once
// Draws the wheel at the angle the spin wheel has turned it to. The UI has no rotated
// rectangles, so the sectors are stacked round fills that start at the top and run
// clockwise (each covers the sectors before a boundary), and the prize on each sector is
// moved round the rim. A positive angle turns the wheel clockwise on screen, so the
// sector k steps of the wheel ahead of the rest position comes under the pointer after k
// sectors of turning.
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

class SpinWheel;

class WheelFace : public engine::Component {
public:
    engine::Ref<SpinWheel> wheel;
    // One more than there are sectors, drawn in this order.
    std::vector<engine::Ref<engine::ui::Image>> wedges;
    // One per sector: a node holding the sector's picture and amount, centred on its point.
    std::vector<engine::ObjectRef> sectorLabels;
    std::vector<engine::Color> sectorColors;  // one per sector
    float labelRadius = 170.0f;               // canvas units from the centre

    void lateUpdate() override;
    void start() override { lateUpdate(); }

    // Where sector `k` of `count` is centred, in degrees clockwise from the top, with the
    // wheel turned by `wheelAngle`.
    static float sectorCentre(int k, int count, float wheelAngle);
};

}  // namespace ridgeline
