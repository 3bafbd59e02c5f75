#pragma once
#include <vector>

#include "engine/core/component.h"
#include "game/arsenal/weapon_catalogue.h"

namespace shooter {
class WeaponManager;
}

namespace ridgeline {

// Arms the player's weapon manager with the catalogue's equipped pair when a battle
// starts: slot 0 is the kit's own sidearm, slots 1-3 the primary records, 4-6 the
// secondary ones. Runs at the manager's start, before the kit sets up the slots.
class BattleLoadout : public engine::Component {
public:
    engine::Ref<shooter::WeaponManager> manager;
    WeaponAbstract weapons;
    int primaryWeapon = 1;    // equipped primary record index + 1; kept when none is equipped
    int secondaryWeapon = 4;  // equipped secondary record index + 4; kept when none is equipped
    // The ammunition the primary carries is sized to the level: enough rounds to kill its
    // enemy count, each with soldierHitPoints plus the level's toughness, at an average
    // player's share of rounds that hit. The battle scene sets the soldiers' health.
    float soldierHitPoints = 50.0f;
    float averageAccuracy = 0.25f;

    // Reads "persistent"/Weapons.xml, or the built-in catalogue when there is no file.
    // Throws arsenal::CatalogueError when the file cannot be read or parsed.
    void LoadFile();
    // The whole loadout; logs and leaves the slots as configured when the file is unreadable.
    void arm(shooter::WeaponManager& weapons);
    // Connects arm() to the manager's start.
    void attachTo(shooter::WeaponManager& weapons);

    void describe(engine::Describer& d) override;
};

}  // namespace ridgeline
