#pragma once
// Every key the game keeps in the settings store. Stored profiles and automation scripts
// depend on these exact strings (spellings included), so call sites use these names and
// never a literal.
#include <string>

namespace ridgeline::keys {

// Settings, written once on the first menu start.
inline constexpr const char* oncer = "oncer";
inline constexpr const char* Music = "Music";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* MouseSensitivity = "MouseSensitivity";
inline constexpr const char* FireMode = "FireMode";

// Level progress and the running battle.
inline constexpr const char* LevelCount = "LevelCount";
inline constexpr const char* EnemyKilled = "EnemyKilled";
inline constexpr const char* TotalEnemies = "TotalEnemies";
inline constexpr const char* PlayerKill = "PlayerKill";
inline constexpr const char* death = "death";
inline constexpr const char* oneshot = "oneshot";
inline constexpr const char* rated = "rated";
inline constexpr const char* RatePending = "RatePending";
// "level" + N: 1 once level N has been won.
inline std::string level(int n) {
    return "level" + std::to_string(n);
}

// Currencies and consumables.
inline constexpr const char* gold = "gold";
inline constexpr const char* cash = "cash";
inline constexpr const char* energy = "energy";
inline constexpr const char* gernade = "gernade";
inline constexpr const char* health = "health";

// Weapons: the catalogue file, the shop's ownership, slots and upgrade levels.
inline constexpr const char* FirstXML = "FirstXML";
inline constexpr const char* persistent = "persistent";
// Our own: a purchase whose gold is debited but whose weapon may not be in the file yet,
// "TAB INDEX PRICE"; the next catalogue load completes or refunds it.
inline constexpr const char* PendingPurchase = "PendingPurchase";
inline constexpr const char* WeaponStore = "WeaponStore";
inline constexpr const char* PrimaryWeapon = "PrimaryWeapon";
inline constexpr const char* SecondaryWeapon = "SecondaryWeapon";
inline constexpr const char* Rifle = "Rifle";
// "rifle" + k and "sniper" + k (k = 2 to 5): 1 once that weapon is owned.
inline std::string rifleOwned(int k) {
    return "rifle" + std::to_string(k);
}
inline std::string sniperOwned(int k) {
    return "sniper" + std::to_string(k);
}
// Upgrade level: letter 'R' (assault rifle) or 'S' (sniper rifle), k = 1 to 5, and the stat
// "D" damage, "Bu" bullets, "R" range or "B" burst; for example "R3Bu", "S5R".
inline std::string upgrade(char letter, int k, const char* stat) {
    // Appended, not added: GCC 12 misreads `string + string` of short keys as an overlapping copy.
    std::string key(1, letter);
    key += std::to_string(k);
    key += stat;
    return key;
}

// Timers.
inline constexpr const char* spin = "spin";
inline constexpr const char* spinTime = "spinTime";
inline constexpr const char* roze = "roze";
// Our own: the prize codes of wheel turns taken but not yet paid, "CODE CODE ..."; written
// with the debit or the free turn's stamp, so a turn a kill interrupts is paid at the next start.
inline constexpr const char* PendingSpin = "PendingSpin";
inline constexpr const char* energyTime = "energyTime";
inline constexpr const char* StaticAllow = "StaticAllow";
inline constexpr const char* VideoAllow = "VideoAllow";

// Screen resolution.
inline constexpr const char* GotOriginals = "GotOriginals";
inline constexpr const char* OriginalResolutionWidth = "OriginalResolutionWidth";
inline constexpr const char* OriginalResolutionHeight = "OriginalResolutionHeight";
inline constexpr const char* ScreenResolutionWidth = "ScreenResolutionWidth";
inline constexpr const char* ScreenResolutionHeight = "ScreenResolutionHeight";
inline constexpr const char* ScreenResolutionCounter = "ScreenResolutionCounter";
// The settings panel's "Graphics" choice: 0 Auto (never written: the default), 1 Low,
// 2 Medium, 3 High.
inline constexpr const char* GraphicsQuality = "GraphicsQuality";

}  // namespace ridgeline::keys
