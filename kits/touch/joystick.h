#pragma once
#include <string>

#include "engine/base/handle.h"
#include "kits/touch/touch_control.h"

namespace touch {

// The on-screen movement stick: a finger pushed from the centre sets two axes, right and
// up positive, up to 1 at `range` canvas units (0: half the smaller side of the rectangle).
// The knob object, a child with its own Rect centred on the stick, follows the finger.
class Joystick : public TouchControl {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float range = 0.0f;
    float deadZone = 0.08f;      // fraction of the range ignored around the centre
    bool centreOnTouch = false;  // the stick's centre jumps to where the finger lands
    engine::ObjectRef knob;

    engine::Vec2 value() const { return value_; }
    void describe(engine::Describer& d) override {
        d.field("x", value_.x).field("y", value_.y).field("held", trackedTouch().has_value());
    }

protected:
    void touchBegan(engine::Vec2 point, const engine::ui::RectF& rect) override;
    void touchMoved(engine::Vec2 point, const engine::ui::RectF& rect) override;
    void touchEnded() override;
    void rest() override;

private:
    void setValue(engine::Vec2 v, engine::Vec2 knobOffset);
    engine::Vec2 centre_{0.0f, 0.0f};  // offset of the centre from the rectangle's centre
    engine::Vec2 value_{0.0f, 0.0f};
};

}  // namespace touch
