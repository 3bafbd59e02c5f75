/*
 * Decides on each update whether the on-screen controls are active. The forced switch wins, then a
 * finger, which restarts the hide timer; hiding needs keyboard or mouse use in an update after
 * that time has run out.
 */
#include "kits/touch/touch_visibility.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace touch {

void TouchVisibility::start() {
    // Starting counts as a touch, so hiding waits hideAfter seconds from here too.
    lastTouch_ = clock().realTime();
    show(platform().touchControlsForced() || platform().hasTouchScreen());
}

void TouchVisibility::update() {
    const double now = clock().realTime();
    if (platform().touchControlsForced()) {
        show(true);
        return;
    }
    if (!input().touches().empty()) {
        lastTouch_ = now;
        show(true);
    } else if (shown && input().keyboardMouseUsed() && now - lastTouch_ >= hideAfter) {
        show(false);
    }
}

void TouchVisibility::show(bool visible) {
    shown = visible;
    engine::setActive(controls, visible);
}

}  // namespace touch
