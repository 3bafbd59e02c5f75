#pragma once
// The weapon catalogue: plain records (the arsenal sells and equips them, the battle arms
// the player from them) and their XML text, the format of "Weapons.xml".
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ridgeline {

// One weapon. Field names are the catalogue's own, shared with the file and the screens.
struct Weapons {
    std::optional<std::string> Name;  // no value: the element is left out of the file
    std::optional<std::string> Type;
    std::int32_t maxPower = 0;
    float damage = 0.0f;
    float range = 0.0f;
    float accuracy = 0.0f;
    float ammo_Capacity = 0.0f;
    bool equiped = false;
    bool buy = false;
    std::int32_t price = 0;

    bool operator==(const Weapons&) const = default;
};

struct WeaponsType {
    std::vector<Weapons> rifleWeapons;  // primary list, "Rifle" elements
    std::vector<Weapons> shotWeapons;   // secondary list, "ShotGun" elements

    bool operator==(const WeaponsType&) const = default;
};

struct WeaponAbstract {
    WeaponsType weapons;

    bool operator==(const WeaponAbstract&) const = default;
};

namespace arsenal {

// A catalogue that cannot be read, parsed, written or placed.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's text: ASCII only (anything else becomes "?"), two-space indentation, one
// element per line, floats in their shortest exact form.
std::string writeCatalogueXml(const WeaponAbstract& catalogue);
// Reads UTF-8 text. Missing elements leave their field at zero, false or no value;
// elements of other names are skipped. A number that is not finite or out of range reads as
// 0, except a price: one out of range, negative or not whole reads as the largest 32-bit
// value, never as free. Names are cut to maxNameLength bytes. Throws CatalogueError
// for text that is not XML, has another root, or holds a value that is not a number or
// boolean.
WeaponAbstract readCatalogueXml(std::string_view text);
inline constexpr std::size_t maxNameLength = 64;
// Parses any XML text and writes it back out (how the built-in catalogue is read).
std::string normaliseXml(std::string_view text);

// Shortest text that reads back to the same 32-bit float ("35", "0.75", "1e+20").
std::string formatFloat(float value);
// Replaces every character outside 7-bit ASCII (and control characters XML cannot hold)
// with "?", one per character of the UTF-8 input.
std::string toAscii(std::string_view utf8);

}  // namespace arsenal

}  // namespace ridgeline
