/*
 * Lays out rectangles inside their parents and turns clicks into state changes and callbacks. The
 * canvas scale sets the canvas size, and resolve places each edge from its anchor and offset
 * within the parent it is given. Slider and toggle clicks go through the same setters that code
 * calls, so their callbacks run when the state really changes and a repeated value stays silent.
 */
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace engine::ui {

float Canvas::scaleFor(int screenWidth, int screenHeight) const {
    float sx = static_cast<float>(screenWidth) / referenceSize.x;
    float sy = static_cast<float>(screenHeight) / referenceSize.y;
    // The tighter axis decides: 2400x1080 on a 1280x720 reference gives min(1.875, 1.5) = 1.5, and
    // sizeFor then returns 1600x720.
    float s = std::min(sx, sy);
    return s > 0.0f ? s : 1.0f;
}

Vec2 Canvas::sizeFor(int screenWidth, int screenHeight) const {
    float s = scaleFor(screenWidth, screenHeight);
    return {static_cast<float>(screenWidth) / s, static_cast<float>(screenHeight) / s};
}

Rect& Rect::fill(float margin) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    offsetMin = {margin, margin};
    offsetMax = {-margin, -margin};
    return *this;
}

Rect& Rect::place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    anchorMin = anchorMax = anchor;
    offsetMin = position - size * pivot;
    offsetMax = offsetMin + size;
    return *this;
}

RectF Rect::resolve(const RectF& parent) const {
    float x0 = parent.x + anchorMin.x * parent.w + offsetMin.x;
    float y0 = parent.y + anchorMin.y * parent.h + offsetMin.y;
    float x1 = parent.x + anchorMax.x * parent.w + offsetMax.x;
    float y1 = parent.y + anchorMax.y * parent.h + offsetMax.y;
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Button::click(Vec2, const RectF&) {
    if (onClick) onClick();
}

float Slider::clampValue(float v) const {
    // NaN would pass through std::clamp unchanged; infinities become minValue here too.
    if (!std::isfinite(v)) v = minValue;
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    float next = clampValue(v);
    if (next == value_) return;
    value_ = next;
    if (onValueChanged) onValueChanged(value_);
}

void Slider::click(Vec2 p, const RectF& rect) {
    float t = rect.w > 0.0f ? (p.x - rect.x) / rect.w : 0.0f;
    setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Toggle::setIsOn(bool on) {
    apply(on, true);
}
void Toggle::setIsOnWithoutNotify(bool on) {
    apply(on, false);
}

void Toggle::apply(bool on, bool notify) {
    if (on == isOn_) return;
    // Stored before the group loop and the callbacks, so a handler that sets the same state again
    // returns above instead of recursing. The others switch off, and notify, before this toggle
    // notifies.
    isOn_ = on;
    if (Object* mark = checkmark.get()) mark->setActive(on);
    if (on) {
        if (ToggleGroup* g = group.get())
            for (auto& other : g->toggles)
                if (Toggle* t = other.get(); t && t != this && t->isOn_) t->apply(false, notify);
    }
    if (notify && onValueChanged) onValueChanged(isOn_);
}

void Toggle::click(Vec2, const RectF&) {
    ToggleGroup* g = group.get();
    if (isOn_ && g && !g->allowSwitchOff) return;  // the chosen one of a group stays chosen
    setIsOn(!isOn_);
}

}  // namespace engine::ui
