#include "game/arsenal/catalogue_store.h"

#include <filesystem>

#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/resources.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "engine/settings/settings.h"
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
    if (!paths || !(paths->environment() == env)) paths.emplace(std::move(env));
    return *paths;
}

// File trouble surfaces as the catalogue's own error, so callers catch one kind.
template <class F>
auto asCatalogueError(F&& f) {
    try {
        return f();
    } catch (const engine::FileError& e) {
        throw CatalogueError(e.what());
    }
}

}  // namespace

std::string CatalogueStore::path() const {
    const std::string directory = user_.settings().getString(keys::persistent);
    return directory.empty() ? std::string() : directory + "/" + catalogueFileName;
}

WeaponAbstract CatalogueStore::builtIn() const {
    auto text = user_.resources().text("Weapon");
    if (!text) throw CatalogueError("the built-in weapon catalogue \"Weapon\" is missing");
    return readCatalogueXml(normaliseXml(*text));
}

WeaponAbstract CatalogueStore::load() {
    engine::Settings& s = user_.settings();
    if (s.getInt(keys::FirstXML) != 1) {
        WeaponAbstract catalogue = builtIn();
        auto directory = directorySearch(user_).persistentDataPath();
        if (!directory || directory->empty()) {
            // Nowhere to keep it: play with the built-in catalogue and try again next time.
            engine::log().error("weapon catalogue: no writable directory; using the built-in catalogue");
            return catalogue;
        }
        std::error_code ec;
        fs::create_directories(*directory, ec);
        asCatalogueError([&] {
            engine::writeFileAtomically(fs::path(*directory) / catalogueFileName,
                                        writeCatalogueXml(catalogue));
        });
        // Recorded only once the file is there, so a failed first write is retried.
        s.setString(keys::persistent, *directory);
        s.setInt(keys::FirstXML, 1);
        return catalogue;
    }
    const std::string file = path();
    std::error_code ec;
    if (!file.empty() && fs::exists(file, ec))
        return readCatalogueXml(asCatalogueError([&] { return engine::readWholeFile(file); }));
    // The file is gone: the built-in catalogue for now, a new file at the next load.
    s.setInt(keys::FirstXML, 0);
    return builtIn();
}

WeaponAbstract CatalogueStore::read() const {
    const std::string file = path();
    std::error_code ec;
    if (!file.empty() && fs::exists(file, ec))
        return readCatalogueXml(asCatalogueError([&] { return engine::readWholeFile(file); }));
    return builtIn();
}

void CatalogueStore::save(const WeaponAbstract& catalogue) const {
    const std::string file = path();
    if (file.empty()) throw CatalogueError("no directory is recorded for Weapons.xml");
    asCatalogueError([&] { engine::writeFileAtomically(file, writeCatalogueXml(catalogue)); });
}

}  // namespace ridgeline::arsenal
