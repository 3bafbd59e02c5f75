/*
 * Schedules the object's removal once, at start, after limbDestroyTimer.
 */
#include "kits/gore/destroy_limb.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace gore {

void DestroyLimb::start() {
    scene().destroy(object(), limbDestroyTimer);
}

}  // namespace gore
