#pragma once
// The weapon shop's own stock: the ten weapons it sells and upgrades, what each costs,
// the upgrade price ladder and the two packages. The shop and the upgrade screen keep
// ownership and levels in the profile; the battle never reads them (its weapons come from
// the catalogue file).
#include <optional>
#include <span>
#include <string>

namespace engine {
class Settings;
}

namespace ridgeline::arsenal {

enum class Currency { Cash, Gold };

struct Price {
    int amount = 0;
    Currency currency = Currency::Cash;
};

// The profile key holding a currency's balance.
const char* currencyKey(Currency c);

// One of the ten weapons, by its weapon number: assault rifles 1 to 5, sniper rifles 6 to 10.
struct ShopWeapon {
    int number;        // 1 to 10
    char letter;       // 'R' assault rifle, 'S' sniper rifle: the first letter of its level keys
    int index;         // 1 to 5 within its class
    const char* name;  // the name the screens show
    const char* type;  // "Assualt" or "Sniper", as the screens show it
    Price price;       // what the shop asks; amount 0 for the two owned from the start

    bool sniper() const { return letter == 'S'; }
    bool starter() const { return index == 1; }
};

// All ten, in weapon-number order.
std::span<const ShopWeapon> shopWeapons();
// The weapon with that number, or nullptr outside 1 to 10.
const ShopWeapon* shopWeapon(int number);
// The weapon of a class by its index 1 to 5, or nullptr.
const ShopWeapon* shopWeapon(bool sniper, int index);

enum class Stat { Damage, Burst, Bullets, Range };
inline constexpr Stat allStats[] = {Stat::Damage, Stat::Burst, Stat::Bullets, Stat::Range};

// The highest level of a stat: 5, or 1 for burst.
int topLevel(Stat s);
// The profile key of a weapon's level in a stat ("R3D", "S5Bu").
std::string levelKey(const ShopWeapon& w, Stat s);
// Whether `level` has no further step: the top or beyond, or a value no step starts from.
bool fullyUpgraded(Stat s, int level);
// The price of the step up from `level`, or nothing when there is none (fully upgraded, or
// burst on a sniper rifle, which has it from the start).
std::optional<Price> stepPrice(const ShopWeapon& w, Stat s, int level);

// The profile key that marks a weapon as owned; empty for the two owned from the start.
std::string ownedKey(const ShopWeapon& w);
bool isOwned(const engine::Settings& settings, int number);
// Marks the weapon owned and sets its levels to a new weapon's: damage, bullets and range 1,
// burst 0 for an assault rifle and 1 for a sniper rifle.
void grantWeapon(engine::Settings& settings, const ShopWeapon& w);

// A bundle sold for gold: two weapons, grenades and health kits.
struct Package {
    const char* name;
    int gold;
    int grenades;
    int healthKits;
    int weapons[2];  // weapon numbers
};
const Package& fresherPackage();
const Package& luxuryPackage();

}  // namespace ridgeline::arsenal
