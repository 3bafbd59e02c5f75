#include "game/gore/mine_script.h"

#include "engine/core/object.h"
#include "kits/gore/character_setup.h"
#include "kits/gore/limb.h"

using namespace engine;
using namespace gore;

namespace ridgeline {

void MineScript::triggerEnter(Object& other) {
    // A limb the first blast already took away does not set the mine off again in the
    // same step.
    Limb* limb = other.activeInHierarchy() ? limbOf(&other) : nullptr;
    if (!limb) return;
    Object* root = limb->parent.get();
    CharacterSetup* character = root ? root->getComponent<CharacterSetup>() : nullptr;
    if (!character) return;
    character->ExplodeBody(root->worldPosition(), other.worldPosition() - object().worldPosition());
}

}  // namespace ridgeline
