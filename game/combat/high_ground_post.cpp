/*
 * Moves its object to the stored world position on start.
 */
#include "game/combat/high_ground_post.h"

#include "engine/core/object.h"

namespace ridgeline {

void HighGroundPost::start() {
    object().setWorldPosition(post);
}

}  // namespace ridgeline
