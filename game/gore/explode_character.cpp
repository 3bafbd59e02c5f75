/*
 * Looks up the level manager at start and reports any explosion to it as a lost level.
 */
#include "game/gore/explode_character.h"

#include "engine/core/object.h"

using namespace engine;
using namespace gore;

namespace ridgeline {

void ExplodeCharacter::start() {
    manager = MineLevelManager::of(scene());
}

void ExplodeCharacter::OnExplosion(Vec3, Vec3) {
    if (auto* m = manager.get()) m->Lose();
}

}  // namespace ridgeline
