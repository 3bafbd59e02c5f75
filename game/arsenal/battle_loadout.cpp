#include "game/arsenal/battle_loadout.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/core/engine.h"
#include "game/arsenal/battle_weapon.h"
#include "game/arsenal/catalogue_store.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_manager.h"

using namespace engine;

namespace ridgeline {

void BattleLoadout::LoadFile() {
    weapons = arsenal::CatalogueStore(*this).read();
}

void BattleLoadout::arm(shooter::WeaponManager& m) {
    try {
        LoadFile();
    } catch (const std::exception& e) {
        // The battle goes on with the kit's configured slots rather than without weapons.
        log().error(std::string("battle loadout: ") + e.what());
        return;
    }
    const auto& rifles = weapons.weapons.rifleWeapons;
    const auto& shots = weapons.weapons.shotWeapons;
    // Slots 1 to 3 hold the rifles and 4 to 6 the shot weapons; a record beyond its list's
    // three slots (an equipped fifth rifle) would arm a slot of the other list: ignored.
    constexpr std::size_t slotsPerList = 3;
    for (std::size_t i = 0; i < rifles.size() && i < slotsPerList; ++i)
        if (rifles[i].equiped) primaryWeapon = static_cast<int>(i) + 1;
    for (std::size_t j = 0; j < shots.size() && j < slotsPerList; ++j)
        if (shots[j].equiped) secondaryWeapon = static_cast<int>(j) + 4;

    // A record that does not exist (a short list, or a slot number below the list) leaves
    // its slot as configured instead of reading past the catalogue.
    auto damageOf = [](const std::vector<Weapons>& list, int index) -> std::optional<int> {
        if (index < 0 || index >= static_cast<int>(list.size())) return std::nullopt;
        return engine::clampToInt(list[static_cast<std::size_t>(index)].damage);
    };
    for (int s = 0; s < m.slotCount(); ++s) {
        shooter::Weapon* slot = m.slot(s);
        if (!slot) continue;
        std::optional<int> damage;
        if (s == primaryWeapon)
            damage = damageOf(rifles, s - 1);
        else if (s == secondaryWeapon)
            damage = damageOf(shots, s - 4);
        else
            continue;
        if (!damage) {
            log().warning("battle loadout: no catalogue record for weapon slot " + std::to_string(s));
            continue;
        }
        slot->carried = true;
        const bool primary = s == primaryWeapon;
        const int index = primary ? s - 1 : s - 4;
        const auto& record =
            primary ? rifles[static_cast<std::size_t>(index)] : shots[static_cast<std::size_t>(index)];
        arsenal::configureBattleWeapon(
            *slot, primary ? arsenal::CatalogueList::Primary : arsenal::CatalogueList::Secondary, index,
            record);
        slot->damage = *damage;
        if (primary) {
            const int level = settings().getInt(keys::LevelCount);
            if (const auto* l = level_data::campaign().level(level)) {
                const float hitPoints = soldierHitPoints + 4.0f * static_cast<float>(level);
                slot->reserveAmmo = arsenal::reserveFor(*slot, l->enemiesNumber, hitPoints, averageAccuracy,
                                                        slot->reserveAmmo);
            }
        }
    }
    m.firstWeapon = primaryWeapon;
}

void BattleLoadout::attachTo(shooter::WeaponManager& m) {
    manager = &m;
    Ref<BattleLoadout> self(this);
    m.onStartBeforeSlots.connect([self](shooter::WeaponManager& w) {
        if (auto* loadout = self.get()) loadout->arm(w);
    });
}

void BattleLoadout::describe(Describer& d) {
    d.field(ENGINE_NAMED(primaryWeapon)).field(ENGINE_NAMED(secondaryWeapon));
}

}  // namespace ridgeline
