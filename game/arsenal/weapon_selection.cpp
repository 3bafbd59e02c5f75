/*
 * Each frame this matches the stored "Rifle" number against list positions, so 3 shows entry 2 and
 * 0 hides the first ten entries.
 */
#include "game/arsenal/weapon_selection.h"

#include "engine/core/engine.h"
#include "game/data/profile_keys.h"

using namespace engine;

namespace ridgeline {

void WeaponSelection::update() {
    const int rifle = settings().getInt(keys::Rifle);
    for (std::size_t i = 0; i < weapons.size() && i < 10; ++i)
        if (Object* o = weapons[i].get()) o->setActive(rifle == static_cast<int>(i) + 1);
}

}  // namespace ridgeline
