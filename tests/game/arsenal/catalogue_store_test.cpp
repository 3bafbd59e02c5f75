/*
 * These tests lay out throwaway directory trees, resolve PersistentDataPaths against them and
 * check which directory is chosen, created and logged. A Device passes its temporary root as the
 * root of the file system, so candidates such as data/data land inside it. Each tree has to be in
 * place before the paths are asked for, because the answer is worked out once and kept. The last
 * test leaves the path choice aside and exercises the atomic write and whole-file read on their
 * own.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/log.h"
#include "engine/platform/data_directories.h"
#include "engine/platform/files.h"
#include "game/arsenal/weapon_catalogue.h"
#include "tests/game/app/menu_world.h"

using namespace ridgeline;

namespace fs = std::filesystem;
using engine::PersistentDataPaths;
using engine::StorageEnvironment;

namespace {

const char* packageId = "com.ridgeline.game";

struct Device {
    menu_test::TempDir root;
    menu_test::TempDir data;
    StorageEnvironment env(bool installed) const {
        // The slash is added here but is absent from the expected results, so the tests also
        // require the resolver to drop it.
        return {root.path().string(), installed, packageId, data.path().string() + "/"};
    }
    std::string at(const std::string& relative) const { return root.path().string() + "/" + relative; }
    void makeDirs(const std::string& relative) const { fs::create_directories(at(relative)); }
};

// Matches any part of a stored line. Lines from earlier tests would match too, so a test clears
// the log before it relies on this.
bool logged(const std::string& line) {
    for (const auto& l : engine::log().lines())
        if (l.find(line) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(PersistentDataPaths, OffTheDeviceOnlyTheDataDirectoryIsUsed) {
    Device d;
    d.makeDirs("storage/emulated/0/Android/data/" + std::string(packageId));  // ignored off the device
    PersistentDataPaths paths(d.env(false));
    EXPECT_EQ(paths.persistentDataPathInternal(), d.data.path().string());
    EXPECT_FALSE(paths.persistentDataPathExternal());
    EXPECT_EQ(paths.persistentDataPaths(), std::vector<std::string>{d.data.path().string()});
    // The parent directory exists, so a probe of this candidate could have created "files"; its
    // absence shows that no probe was made.
    EXPECT_FALSE(fs::exists(d.at("storage/emulated/0/Android/data/com.ridgeline.game/files")));
}

TEST(PersistentDataPaths, OnADeviceWithoutUsableCandidatesTheDataDirectoryIsChosen) {
    Device d;
    PersistentDataPaths paths(d.env(true));
    // No package directory exists under the root, so both kinds come back empty and only the
    // combined answer falls back to the data directory.
    EXPECT_FALSE(paths.persistentDataPathInternal());
    EXPECT_FALSE(paths.persistentDataPathExternal());
    EXPECT_EQ(paths.persistentDataPath(), d.data.path().string());
}

TEST(PersistentDataPaths, OnADeviceTheFirstWritableCandidateOfEachKindIsCreatedAndListedFirst) {
    Device d;
    engine::log().setEcho(false);
    engine::log().clear();
    d.makeDirs("storage/emulated/0/Android/data/" + std::string(packageId));
    d.makeDirs("data/data/" + std::string(packageId));
    d.makeDirs("mnt/sdcard/Android/data/" + std::string(packageId));
    // The first external candidate's parent is missing; the second is blocked by a file.
    d.makeDirs("storage/sdcard1/Android/data/" + std::string(packageId));
    // The temporary stream closes at the end of this statement, so the blocking file is on disk
    // before the paths are resolved.
    std::ofstream(d.at("storage/sdcard1/Android/data/com.ridgeline.game/files")) << "not a directory";

    PersistentDataPaths paths(d.env(true));
    const std::string internal = d.at("storage/emulated/0/Android/data/com.ridgeline.game/files");
    const std::string external = d.at("mnt/sdcard/Android/data/com.ridgeline.game/files");
    // The order is part of the contract: internal, then external, then the data directory as the
    // last resort.
    EXPECT_EQ(paths.persistentDataPaths(),
              (std::vector<std::string>{internal, external, d.data.path().string()}));
    EXPECT_TRUE(fs::is_directory(internal));
    EXPECT_TRUE(logged("creating directory: " + internal));
    EXPECT_TRUE(logged("persistent data path not writable: " +
                       d.at("storage/sdcard1/Android/data/com.ridgeline.game/files")));
    EXPECT_FALSE(fs::exists(d.at("data/data/com.ridgeline.game/files")))
        << "the second internal one is not needed";
    // A blocked candidate is reported in the log but does not count as an error, since a later one
    // takes its place.
    EXPECT_EQ(engine::log().errorCount(), 0);

    // Computed once: later changes on the disk do not move the catalogue.
    fs::remove_all(d.at("storage/emulated"));
    EXPECT_EQ(paths.persistentDataPath(), internal);
}

TEST(PersistentDataPaths, TheSecondInternalCandidateStandsInForABlockedFirst) {
    Device d;
    d.makeDirs("storage/emulated/0/Android/data/" + std::string(packageId));
    // A plain file named "files" keeps the directory from being created, which pushes the choice
    // on to data/data.
    std::ofstream(d.at("storage/emulated/0/Android/data/com.ridgeline.game/files")) << "x";
    d.makeDirs("data/data/" + std::string(packageId));
    PersistentDataPaths paths(d.env(true));
    EXPECT_EQ(paths.persistentDataPathInternal(), d.at("data/data/com.ridgeline.game/files"));
    EXPECT_TRUE(PersistentDataPaths::IsDirectoryWritable(d.at("data/data/com.ridgeline.game/files")));
    EXPECT_FALSE(PersistentDataPaths::IsDirectoryWritable(d.at("nowhere")));
    EXPECT_TRUE(fs::is_empty(d.at("data/data/com.ridgeline.game/files"))) << "the probe file is deleted";
}

TEST(CatalogueFile, AtomicWriteReplacesTheFileAndLeavesNothingElse) {
    menu_test::TempDir dir;
    const fs::path file = dir.path() / "Weapons.xml";
    engine::writeFileAtomically(file, "old");
    engine::writeFileAtomically(file, "new content");
    EXPECT_EQ(engine::readWholeFile(file), "new content");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";

    // The writer does not create a missing parent directory; it throws, and so does reading a file
    // that is not there.
    EXPECT_THROW(engine::writeFileAtomically(dir.path() / "missing" / "Weapons.xml", "x"), engine::FileError);
    EXPECT_THROW(engine::readWholeFile(dir.path() / "missing.xml"), engine::FileError);
    EXPECT_EQ(engine::readWholeFile(file), "new content");
}
