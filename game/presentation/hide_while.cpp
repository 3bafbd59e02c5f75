/*
 * Hides one object for as long as another is active in the hierarchy, checked again on each late
 * update.
 */
#include "game/presentation/hide_while.h"

#include "engine/core/object.h"

namespace ridgeline {

void HideWhile::lateUpdate() {
    engine::Object* s = source.get();
    engine::Object* t = target.get();
    if (!t) return;
    const bool shown = s && s->activeInHierarchy();
    if (shown) {
        if (t->activeSelf()) t->setActive(false);
        // Set even if the target was already inactive, so it is shown once the source goes.
        hiding_ = true;
    } else if (hiding_) {
        hiding_ = false;
        t->setActive(true);
    }
}

}  // namespace ridgeline
