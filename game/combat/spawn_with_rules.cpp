#include "game/combat/spawn_with_rules.h"

#include "engine/core/engine.h"
#include "game/combat/kit_adaptations.h"

using namespace engine;

namespace ridgeline {

namespace combat {

// The template switches the character on as it is made, before the rules can be
// connected; switching it off and on again lets the activation rules (toughness by level)
// apply once, now connected.
Object* spawnWithRules(Component& spawner, const std::string& path) {
    if (path.empty()) return nullptr;
    Object* made = spawner.resources().instantiate(spawner.scene(), path, spawner.object().worldPosition(),
                                                   spawner.object().worldRotation());
    if (!made) return nullptr;
    const bool active = made->activeSelf();
    made->setActive(false);
    combat::attachGameRules(*made);
    made->setActive(active);
    return made;
}

}  // namespace combat

}  // namespace ridgeline
