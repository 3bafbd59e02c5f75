/*
 * Keeps the weapon catalogue file and the player's profile in step: finds the file or creates it
 * from the built-in resource, saves it, and takes gold for a weapon. The object holds only a
 * component reference; lasting state sits in the settings keys and in the directory search kept by
 * the run state. save() and purchase() write to the directory recorded in the settings, which only
 * load() sets here. purchase() leaves an intent in the settings while gold and file may disagree,
 * and load() settles what remains of it.
 */
#include "game/arsenal/catalogue_store.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/resources.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "engine/settings/settings.h"
#include "game/data/credit.h"
#include "game/data/profile_keys.h"
#include "game/data/run_state.h"

namespace fs = std::filesystem;

namespace ridgeline::arsenal {

namespace {

engine::PersistentDataPaths& directorySearch(const engine::Component& user) {
    engine::Platform& platform = user.platform();
    engine::StorageEnvironment env{"/", platform.installedOnDevice(), platform.identifier(),
                                   platform.dataDirectory().string()};
    auto& paths = runState(user.engine()).dataPaths;
    // The search is kept while its environment is unchanged. Replacing it destroys its cached
    // list, so references from persistentDataPaths() must not be held across this call.
    if (!paths || !(paths->environment() == env)) paths.emplace(std::move(env));
    return *paths;
}

// File trouble surfaces as the catalogue's own error, so callers catch one kind.
template <class F>
auto asCatalogueError(F&& f) {
    // Only FileError is translated; anything else f throws passes through unchanged.
    try {
        return f();
    } catch (const engine::FileError& e) {
        throw CatalogueError(e.what());
    }
}

// One spelling per directory, so "/data/app/" and "/data/app" are the same place.
std::string normalDirectory(const std::string& directory) {
    if (directory.empty()) return directory;
    // "/data//app/./" becomes "/data/app". The work is purely textual: links are not resolved, so
    // two names for one directory stay different.
    return engine::withoutTrailingSeparator(fs::path(directory).lexically_normal().string());
}

std::string fileIn(const std::string& directory) {
    return (fs::path(directory) / catalogueFileName).string();
}

bool present(const std::string& file) {
    std::error_code ec;
    // symlink_status() does not follow links, so a dangling link counts as present. An entry that
    // cannot be examined counts as absent.
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

std::vector<std::string> CatalogueStore::allowedDirectories() const {
    std::vector<std::string> list;
    auto add = [&](const std::string& d) {
        const std::string n = normalDirectory(d);
        if (!n.empty() && std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
    };
    // This order decides which existing file is found first. A new file goes elsewhere if need be:
    // load() places it in the front entry of the search, not of this list.
    add(user_.platform().dataDirectory().string());
    for (const std::string& d : directorySearch(user_).persistentDataPaths()) add(d);
    return list;
}

std::optional<std::string> CatalogueStore::recordedDirectory() const {
    const std::string recorded = normalDirectory(user_.settings().getString(keys::persistent));
    if (recorded.empty()) return std::nullopt;
    const auto allowed = allowedDirectories();
    if (std::find(allowed.begin(), allowed.end(), recorded) != allowed.end()) return recorded;
    // A profile value must not choose where the game reads and writes files.
    engine::log().warning("weapon catalogue: ignoring the stored directory '" + recorded +
                          "', which is not one the game keeps its files in");
    return std::nullopt;
}

std::optional<std::string> CatalogueStore::existingDirectory() const {
    // The recorded directory wins even when one earlier in the allowed list also holds a file.
    if (auto recorded = recordedDirectory(); recorded && present(fileIn(*recorded))) return recorded;
    for (const std::string& d : allowedDirectories())
        if (present(fileIn(d))) return d;
    return std::nullopt;
}

// Does not check that the file exists, so save() can write it anew in the recorded directory.
std::string CatalogueStore::path() const {
    auto directory = recordedDirectory();
    return directory ? fileIn(*directory) : std::string();
}

WeaponAbstract CatalogueStore::builtIn() const {
    auto text = user_.resources().text("Weapon");
    if (!text) throw CatalogueError("the built-in weapon catalogue \"Weapon\" is missing");
    return readCatalogueXml(normaliseXml(*text));
}

// The reader is given the limit of 1 << 20, or 1048576, bytes. Parsing runs outside the wrapper;
// only the file access is translated.
WeaponAbstract CatalogueStore::readFile(const std::string& directory) const {
    return readCatalogueXml(
        asCatalogueError([&] { return engine::readRegularFile(fileIn(directory), maxCatalogueBytes); }));
}

WeaponAbstract CatalogueStore::load() {
    engine::Settings& s = user_.settings();
    // Sweeps every allowed directory, since an earlier save may have run while another one was
    // recorded.
    for (const std::string& d : allowedDirectories())
        if (int n = engine::removeLeftoverTemporaries(fileIn(d)); n > 0)
            engine::log().info("weapon catalogue: removed " + std::to_string(n) + " unfinished save(s) in " +
                               d);

    if (auto existing = existingDirectory()) {
        // Read before anything is recorded: if the file cannot be read or parsed, the exception
        // leaves these settings as they were.
        WeaponAbstract catalogue = readFile(*existing);
        if (normalDirectory(s.getString(keys::persistent)) != *existing || s.getInt(keys::FirstXML) != 1) {
            engine::log().info("weapon catalogue: using the file in " + *existing);
            s.setString(keys::persistent, *existing);
            s.setInt(keys::FirstXML, 1);
        }
        // Needs the catalogue from the file, because its `buy` flags decide whether the purchase
        // went through.
        settlePendingPurchase(catalogue);
        return catalogue;
    }
    WeaponAbstract catalogue = builtIn();
    // With no file, ownership is judged by the built-in catalogue, so a pending weapon not marked
    // as bought there is refunded.
    settlePendingPurchase(catalogue);
    // FirstXML at 1 means a file was placed or found before. keys::persistent is left alone, so
    // save() can still use a valid recorded directory.
    if (s.getInt(keys::FirstXML) == 1) {
        // The file is gone: the built-in catalogue for now, a new file at the next load.
        s.setInt(keys::FirstXML, 0);
        return catalogue;
    }
    auto directory = directorySearch(user_).persistentDataPath();
    if (!directory || directory->empty()) {
        // Nowhere to keep it: play with the built-in catalogue and try again next time.
        engine::log().error("weapon catalogue: no writable directory; using the built-in catalogue");
        return catalogue;
    }
    std::error_code ec;
    // The error code is not examined; the write below decides whether the file can be placed.
    fs::create_directories(*directory, ec);
    asCatalogueError([&] { engine::writeFileAtomically(fileIn(*directory), writeCatalogueXml(catalogue)); });
    // Recorded only once the file is there, so a failed first write is retried.
    s.setString(keys::persistent, normalDirectory(*directory));
    s.setInt(keys::FirstXML, 1);
    return catalogue;
}

// Leaves a pending purchase untouched; settling it would change the settings.
WeaponAbstract CatalogueStore::read() const {
    if (auto existing = existingDirectory()) return readFile(*existing);
    return builtIn();
}

void CatalogueStore::save(const WeaponAbstract& catalogue) const {
    const std::string file = path();
    if (file.empty()) throw CatalogueError("no directory is recorded for Weapons.xml");
    asCatalogueError([&] { engine::writeFileAtomically(file, writeCatalogueXml(catalogue)); });
}

bool CatalogueStore::purchase(const WeaponAbstract& catalogue, int tab, std::size_t index, int price) const {
    engine::Settings& s = user_.settings();
    const int gold = s.getInt(keys::gold);
    // A negative price would add gold, so it is refused along with one the player cannot pay.
    if (price < 0 || gold < price) return false;
    // Puts back the amount read at the start rather than adding the price, so gold must not change
    // elsewhere during the purchase.
    auto undo = [&] {
        s.setInt(keys::gold, gold);
        s.deleteKey(keys::PendingPurchase);
        s.flush(true);
    };
    s.setInt(keys::gold, gold - price);
    // With 500 gold, buying rifle 3 for 120 stores 380 gold and the intent "1 3 120".
    s.setString(keys::PendingPurchase,
                std::to_string(tab) + " " + std::to_string(index) + " " + std::to_string(price));
    // This commit has to come before the file is written. A kill after it leaves an intent that
    // can be refunded; with the file first, a kill would leave the weapon in place and the gold
    // unspent.
    if (!s.flush(true)) {
        undo();
        // The store has logged its own error; this says what it cost.
        engine::log().warning("weapon not bought: the profile cannot be saved");
        return false;
    }
    try {
        save(catalogue);
    } catch (const CatalogueError& e) {
        undo();
        engine::log().error(std::string("weapon not bought: ") + e.what());
        return false;
    }
    // Should this commit fail, the intent stays on disk and the next load sees the weapon in
    // the file and clears it.
    s.deleteKey(keys::PendingPurchase);
    s.flush(true);
    return true;
}

void CatalogueStore::settlePendingPurchase(const WeaponAbstract& catalogue) const {
    engine::Settings& s = user_.settings();
    if (!s.hasKey(keys::PendingPurchase)) return;
    std::istringstream intent(s.getString(keys::PendingPurchase));
    int tab = 0, price = 0;
    std::size_t index = 0;
    // Text that does not parse, or a negative price, gives no refund; the key is just removed.
    const bool parsed = static_cast<bool>(intent >> tab >> index >> price) && price >= 0;
    // Any other tab has no list, so its purchase counts as not owned and is refunded.
    const std::vector<Weapons>* list = tab == 1   ? &catalogue.weapons.rifleWeapons
                                       : tab == 2 ? &catalogue.weapons.shotWeapons
                                                  : nullptr;
    // The tests run left to right, so the record is touched only when the index is in range. For
    // "1 3 120", rifle 3 with `buy` set means the purchase stands; otherwise 120 gold goes back.
    const bool owned = parsed && list && index < list->size() && (*list)[index].buy;
    if (parsed && !owned) {
        credit(s, keys::gold, price);
        engine::log().info("weapon catalogue: an interrupted purchase was refunded (" +
                           std::to_string(price) + " gold)");
    }
    // Removed whatever the outcome, so that one intent is not credited again at the next load.
    s.deleteKey(keys::PendingPurchase);
    s.flush(true);
}

}  // namespace ridgeline::arsenal
