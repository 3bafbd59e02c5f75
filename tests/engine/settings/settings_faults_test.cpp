// The settings store under hostile conditions: a disk that refuses writes, another process
// holding the lock, a damaged or foreign database. The game must go on and lose nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/base/log.h"
#include "engine/platform/file_faults.h"
#include "engine/settings/settings.h"
#include "engine/testing/scratch_files.h"
#include "engine/testing/world.h"

using engine::FileFault;
using engine::Settings;
namespace fs = std::filesystem;

namespace {

// Reads a value straight from the file, as another program would.
std::string storedValue(const fs::path& dir, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value = "<none>";
    if (sqlite3_open_v2(Settings::fileIn(dir).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

int pragmaInt(const fs::path& file, const char* pragma) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, pragma, -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

void makeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Another process that holds the write lock until it is dropped.
struct LockHolder {
    sqlite3* db = nullptr;
    // `alone`: the holder keeps the file to itself (exclusive locking mode), so that not
    // even reading is possible until it lets go.
    explicit LockHolder(const fs::path& dir, bool alone = false) {
        sqlite3_open(Settings::fileIn(dir).c_str(), &db);
        if (alone) sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        if (alone) sqlite3_exec(db, "UPDATE settings SET value = value", nullptr, nullptr, nullptr);
    }
    ~LockHolder() {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

void buildEmpty(engine::Scene&) {}

}  // namespace

// Each way a write can be refused, met by a running game: frames go on at full speed (no
// waiting for a lock), the scene switch that flushes does not throw out of the engine, one
// error is logged, the file keeps its last good value, and the values reach the file once
// the disk takes them again.
TEST(SettingsFaults, AStoreThatCannotBeWrittenKeepsItsValuesAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>(const fs::path&)> inject;
    };
    const Case cases[] = {
        {"locked by another process",
         [](const fs::path& dir) {
             return std::static_pointer_cast<void>(std::make_shared<LockHolder>(dir));
         }},
        {"disk full",
         [](const fs::path&) {
             return std::static_pointer_cast<void>(
                 std::make_shared<engine::ScopedFileFault>(FileFault::DiskFull));
         }},
        {"read-only",
         [](const fs::path&) {
             return std::static_pointer_cast<void>(
                 std::make_shared<engine::ScopedFileFault>(FileFault::ReadOnly));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = engine::testing::scratchDirectory("faults-write");
        engine::testing::World world(dir);
        world.setBuildList({{"A", buildEmpty}, {"B", buildEmpty}});
        world.load(0);
        world.engine().settings().setInt("gold", 100);
        world.frame();
        ASSERT_EQ(storedValue(dir, "gold"), "100");

        const int errorsBefore = engine::log().errorCount();
        auto fault = c.inject(dir);
        world.engine().settings().setInt("gold", 200);
        const auto started = std::chrono::steady_clock::now();
        world.frame();
        world.engine().scenes().load(1);
        EXPECT_NO_THROW(world.frames(5));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_LT(seconds, 0.5) << "frames waited for the disk";
        EXPECT_EQ(world.sceneIndex(), 1);
        EXPECT_EQ(engine::log().errorCount() - errorsBefore, 1) << "one error, not one a frame";
        EXPECT_EQ(world.engine().settings().getInt("gold"), 200) << "the value stays in memory";
        EXPECT_EQ(storedValue(dir, "gold"), "100") << "the file keeps its last good value";

        fault.reset();
        EXPECT_TRUE(world.engine().settings().flush(true));
        EXPECT_EQ(storedValue(dir, "gold"), "200");
        fs::remove_all(dir);
    }
}

TEST(SettingsFaults, ADirectoryWhereNoProfileCanBeCreatedRunsOnMemory) {
    auto dir = engine::testing::scratchDirectory("faults-nocreate");
    const int errorsBefore = engine::log().errorCount();
    auto readOnly = std::make_unique<engine::ScopedFileFault>(FileFault::ReadOnly);
    Settings s(dir);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(s.savingRefused());
    EXPECT_FALSE(s.openError().empty());
    EXPECT_EQ(engine::log().errorCount() - errorsBefore, 1);
    s.setInt("gold", 5);
    EXPECT_EQ(s.getInt("gold"), 5);
    EXPECT_FALSE(s.flush(true));
    EXPECT_EQ(engine::log().errorCount() - errorsBefore, 1) << "retries are quiet";

    // The directory takes files again: the profile is made and what changed is saved.
    readOnly.reset();
    EXPECT_TRUE(s.flush(true));
    EXPECT_TRUE(s.persistent());
    EXPECT_FALSE(s.savingRefused());
    EXPECT_EQ(storedValue(dir, "gold"), "5");
    fs::remove_all(dir);
}

// A profile that cannot be opened for writing when the game starts: what can be read is
// read (the stored 777, not an empty profile), the start does not wait on the lock, the
// session's changes wait in memory and land once the file takes them, and the file's own
// values never overwrite them.
TEST(SettingsFaults, AProfileThatRefusesWritingAtStartIsReadAndSavedLater) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>(const fs::path&)> inject;
        bool readableAtStart;
    };
    const Case cases[] = {
        {"write lock held by another process",
         [](const fs::path& dir) {
             return std::static_pointer_cast<void>(std::make_shared<LockHolder>(dir));
         },
         true},
        {"exclusive lock held by another process",
         [](const fs::path& dir) {
             return std::static_pointer_cast<void>(std::make_shared<LockHolder>(dir, true));
         },
         false},
        {"read-only directory",
         [](const fs::path&) {
             return std::static_pointer_cast<void>(
                 std::make_shared<engine::ScopedFileFault>(FileFault::ReadOnly));
         },
         true},
        {"disk full",
         [](const fs::path&) {
             return std::static_pointer_cast<void>(
                 std::make_shared<engine::ScopedFileFault>(FileFault::DiskFull));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = engine::testing::scratchDirectory("faults-start");
        {
            Settings s(dir);
            s.setInt("gold", 777);
            s.setInt("cash", 5);
        }
        auto fault = c.inject(dir);
        const int errorsBefore = engine::log().errorCount();
        Settings s(dir);
        if (c.readableAtStart) {
            EXPECT_EQ(s.getInt("gold"), 777);
        }
        EXPECT_LE(engine::log().errorCount() - errorsBefore, 1);
        s.setInt("cash", 40);
        s.setInt("level1", 1);
        EXPECT_FALSE(s.flush());
        EXPECT_TRUE(s.savingRefused());
        if (!c.readableAtStart) {
            EXPECT_GT(s.lockRefusals(), 0) << "the lock was met and not waited for";
        }
        if (c.readableAtStart) {
            EXPECT_EQ(storedValue(dir, "cash"), "5");
        }

        fault.reset();
        EXPECT_TRUE(s.flush(true));
        EXPECT_FALSE(s.savingRefused());
        EXPECT_EQ(s.getInt("gold"), 777) << "the stored value is read once it can be";
        EXPECT_EQ(s.getInt("cash"), 40) << "the session's change outranks the file";
        EXPECT_EQ(storedValue(dir, "cash"), "40");
        EXPECT_EQ(storedValue(dir, "level1"), "1");
        EXPECT_EQ(storedValue(dir, "gold"), "777");
        fs::remove_all(dir);
    }
}

// A file we cannot read as our profile is kept aside byte for byte, the player starts a
// fresh profile, and another program's database is not switched to WAL before it is moved.
TEST(SettingsFaults, ADamagedOrForeignDatabaseIsKeptAsideAndAFreshProfileStarts) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path& f) {
             std::ofstream(f, std::ios::binary) << std::string(5000, 'x') << "this is not sqlite";
         }},
        {"zero length", [](const fs::path& f) { std::ofstream(f, std::ios::binary).flush(); }},
        {"zero length beside a damaged log",
         [](const fs::path& f) {
             std::ofstream(f, std::ios::binary).flush();
             std::ofstream(f.string() + "-wal", std::ios::binary) << std::string(4000, 'w');
         }},
        {"another program's tables",
         [](const fs::path& f) { makeDatabase(f, "CREATE TABLE photos(id INTEGER, path TEXT);"); }},
        {"another program's mark",
         [](const fs::path& f) {
             makeDatabase(f,
                          "PRAGMA application_id=1234; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, "
                          "kind INTEGER NOT NULL, value);");
         }},
        {"truncated",
         [](const fs::path& f) {
             makeDatabase(
                 f,
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                 "INSERT INTO settings SELECT 'key' || i, 0, i FROM n;");
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = engine::testing::scratchDirectory("faults-aside");
        const fs::path file = Settings::fileIn(dir);
        c.make(file);
        const std::string original = engine::testing::fileBytes(file);
        const fs::path log = file.string() + "-wal";
        const std::string originalLog = fs::exists(log) ? engine::testing::fileBytes(log) : "";
        const int errorsBefore = engine::log().errorCount();
        {
            Settings s(dir);
            ASSERT_TRUE(s.movedAside());
            if (!originalLog.empty()) {
                EXPECT_EQ(engine::testing::fileBytes(s.movedAside()->string() + "-wal"), originalLog)
                    << "the log is kept beside its file";
            }
            EXPECT_TRUE(s.openError().empty());
            EXPECT_TRUE(s.persistent());
            EXPECT_EQ(engine::testing::fileBytes(*s.movedAside()), original)
                << "the old file is kept as it was";
            EXPECT_NE(s.movedAside()->filename().string().find("settings.db.damaged-"), std::string::npos);
            if (original.size() > 100) {
                EXPECT_NE(original[18], 2) << "the old file was switched to WAL";
            }
            s.setInt("gold", 7);
            EXPECT_TRUE(s.flush(true));
        }
        EXPECT_EQ(engine::log().errorCount(), errorsBefore) << "recovered, so no error";
        Settings again(dir);
        EXPECT_FALSE(again.movedAside()) << "the fresh profile is ours";
        EXPECT_EQ(again.getInt("gold"), 7);
        EXPECT_EQ(pragmaInt(file, "PRAGMA application_id"), Settings::applicationId);
        fs::remove_all(dir);
    }
}

TEST(SettingsFaults, AProfileFromBeforeTheMarkIsOursAndKeepsItsValues) {
    auto dir = engine::testing::scratchDirectory("faults-legacy");
    makeDatabase(Settings::fileIn(dir),
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                 "INSERT INTO settings VALUES('gold', 0, 1234);");
    {
        Settings s(dir);
        EXPECT_FALSE(s.movedAside());
        EXPECT_EQ(s.getInt("gold"), 1234);
    }
    EXPECT_EQ(pragmaInt(Settings::fileIn(dir), "PRAGMA application_id"), Settings::applicationId);
    fs::remove_all(dir);
}

// A read that comes back short at opening: either the profile still reads whole, or it
// looks damaged and the real file is kept aside untouched and still opens as the old
// profile. Nothing is lost either way, and the game starts.
TEST(SettingsFaults, ATruncatedReadAtOpeningLosesNothing) {
    auto dir = engine::testing::scratchDirectory("faults-shortread");
    {
        Settings s(dir);
        s.setInt("gold", 900);
    }
    const std::string original = engine::testing::fileBytes(Settings::fileIn(dir));
    std::optional<fs::path> aside;
    {
        engine::ScopedFileFault shortReads(FileFault::TruncatedRead, "settings.db");
        Settings s(dir);
        aside = s.movedAside();
        if (!aside) {
            EXPECT_EQ(s.getInt("gold"), 900);
        }
        EXPECT_TRUE(s.openError().empty() || !s.persistent());
    }
    if (aside) {
        EXPECT_EQ(engine::testing::fileBytes(*aside), original);
        auto copy = engine::testing::scratchDirectory("faults-shortread-copy");
        fs::copy_file(*aside, Settings::fileIn(copy));
        Settings old(copy);
        EXPECT_EQ(old.getInt("gold"), 900);
        fs::remove_all(copy);
    }
    fs::remove_all(dir);
}
