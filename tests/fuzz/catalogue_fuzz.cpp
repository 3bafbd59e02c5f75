// The weapon catalogue reader: any bytes in Weapons.xml either read as a catalogue the game
// can use or are refused with CatalogueError, never undefined behaviour.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "game/arsenal/weapon_catalogue.h"

using namespace ridgeline;

namespace {
void check(const Weapons& w) {
    for (float v : {w.damage, w.range, w.accuracy, w.ammo_Capacity})
        if (!std::isfinite(v)) __builtin_trap();
    if (w.price < 0) __builtin_trap();
    if ((w.Name && w.Name->size() > arsenal::maxNameLength) ||
        (w.Type && w.Type->size() > arsenal::maxNameLength))
        __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WeaponAbstract catalogue;
    try {
        catalogue = arsenal::readCatalogueXml(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const arsenal::CatalogueError&) {
        return 0;
    }
    for (const auto& w : catalogue.weapons.rifleWeapons) check(w);
    for (const auto& w : catalogue.weapons.shotWeapons) check(w);
    // What the game writes it reads back, and writing that again changes nothing.
    const std::string text = arsenal::writeCatalogueXml(catalogue);
    if (arsenal::writeCatalogueXml(arsenal::readCatalogueXml(text)) != text) __builtin_trap();
    return 0;
}
