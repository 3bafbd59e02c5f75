/*
 * Copies the bone's world position and rotation, not its scale, and skips a missing bone.
 */
#include "kits/gore/bone_follower.h"

#include "engine/core/object.h"

using namespace engine;

namespace gore {

void BoneFollower::lateUpdate() {
    Object* b = bone.get();
    if (!b) return;
    object().setWorldPosition(b->worldPosition());
    object().setWorldRotation(b->worldRotation());
}

}  // namespace gore
