/*
 * Holds the shop's fixed tables and answers questions about them: which weapon a number means,
 * what its next upgrade costs and which profile keys record it. The tables are constant; ownership
 * and levels live in the settings the caller passes in. Screens read a level under `levelKey`,
 * hand it to `stepPrice`, and charge the balance named by `currencyKey`.
 */
#include "game/arsenal/shop_weapons.h"

#include <array>

#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"

namespace ridgeline::arsenal {

namespace {

constexpr Price cash(int amount) {
    return {amount, Currency::Cash};
}
constexpr Price gold(int amount) {
    return {amount, Currency::Gold};
}

// Position must equal number minus one, since `shopWeapon(int)` indexes directly. Index 1 in
// either class marks a starter, which is owned without a profile key.
constexpr std::array<ShopWeapon, 10> weapons = {{
    {1, 'R', 1, "mp5", "Assualt", cash(0)},
    {2, 'R', 2, "ak47", "Assualt", cash(1500)},
    {3, 'R', 3, "m4", "Assualt", gold(120)},
    {4, 'R', 4, "c46", "Assualt", cash(3000)},
    {5, 'R', 5, "mk16", "Assualt", gold(180)},
    {6, 'S', 1, "AS50", "Sniper", cash(0)},
    {7, 'S', 2, "32A", "Sniper", cash(2500)},
    {8, 'S', 3, "ksr-29", "Sniper", gold(150)},
    {9, 'S', 4, "dragunov", "Sniper", cash(4000)},
    {10, 'S', 5, "msr-Elite", "Sniper", gold(220)},
}};

// The ladder is the same for rifle k and sniper k and for damage, bullets and range: the
// first steps are paid in cash, the last ones in gold. Burst is one gold step, rifles only.
constexpr int cashSteps = 3;
struct LadderRow {
    std::array<int, 5> steps;  // level 0->1 ... 4->5
    int burst;
};
// One row per weapon index, so ak47 and 32A, both index 2, pay the same for a step.
constexpr std::array<LadderRow, 5> ladder = {{
    {{300, 600, 900, 30, 40}, 30},
    {{400, 700, 1000, 40, 60}, 50},
    {{500, 900, 1200, 50, 70}, 80},
    {{600, 1000, 1400, 60, 80}, 120},
    {{700, 1200, 1500, 70, 100}, 150},
}};

constexpr Package fresher{"Fresher", 120, 10, 10, {2, 7}};
constexpr Package luxury{"Elite", 300, 30, 30, {5, 10}};

}  // namespace

const char* currencyKey(Currency c) {
    return c == Currency::Gold ? keys::gold : keys::cash;
}

// The span views a constant table, so it stays valid for the whole run.
std::span<const ShopWeapon> shopWeapons() {
    return weapons;
}

const ShopWeapon* shopWeapon(int number) {
    if (number < 1 || number > static_cast<int>(weapons.size())) return nullptr;
    return &weapons[static_cast<std::size_t>(number - 1)];
}

const ShopWeapon* shopWeapon(bool sniper, int index) {
    for (const ShopWeapon& w : weapons)
        if (w.sniper() == sniper && w.index == index) return &w;
    return nullptr;
}

int topLevel(Stat s) {
    return s == Stat::Burst ? 1 : static_cast<int>(ladder[0].steps.size());
}

std::string levelKey(const ShopWeapon& w, Stat s) {
    // Damage keeps this default.
    const char* stat = "D";
    switch (s) {
        case Stat::Damage:
            break;
        case Stat::Burst:
            stat = "B";
            break;
        case Stat::Bullets:
            stat = "Bu";
            break;
        case Stat::Range:
            stat = "R";
            break;
    }
    return keys::upgrade(w.letter, w.index, stat);
}

// A negative level, as from a damaged profile, counts as finished, so `stepPrice` never indexes
// the ladder with it.
bool fullyUpgraded(Stat s, int level) {
    return level < 0 || level >= topLevel(s);
}

// For m4 (index 3), damage from level 2 costs 1200 cash, and from level 3 it costs 50 gold,
// because steps 0 to 2 are the cash ones.
std::optional<Price> stepPrice(const ShopWeapon& w, Stat s, int level) {
    if (fullyUpgraded(s, level) || w.index < 1 || w.index > static_cast<int>(ladder.size()))
        return std::nullopt;
    const LadderRow& row = ladder[static_cast<std::size_t>(w.index - 1)];
    if (s == Stat::Burst) {
        if (w.sniper()) return std::nullopt;
        return gold(row.burst);
    }
    const int amount = row.steps[static_cast<std::size_t>(level)];
    return level < cashSteps ? cash(amount) : gold(amount);
}

std::string ownedKey(const ShopWeapon& w) {
    if (w.starter()) return {};
    return w.sniper() ? keys::sniperOwned(w.index) : keys::rifleOwned(w.index);
}

bool isOwned(const engine::Settings& settings, int number) {
    const ShopWeapon* w = shopWeapon(number);
    if (!w) return false;
    // The starter test comes first, as a starter's key is empty and must not be looked up.
    return w->starter() || settings.getInt(ownedKey(*w)) == 1;
}

// Levels are overwritten, not raised, so this belongs to the moment of purchase: on an upgraded
// weapon it would undo the upgrades.
void grantWeapon(engine::Settings& settings, const ShopWeapon& w) {
    if (!w.starter()) settings.setInt(ownedKey(w), 1);
    settings.setInt(levelKey(w, Stat::Damage), 1);
    // For burst, 1 is already the top level, so a sniper rifle counts as fully upgraded in it.
    settings.setInt(levelKey(w, Stat::Burst), w.sniper() ? 1 : 0);
    settings.setInt(levelKey(w, Stat::Bullets), 1);
    settings.setInt(levelKey(w, Stat::Range), 1);
}

const Package& fresherPackage() {
    return fresher;
}
const Package& luxuryPackage() {
    return luxury;
}

}  // namespace ridgeline::arsenal
