// What the game asks of the operating system: browser launches and files.
#include "engine/platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/platform/file_faults.h"
#include "engine/platform/platform.h"
#include "engine/testing/scratch_files.h"

namespace fs = std::filesystem;

namespace {
int entriesIn(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}
}  // namespace

// Every link click started a launcher whose exit nobody collected: a zombie per click
// until the game ended.
TEST(Platform, BrowserLaunchersAreReapedOnceTheyEnd) {
    engine::Platform platform("test", fs::temp_directory_path());
    platform.setBrowserProgram("true");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(platform.openUrl("https://example.com/" + std::to_string(i)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (platform.reapFinishedChildren() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(platform.reapFinishedChildren(), 0);
    // No child of ours is left to collect: no zombie.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(Files, OnlyRegularFilesOfBoundedSizeAreRead) {
    auto dir = engine::testing::scratchDirectory("platform-read");
    std::ofstream(dir / "small") << "<Weapons/>";
    std::ofstream(dir / "large") << std::string(2000, 'x');
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_directory(dir / "folder");
    EXPECT_EQ(engine::readRegularFile(dir / "small", 1000), "<Weapons/>");
    const std::pair<const char*, const char*> refused[] = {
        {"large", "larger than 1000 bytes"}, {"fifo", "not a regular file"}, {"zero", "not a regular file"},
        {"folder", "not a regular file"},    {"missing", "cannot open"},
    };
    for (const auto& [name, message] : refused) {
        try {
            engine::readRegularFile(dir / name, 1000);
            ADD_FAILURE() << name << " was read";
        } catch (const engine::FileError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    fs::remove_all(dir);
}

// Whatever step of the replacement fails, the old file is there as it was and no
// temporary file is left behind.
TEST(Files, AFailedReplacementKeepsTheOldFileAndLeavesNothing) {
    auto dir = engine::testing::scratchDirectory("platform-write");
    const fs::path file = dir / "Weapons.xml";
    engine::writeFileAtomically(file, "old");
    for (auto fault : {engine::FileFault::DiskFull, engine::FileFault::ReadOnly,
                       engine::FileFault::RenameFails, engine::FileFault::FsyncFails}) {
        engine::ScopedFileFault injected(fault, "Weapons.xml");
        EXPECT_THROW(engine::writeFileAtomically(file, "new content"), engine::FileError);
        EXPECT_EQ(engine::testing::fileBytes(file), "old");
        EXPECT_EQ(entriesIn(dir), 1);
    }
    engine::writeFileAtomically(file, "new content");
    EXPECT_EQ(engine::testing::fileBytes(file), "new content");
    {
        engine::ScopedFileFault shortRead(engine::FileFault::TruncatedRead, "Weapons.xml");
        EXPECT_EQ(engine::readRegularFile(file, 100), "new c");
    }
    fs::remove_all(dir);
}

TEST(Files, LeftoverTemporariesOfAKilledWriterAreRemoved) {
    auto dir = engine::testing::scratchDirectory("platform-leftover");
    const fs::path file = dir / "Weapons.xml";
    std::ofstream(file) << "kept";
    std::ofstream(dir / ".Weapons.xml.a1B2c3") << "half";
    std::ofstream(dir / ".Weapons.xml.Zz9Yy8") << "half";
    std::ofstream(dir / ".Weapons.xml.notours") << "someone else's";
    std::ofstream(dir / "settings.db") << "other";
    EXPECT_EQ(engine::removeLeftoverTemporaries(file), 2);
    EXPECT_EQ(entriesIn(dir), 3);
    EXPECT_EQ(engine::testing::fileBytes(file), "kept");
    fs::remove_all(dir);
}

// Replacing an entry that is not a plain file would turn a FIFO, a device or a link (and so
// whatever it points at) into a plain file: only regular files and missing names are written.
TEST(Files, OnlyRegularFilesOrMissingNamesAreReplaced) {
    auto dir = engine::testing::scratchDirectory("platform-targets");
    const fs::path elsewhere = fs::temp_directory_path() / ("ridgeline-link-aim-" + std::to_string(getpid()));
    fs::remove(elsewhere);
    std::ofstream(dir / "victim") << "victim";
    struct Target {
        const char* name;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here (not root)
        const char* refusal;                        // nullptr: written
    } targets[] = {
        {"regular file", [](const fs::path& f) { return bool(std::ofstream(f) << "old"); }, nullptr},
        {"missing", [](const fs::path&) { return true; }, nullptr},
        {"symlink to a file",
         [&](const fs::path& f) {
             fs::create_symlink(dir / "victim", f);
             return true;
         },
         "symbolic link"},
        {"symlink into /tmp",
         [&](const fs::path& f) {
             fs::create_symlink(elsewhere, f);
             return true;
         },
         "symbolic link"},
        {"FIFO", [](const fs::path& f) { return ::mkfifo(f.c_str(), 0644) == 0; }, "a FIFO"},
        {"directory", [](const fs::path& f) { return fs::create_directory(f); }, "a directory"},
        {"device", [](const fs::path& f) { return ::mknod(f.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; },
         "a device"},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        const fs::path file = dir / "out.wav";
        fs::remove_all(file);
        if (!t.make(file)) {
            std::printf("%s: cannot be made without privileges; not tested\n", t.name);
            continue;
        }
        const auto before = fs::symlink_status(file).type();
        try {
            engine::writeFileAtomically(file, "new");
            EXPECT_EQ(t.refusal, nullptr) << "written";
            EXPECT_EQ(engine::testing::fileBytes(file), "new");
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        } catch (const engine::FileError& e) {
            ASSERT_NE(t.refusal, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(t.refusal), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_EQ(fs::symlink_status(file).type(), before);
        }
        EXPECT_EQ(engine::testing::fileBytes(dir / "victim"), "victim");
        EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere)));
        EXPECT_EQ(entriesIn(dir), fs::exists(fs::symlink_status(file)) ? 2 : 1)
            << "a temporary file was left";
    }
    fs::remove_all(dir);
}

// A link planted under a name the writer might use (the old fixed "F.tmp", or the hidden
// temporary names) is never followed, and the mode is the one asked for whatever the umask.
TEST(Files, PlantedTemporaryLinksAreNeverFollowed) {
    auto dir = engine::testing::scratchDirectory("platform-planted");
    std::ofstream(dir / "victim") << "victim";
    const fs::path file = dir / "shot.png";
    fs::create_symlink(dir / "victim", dir / "shot.png.tmp");
    for (const char* suffix : {"AAAAAA", "aaaaaa", "000000"})
        fs::create_symlink(dir / "victim", dir / (".shot.png." + std::string(suffix)));
    const mode_t oldMask = ::umask(077);
    engine::writeFileAtomically(file, "picture");
    ::umask(oldMask);
    EXPECT_EQ(engine::testing::fileBytes(file), "picture");
    EXPECT_EQ(engine::testing::fileBytes(dir / "victim"), "victim");
    EXPECT_TRUE(fs::is_symlink(dir / "shot.png.tmp"));
    EXPECT_EQ(
        fs::status(file).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    engine::writeFileAtomically(dir / "secret", "x", engine::FileMode::Private);
    EXPECT_EQ(fs::status(dir / "secret").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    fs::remove_all(dir);
}

// A stream written in pieces, its header patched at the end, appears only when committed;
// dropped before that, nothing of it is left.
TEST(Files, AStreamAppearsOnlyWhenCommitted) {
    auto dir = engine::testing::scratchDirectory("platform-stream");
    const fs::path file = dir / "capture.wav";
    {
        engine::AtomicFileWriter out(file);
        out.write("HEAD");
        out.write("body");
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_EQ(entriesIn(dir), 0);
    engine::AtomicFileWriter out(file);
    out.write("....body");
    out.writeAt(0, "HEAD");
    EXPECT_EQ(out.size(), 8u);
    out.commit();
    EXPECT_EQ(engine::testing::fileBytes(file), "HEADbody");
    EXPECT_THROW(out.write("more"), engine::FileError);
    EXPECT_EQ(entriesIn(dir), 1);
    fs::remove_all(dir);
}
