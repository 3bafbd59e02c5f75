#pragma once
// The one owner of "Weapons.xml": where it lives (one directory search, one set of
// fallbacks), how it is created on the first run, read and saved. The arsenal, the
// briefing and the battle loadout all go through it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/arsenal/weapon_catalogue.h"

namespace engine {
class Component;
}

namespace ridgeline::arsenal {

inline constexpr const char* catalogueFileName = "Weapons.xml";
// A catalogue is a few kilobytes; anything larger is not one.
inline constexpr std::size_t maxCatalogueBytes = 1 << 20;

class CatalogueStore {
public:
    // Works through the component's engine: settings, built-in resources, platform and the
    // run state's directory search.
    explicit CatalogueStore(const engine::Component& user) : user_(user) {}

    // The file recorded in the profile, or "" before the first run has placed it (or when
    // the profile names a directory the game does not keep files in).
    std::string path() const;
    // The arsenal's load. An existing catalogue is never replaced by the built-in one: the
    // file is looked for where the profile says and in every directory the search may
    // choose (the data directory first), and one found is recorded. Only where none exists
    // is the built-in catalogue written to the first writable directory. Also removes the
    // temporary files of a killed save and settles a purchase a kill interrupted. Throws
    // CatalogueError.
    WeaponAbstract load();
    // A reader's load: the file when there is one (found as load() finds it), otherwise the
    // built-in catalogue; never writes. Throws CatalogueError.
    WeaponAbstract read() const;
    // Replaces the file atomically. Throws CatalogueError.
    void save(const WeaponAbstract& catalogue) const;
    // Buys record `index` of tab `tab` (1 rifles, 2 shot weapons) for `price` gold, all or
    // nothing across the profile and the file: the debit and the intent are committed in one
    // settings transaction before the file is written, and the intent is cleared once the
    // file holds the weapon; a kill in between is settled by the next load(). `catalogue`
    // already shows the weapon as bought. Returns false (gold and file unchanged, one error
    // logged) when either store cannot be written.
    bool purchase(const WeaponAbstract& catalogue, int tab, std::size_t index, int price) const;

    WeaponAbstract builtIn() const;

private:
    // The directories the catalogue may live in: the data directory and the search's.
    std::vector<std::string> allowedDirectories() const;
    // The profile's directory when it is one of those (a warning otherwise).
    std::optional<std::string> recordedDirectory() const;
    // The first of the recorded and the allowed directories that holds a catalogue file.
    std::optional<std::string> existingDirectory() const;
    WeaponAbstract readFile(const std::string& directory) const;
    void settlePendingPurchase(const WeaponAbstract& catalogue) const;

    const engine::Component& user_;
};

}  // namespace ridgeline::arsenal
