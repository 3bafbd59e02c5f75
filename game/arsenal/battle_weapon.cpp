#include "game/arsenal/battle_weapon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/base/numeric.h"
#include "kits/shooter/builders.h"

namespace ridgeline::arsenal {

namespace {

// One slot's character on top of its kind. The catalogue gives damage, range, accuracy
// and magazine; how the gun handles is ours, and it is what makes three rifles feel like
// three guns: the carbine is quick and forgiving, the rifle steady, the machine gun heavy
// with a long reload; the pump guns punch once a second, the auto shotgun trades bite for
// rate.
struct Feel {
    float fireRate;
    bool automatic;
    int pellets;  // 0: the kind's
    float reloadTime;
    float recoil, recoilRecovery;
    float sprayPerShot, maxSpray;
    float moveSpreadFactor;
    const char* fireSound;
};

constexpr std::array<Feel, 3> primaryFeel{{
    {10.0f, true, 0, 1.9f, 0.65f, 7.5f, 0.005f, 0.035f, 1.8f, "shot_carbine"},
    {8.5f, true, 0, 2.2f, 0.9f, 6.0f, 0.006f, 0.042f, 2.2f, "shot_rifle"},
    {7.5f, true, 0, 3.6f, 1.1f, 4.5f, 0.007f, 0.055f, 3.0f, "shot_lmg"},
}};
constexpr std::array<Feel, 3> secondaryFeel{{
    {1.1f, false, 6, 2.6f, 3.2f, 4.0f, 0.01f, 0.03f, 1.25f, "shot_shotgun"},
    {1.3f, false, 6, 2.9f, 3.0f, 4.0f, 0.01f, 0.03f, 1.25f, "shot_shotgun"},
    {2.6f, true, 5, 3.2f, 2.4f, 5.0f, 0.012f, 0.04f, 1.35f, "shot_shotgun_auto"},
}};

// Where the catalogue's range may put a kind. A shotgun never reaches across an open field:
// whatever the file says, its pellets stop short of 30 m.
struct Limits {
    float minRange, maxRange;
    float spreadPerMiss;  // base spread for accuracy 0; accuracy 1 is a perfect shot
    float falloffShare;   // full damage over this share of the range
};
Limits limitsFor(shooter::WeaponKind kind) {
    switch (kind) {
        case shooter::WeaponKind::Shotgun:
            return {10.0f, 28.0f, 0.11f, 0.35f};
        case shooter::WeaponKind::SniperRifle:
            return {80.0f, 400.0f, 0.008f, 1.0f};
        case shooter::WeaponKind::Pistol:
            return {20.0f, 80.0f, 0.02f, 0.5f};
        default:
            return {30.0f, 200.0f, 0.016f, 0.6f};
    }
}

const Feel* feelFor(CatalogueList list, int index) {
    const auto& table = list == CatalogueList::Primary ? primaryFeel : secondaryFeel;
    if (index < 0 || index >= static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(index)];
}

std::string number(float v) {
    char buffer[32];
    if (std::fabs(v - std::round(v)) < 0.05f)
        std::snprintf(buffer, sizeof buffer, "%.0f", v);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

}  // namespace

shooter::WeaponKind battleKind(CatalogueList list) {
    return list == CatalogueList::Primary ? shooter::WeaponKind::AssaultRifle : shooter::WeaponKind::Shotgun;
}

void configureBattleWeapon(shooter::Weapon& w, CatalogueList list, int index, const Weapons& record) {
    const bool carried = w.carried;
    const int reserve = w.reserveAmmo;
    const std::string name = w.displayName;
    shooter::applyWeaponDefaults(w, battleKind(list));
    w.carried = carried;
    w.reserveAmmo = reserve;
    w.displayName = record.Name ? *record.Name : name;

    if (const Feel* f = feelFor(list, index)) {
        w.fireRate = f->fireRate;
        w.automatic = f->automatic;
        if (f->pellets > 0) w.pellets = f->pellets;
        w.reloadTime = f->reloadTime;
        w.recoil = f->recoil;
        w.recoilRecovery = f->recoilRecovery;
        w.sprayPerShot = f->sprayPerShot;
        w.maxSpray = f->maxSpray;
        w.moveSpreadFactor = f->moveSpreadFactor;
        w.fireSound = f->fireSound;
    }

    const Limits limits = limitsFor(w.kind);
    w.damage = engine::clampToInt(record.damage);
    if (record.range > 0.0f && std::isfinite(record.range))
        w.range = std::clamp(record.range, limits.minRange, limits.maxRange);
    else
        w.range = std::min(w.range, limits.maxRange);
    if (record.accuracy > 0.0f && record.accuracy <= 1.0f)
        w.spread = limits.spreadPerMiss * (1.0f - record.accuracy);
    if (record.ammo_Capacity >= 1.0f && std::isfinite(record.ammo_Capacity))
        w.magazineSize = std::clamp(static_cast<int>(record.ammo_Capacity), 1, 200);
    w.ammoInMagazine = w.magazineSize;
    if (limits.falloffShare < 1.0f)
        w.falloffStart = w.range * limits.falloffShare;
    else
        w.falloffStart = w.range;
}

std::string battleStatsText(const shooter::Weapon& w) {
    std::string damage = "Damage " + std::to_string(w.damage);
    if (w.pellets > 1) damage += " x " + std::to_string(w.pellets) + " pellets";
    std::string range = "Range " + number(w.range) + " m";
    // Only a short falloff is worth a player's attention: the rifles' tail is far beyond
    // where they fight.
    if (w.falloffStart < w.range && w.falloffStart < 40.0f)
        range += ", full to " + number(w.falloffStart) + " m";
    return damage + "   " + number(w.fireRate) + " shots/s   Magazine " + std::to_string(w.magazineSize) +
           "\n" + "Reload " + number(w.reloadTime) + " s   " + range;
}

std::string battleStatsText(CatalogueList list, int index, const Weapons& record) {
    shooter::Weapon w;
    configureBattleWeapon(w, list, index, record);
    return battleStatsText(w);
}

int reserveFor(const shooter::Weapon& w, int enemies, float hitPoints, float accuracy, int atLeast) {
    if (enemies <= 0 || hitPoints <= 0.0f || w.damage <= 0 || w.magazineSize <= 0) return atLeast;
    const float perHit = static_cast<float>(w.damage);
    const float hitsEach = std::ceil(hitPoints / perHit);
    // A shotgun's shot lands as several pellets; accuracy then counts pellets that strike.
    const float hitsPerRound = std::max(accuracy, 0.01f) * static_cast<float>(std::max(w.pellets, 1));
    const double rounds = std::ceil(static_cast<double>(enemies) * hitsEach / hitsPerRound);
    const double magazines = std::ceil(rounds / w.magazineSize);
    // The magazine in the gun is the spare: misses come in streaks, not at the average rate.
    const double reserve = magazines * w.magazineSize;
    return std::max(atLeast, static_cast<int>(std::min(reserve, 100000.0)));
}

}  // namespace ridgeline::arsenal
