/*
 * Turns a finger's landing and lifting into a named button's held state; each change goes through
 * setHeld, so input and image agree.
 */
#include "kits/touch/touch_button.h"

#include "engine/base/clock.h"
#include "engine/core/object.h"

namespace touch {

void TouchButton::touchBegan(engine::Vec2, const engine::ui::RectF&) {
    switch (mode) {
        case ButtonMode::Hold:
            setHeld(true);
            break;
        case ButtonMode::Tap:
            setHeld(true);
            tapHeld_ = true;
            tapFrame_ = clock().frameCount();
            break;
        case ButtonMode::Toggle:
            setHeld(!held_);
            break;
    }
}

void TouchButton::touchEnded() {
    // Lifting early can't cut a tap short, since frame() ends it; a toggle stays on.
    if (mode == ButtonMode::Hold) setHeld(false);
}

void TouchButton::frame(const engine::ui::RectF&) {
    // Runs in the same input pass as touchBegan, so a tap begun in frame 10 must last until frame
    // 11.
    if (tapHeld_ && clock().frameCount() != tapFrame_) {
        tapHeld_ = false;
        setHeld(false);
    }
}

void TouchButton::rest() {
    tapHeld_ = false;
    if (held_) setHeld(false);
}

void TouchButton::setHeld(bool held) {
    held_ = held;
    input().setButtonNow(source(), buttonName, held);
    if (auto* img = object().getComponent<engine::ui::Image>())
        img->color = held ? pressedColor : normalColor;
}

}  // namespace touch
