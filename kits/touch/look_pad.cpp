#include "kits/touch/look_pad.h"

namespace touch {

void LookPad::touchBegan(engine::Vec2 point, const engine::ui::RectF&) {
    last_ = point;
}

void LookPad::touchMoved(engine::Vec2 point, const engine::ui::RectF&) {
    const engine::Vec2 d = point - last_;
    last_ = point;
    if (d.x != 0.0f) input().addAxisDeltaNow(horizontalAxis, d.x * sensitivity);
    // Canvas y grows downwards; dragging up looks up.
    if (d.y != 0.0f) input().addAxisDeltaNow(verticalAxis, (invertY ? d.y : -d.y) * sensitivity);
}

}  // namespace touch
