#include "kits/touch/joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace touch {

void Joystick::touchBegan(engine::Vec2 point, const engine::ui::RectF& rect) {
    centre_ = centreOnTouch ? point - rect.center() : engine::Vec2{0.0f, 0.0f};
    touchMoved(point, rect);
}

void Joystick::touchMoved(engine::Vec2 point, const engine::ui::RectF& rect) {
    const float r = range > 0.0f ? range : std::min(rect.w, rect.h) * 0.5f;
    if (r <= 0.0f) return setValue({0.0f, 0.0f}, centre_);
    engine::Vec2 offset = point - (rect.center() + centre_);
    const float length = glm::length(offset);
    if (length > r) offset *= r / length;
    // Canvas y grows downwards; pushing up means forward.
    engine::Vec2 v{offset.x / r, -offset.y / r};
    const float m = glm::length(v);
    const float dz = std::clamp(deadZone, 0.0f, 0.95f);
    // Rescaled past the dead zone, so the value still starts from 0 and reaches 1.
    v = m <= dz ? engine::Vec2{0.0f, 0.0f} : v * ((m - dz) / (1.0f - dz) / m);
    setValue(v, centre_ + offset);
}

void Joystick::touchEnded() {
    centre_ = {0.0f, 0.0f};
    setValue({0.0f, 0.0f}, {0.0f, 0.0f});
}

void Joystick::rest() {
    touchEnded();
}

void Joystick::setValue(engine::Vec2 v, engine::Vec2 knobOffset) {
    value_ = v;
    input().setAxisFrom(source(), horizontalAxis, v.x);
    input().setAxisFrom(source(), verticalAxis, v.y);
    // The knob is anchored at the stick's centre; only its offsets move.
    if (engine::Object* k = knob.get())
        if (auto* r = k->getComponent<engine::ui::Rect>()) {
            const engine::Vec2 size = r->offsetMax - r->offsetMin;
            r->offsetMin = knobOffset - size * 0.5f;
            r->offsetMax = r->offsetMin + size;
        }
}

}  // namespace touch
