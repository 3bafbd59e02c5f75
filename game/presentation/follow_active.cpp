/*
 * Copies one object's visibility to another late in each frame.
 */
#include "game/presentation/follow_active.h"

#include "engine/core/object.h"

namespace ridgeline {

void FollowActive::lateUpdate() {
    engine::Object* s = source.get();
    engine::Object* t = target.get();
    if (!s || !t) return;
    // Reads the source through its hierarchy, so hiding a parent panel hides the target too.
    if (t->activeSelf() != s->activeInHierarchy()) t->setActive(s->activeInHierarchy());
}

}  // namespace ridgeline
