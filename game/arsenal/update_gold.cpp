/*
 * Copies the gold balance from the profile into up to three counters, at start and in each late
 * update, passing over unset ones and rewriting a text only when the amount differs.
 */
#include "game/arsenal/update_gold.h"

#include <string>

#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"

namespace ridgeline {

void UpdateGold::UpdatingGold() {
    gold = settings().getInt(keys::gold);
    const std::string text = std::to_string(gold);
    for (auto* t : {mainGold.get(), levelGold.get(), weaponGold.get()})
        if (t && t->text != text) t->text = text;
}

void UpdateGold::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(mainGold))
        .field(ENGINE_NAMED(levelGold))
        .field(ENGINE_NAMED(weaponGold))
        .field(ENGINE_NAMED(gold));
}

}  // namespace ridgeline
