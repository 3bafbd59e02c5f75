#pragma once
// The one owner of "Weapons.xml": where it lives (one directory search, one set of
// fallbacks), how it is created on the first run, read and saved. The arsenal, the
// briefing and the battle loadout all go through it.
#include <string>

#include "game/arsenal/weapon_catalogue.h"

namespace engine {
class Component;
}

namespace ridgeline::arsenal {

inline constexpr const char* catalogueFileName = "Weapons.xml";

class CatalogueStore {
public:
    // Works through the component's engine: settings, built-in resources, platform and the
    // run state's directory search.
    explicit CatalogueStore(const engine::Component& user) : user_(user) {}

    // The file recorded in the profile, or "" before the first run has placed it.
    std::string path() const;
    // The arsenal's load: on the first run (or after the file was lost) the built-in
    // catalogue is written to the first writable directory and recorded; otherwise the file.
    // Throws CatalogueError.
    WeaponAbstract load();
    // A reader's load: the file when there is one, otherwise the built-in catalogue; never
    // writes. Throws CatalogueError.
    WeaponAbstract read() const;
    // Replaces the file atomically. Throws CatalogueError.
    void save(const WeaponAbstract& catalogue) const;

    WeaponAbstract builtIn() const;

private:
    const engine::Component& user_;
};

}  // namespace ridgeline::arsenal
