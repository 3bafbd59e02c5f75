#pragma once
#include <string>

#include "kits/touch/touch_control.h"

namespace touch {

// A region (usually the right half of the screen) where dragging a finger looks around:
// each frame's drag adds to the look axes, `sensitivity` per canvas unit, right and up
// positive, like mouse motion.
class LookPad : public TouchControl {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 0.1f;
    bool invertY = false;

    bool takesUncoveredTouches() const override { return true; }
    void describe(engine::Describer& d) override { d.field("held", trackedTouch().has_value()); }

protected:
    void touchBegan(engine::Vec2 point, const engine::ui::RectF& rect) override;
    void touchMoved(engine::Vec2 point, const engine::ui::RectF& rect) override;
    void touchEnded() override {}

private:
    engine::Vec2 last_{0.0f, 0.0f};
};

}  // namespace touch
