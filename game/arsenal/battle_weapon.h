#pragma once
// What each catalogue weapon is in battle: the kit's kind, its own feel (rate, kick,
// spread, reload, sound) and the catalogue's figures on top. The battle loadout arms the
// player with it and the arsenal describes a weapon from it, so the figures a player reads
// are the ones the gun fires with.
#include <string>

#include "game/arsenal/weapon_catalogue.h"
#include "kits/shooter/weapon.h"

namespace ridgeline::arsenal {

enum class CatalogueList { Primary, Secondary };

// The kit kind that the battle's slots for a list are built as.
shooter::WeaponKind battleKind(CatalogueList list);

// Sets `weapon` up as the battle's weapon for record `index` of `list`: the kind's
// defaults, that slot's own feel, then the record's damage (truncated towards zero),
// range, accuracy and magazine where it gives them (a 0 or a value outside the kind's
// limits keeps or clamps to the feel's). Leaves carried, the reserve and the scene links
// alone.
void configureBattleWeapon(shooter::Weapon& weapon, CatalogueList list, int index, const Weapons& record);

// The numbers a player reads in the arsenal, taken from a weapon set up as above:
// "Damage 35   10 shots/s   Magazine 30" and "Reload 1.9 s   Range 80 m" on two lines.
std::string battleStatsText(const shooter::Weapon& weapon);
std::string battleStatsText(CatalogueList list, int index, const Weapons& record);

// The reserve a weapon needs to kill `enemies` soldiers of `hitPoints` each at `accuracy`
// (hits per round fired, pellets counted as a share of a shot), in whole magazines, with
// the one loaded to spare; never less than `atLeast`.
int reserveFor(const shooter::Weapon& weapon, int enemies, float hitPoints, float accuracy, int atLeast);

}  // namespace ridgeline::arsenal
