/*
 * Tests the local analytics log against real files in the temporary directory. One test reads back
 * the exact JSON lines written for two events; the other puts something other than a regular file
 * at the log's path and checks that logging an event returns and leaves it untouched. Each run
 * clears its directory before and after use.
 */
#include "services/analytics/analytics.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

TEST(LocalAnalytics, AppendsOneJsonLinePerEventWithEscapedNames) {
    auto dir = std::filesystem::temp_directory_path() /
               ("analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Events are appended, so lines left by an earlier run would be read first and fail the
    // comparison.
    std::filesystem::remove_all(dir);
    services::analytics::LocalAnalytics a(dir);
    a.logEvent("GameWinv9", {{"Level", 3}, {"Death", 2}});
    a.logEvent("we\"ird\n", {});
    std::ifstream in(a.file());
    std::string l1, l2, l3;
    std::getline(in, l1);
    std::getline(in, l2);
    EXPECT_EQ(l1, R"({"event":"GameWinv9","parameters":{"Level":3,"Death":2}})");
    EXPECT_EQ(l2, R"({"event":"we\"ird\u000a","parameters":{}})");
    EXPECT_FALSE(std::getline(in, l3));
    std::filesystem::remove_all(dir);
}

// Only a regular file is appended to. Before opening for writing nothing may wait for a
// reader, so a FIFO without one must not hang the level start, and one with a reader must
// not be fed; a planted link must not redirect the events into the file it names.
TEST(LocalAnalytics, LeavesAnythingButARegularFileAloneWithoutWaiting) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& at, const fs::path& dir)> plant;
    };
    const Case cases[] = {
        {"FIFO, no reader",
         [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"FIFO with a reader",
         [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"symbolic link",
         [](const fs::path& at, const fs::path& dir) {
             std::ofstream(dir / "victim.txt") << "keep";
             fs::create_symlink(dir / "victim.txt", at);
         }},
        {"directory", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = fs::temp_directory_path() / ("analytics-special-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Created before planting, because the logger itself supplies the path at which the
        // obstacle is placed.
        services::analytics::LocalAnalytics a(dir);
        c.plant(a.file(), dir);
        int reader = -1;
        // Without O_NONBLOCK, opening the read end would itself wait for a writer.
        if (std::string(c.name) == "FIFO with a reader")
            reader = ::open(a.file().c_str(), O_RDONLY | O_NONBLOCK);

        // A plain blocking open for writing would hang here in the case of the FIFO without a
        // reader.
        a.logEvent("LevelStart", {{"Level", 1}});

        if (reader >= 0) {
            char buffer[64];
            // Zero means that no writer has the FIFO open, and -1 that nothing can be read; both
            // show that no bytes arrived.
            EXPECT_LE(::read(reader, buffer, sizeof buffer), 0) << "the event went into the FIFO";
            ::close(reader);
        }
        if (fs::exists(dir / "victim.txt")) {
            std::ifstream in(dir / "victim.txt");
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(content, "keep") << "the link was followed";
        }
        // symlink_status looks at the link itself; status would follow it to victim.txt, which is
        // a regular file, and fail the check.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(a.file())));
        fs::remove_all(dir);
    }
}
