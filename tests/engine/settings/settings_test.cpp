#include "engine/settings/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/testing/scratch_files.h"

using engine::Settings;

namespace {}  // namespace

TEST(Settings, DefaultsKindsAndDelete) {
    Settings s;
    EXPECT_EQ(s.getInt("never"), 0);
    EXPECT_EQ(s.getFloat("never"), 0.0f);
    EXPECT_EQ(s.getString("never"), "");
    s.setInt("gold", 200);
    EXPECT_EQ(s.getFloat("gold"), 0.0f) << "another kind reads the default";
    EXPECT_EQ(s.getString("gold"), "");
    EXPECT_EQ(s.getInt("Gold"), 0) << "keys are case-sensitive";
    s.setFloat("gold", 1.5f);  // rewriting as another kind replaces the value
    EXPECT_EQ(s.getInt("gold"), 0);
    EXPECT_TRUE(s.hasKey("gold"));
    s.deleteKey("gold");
    EXPECT_FALSE(s.hasKey("gold"));
}

TEST(Settings, PersistsExactValuesAndDeletes) {
    auto dir = engine::testing::scratchDirectory("settings-persist");
    {
        Settings s(dir);
        s.setInt("min", INT32_MIN);
        s.setFloat("sens", 0.4f);
        s.setString("persistent", "/data/é \"quoted\"");
        s.setInt("doomed", 1);
        s.flush();
        s.deleteKey("doomed");
    }  // closing flushes the rest
    Settings again(dir);
    EXPECT_EQ(again.getInt("min"), INT32_MIN);
    EXPECT_EQ(again.getFloat("sens"), 0.4f);
    EXPECT_EQ(again.getString("persistent"), "/data/é \"quoted\"");
    EXPECT_FALSE(again.hasKey("doomed"));
    std::filesystem::remove_all(dir);
}

// A writer child process ends a frame every iteration: it writes the frame number to a
// few keys and flushes. The parent kills it with SIGKILL at random moments; afterwards
// the database must pass an integrity check and hold at least the last frame the child
// reported as ended.
TEST(Settings, SurvivesKillsAtRandomMoments) {
    auto dir = engine::testing::scratchDirectory("settings-kill");
    std::mt19937 rng(12345);
    int lastSeen = -1;
    for (int round = 0; round < 12; ++round) {
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipefd[0]);
            try {
                Settings s(dir);
                int frame = s.getInt("frame");
                for (;;) {
                    ++frame;
                    s.setInt("frame", frame);
                    s.setFloat("half", static_cast<float>(frame) * 0.5f);
                    s.setString("text", "frame " + std::to_string(frame));
                    s.setInt("key" + std::to_string(frame % 50), frame);
                    s.flush();
                    // Reported only after the frame ended.
                    if (write(pipefd[1], &frame, sizeof frame) != sizeof frame) _exit(3);
                }
            } catch (...) {
                _exit(2);
            }
        }
        close(pipefd[1]);
        std::uniform_int_distribution<int> delay(1000, 40000);
        usleep(static_cast<useconds_t>(delay(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        int frame = 0, reported = -1;
        while (read(pipefd[0], &frame, sizeof frame) == sizeof frame) reported = frame;
        close(pipefd[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Settings::fileIn(dir).c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
        sqlite3_finalize(st);
        sqlite3_close(db);

        Settings check(dir);
        int stored = check.getInt("frame");
        if (reported >= 0) {
            EXPECT_GE(stored, reported) << "a frame that had ended was lost";
            lastSeen = reported;
        }
        EXPECT_GE(stored, lastSeen);
        // The values of one frame are committed together (nothing at all if the writer was
        // killed before its first frame ended).
        if (stored > 0) {
            EXPECT_EQ(check.getFloat("half"), static_cast<float>(stored) * 0.5f);
            EXPECT_EQ(check.getString("text"), "frame " + std::to_string(stored));
        } else {
            EXPECT_FALSE(check.hasKey("text"));
        }
    }
    EXPECT_GT(lastSeen, 0) << "the writer never got going";
    std::filesystem::remove_all(dir);
}
