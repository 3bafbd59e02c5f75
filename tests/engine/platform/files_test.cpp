// What the game asks of the operating system: browser launches and files.
#include "engine/platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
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
