// The command line and the profile tool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/ridgeline/options.h"
#include "apps/ridgeline/playtest_command.h"
#include "apps/ridgeline/profile_command.h"
#include "apps/ridgeline/script_setup.h"
#include "apps/ridgeline/session.h"
#include "engine/settings/settings.h"

TEST(Options, ParsesTheDocumentedOptionsAndRejectsBadOnes) {
    Options o;
    EXPECT_FALSE(parseOptions(
        {"--headless", "--data-dir", "/tmp/x", "--frames", "10", "--fixed-dt", "0.02", "--script", "s.script",
         "--scene", "Battle", "--locale", "de_DE", "--touch", "--audio-capture", "a.wav"},
        o));
    EXPECT_EQ(*o.locale, "de_DE");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 10);
    EXPECT_DOUBLE_EQ(*o.fixedDt, 0.02);
    EXPECT_EQ(*o.scene, "Battle");
    EXPECT_TRUE(o.touch);
    EXPECT_EQ(*o.audioCapture, "a.wav");
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--frames", "ten"}, "--frames needs a number"},
        {{"--seconds", "1", "--frames", "2"}, "not both"},
        {{"--fixed-dt", "5"}, "between 0.001 and 1"},
        {{"--data-dir"}, "needs a value"},
        {{"--locale"}, "--locale needs a value"},
        {{"--fly"}, "unknown option '--fly'"},
        // Values that would run nothing yet pass, or never end.
        {{"--frames", "1e19"}, "from 0 to 10000000"},
        {{"--seconds", "1e20"}, "between 0 and 86400"},
        {{"--fixed-dt", "1e-7"}, "between 0.001 and 1"},
        {{"--seconds", "80000", "--fixed-dt", "0.001"}, "more than 10000000 frames"},
        {{"--ad-delay", "1e300"}, "at most 3600"},
    };
    for (const auto& [args, message] : bad) {
        Options x;
        auto error = parseOptions(args, x);
        ASSERT_TRUE(error) << message;
        EXPECT_NE(error->find(message), std::string::npos) << *error;
    }
}

TEST(ProfileCommand, SetsGetsListsAndDeletes) {
    const std::string dir = ::testing::TempDir() + "profile-" + std::to_string(getpid());
    std::ostringstream out, err;
    auto run = [&](std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), {"--data-dir", dir});
        return runProfileCommand(args, out, err);
    };
    EXPECT_EQ(run({"set", "gold", "int", "200"}), 0);
    EXPECT_EQ(run({"set", "MouseSensitivity", "float", "0.4"}), 0);
    EXPECT_EQ(run({"set", "persistent", "string", "/data/app"}), 0);
    // `get` is for shell scripts: the value alone.
    EXPECT_EQ(run({"get", "gold"}), 0);
    EXPECT_EQ(out.str(), "200\n");
    EXPECT_EQ(run({"get", "persistent"}), 0);
    EXPECT_EQ(out.str(), "/data/app\n");
    EXPECT_EQ(run({"get", "MouseSensitivity"}), 0);
    EXPECT_EQ(out.str(), "0.400000006\n");
    EXPECT_EQ(run({"list"}), 0);
    EXPECT_EQ(out.str(),
              "MouseSensitivity = float 0.400000006\ngold = int 200\npersistent = string \"/data/app\"\n");
    EXPECT_EQ(run({"set", "gold", "int", "3000000000"}), 2) << "not a 32-bit int";
    EXPECT_EQ(run({"set", "gold", "money", "1"}), 2);
    EXPECT_EQ(run({"delete", "gold"}), 0);
    EXPECT_EQ(run({"get", "gold"}), 1) << "a key that is not stored";
    EXPECT_EQ(out.str(), "");
    engine::Settings check(dir);
    EXPECT_EQ(check.getFloat("MouseSensitivity"), 0.4f);
    EXPECT_FALSE(check.hasKey("gold"));
}

// The playtest plays a level as a player would, cut scene included: level 1 opens on a
// fly-over that waits for START, level 2 is a plain soldier fight.
TEST(PlaytestCommand, WinsTheFirstLevelsAndWritesOneRowPerRun) {
    const std::string dir = ::testing::TempDir() + "playtest-" + std::to_string(getpid());
    std::ostringstream out, err;
    const int status = ridgeline::runPlaytestCommand(
        {"--levels", "1-2", "--runs", "1", "--seconds", "90", "--out", dir}, "ridgeline", out, err);
    EXPECT_EQ(status, 0) << err.str();
    std::ifstream csv(dir + "/playtest.csv");
    std::string header, line;
    std::getline(csv, header);
    EXPECT_EQ(header, "level,run,outcome,kills,total,time,health_lost,shots,hit_rate");
    std::vector<std::string> rows;
    while (std::getline(csv, line)) rows.push_back(line);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rfind("1,1,won,1,1,", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].rfind("2,1,won,", 0), 0u) << rows[1];
    std::filesystem::remove_all(dir);
}

TEST(Session, AScriptThatIsNotAFileIsRefused) {
    const std::string dir = ::testing::TempDir() + "session-" + std::to_string(getpid());
    Options o;
    o.headless = true;
    o.dataDir = dir;
    o.script = ::testing::TempDir();  // a directory reads as an empty script
    EXPECT_EQ(runSession(o), 2);
}

TEST(Options, EachCommandAnswersHelp) {
    const std::string usage = usageText();
    for (const char* command : {"ridgeline profile", "ridgeline playtest", "--version", "--script"})
        EXPECT_NE(usage.find(command), std::string::npos) << command;
    const std::tuple<std::vector<std::string>, bool, bool> cases[] = {
        {{"--help"}, false, true},
        {{"-h"}, false, true},
        {{"--data-dir", "/tmp/p", "--help"}, false, true},
        {{"set", "name", "string", "--help"}, false, false},  // a value, not a request
        {{"--levels", "1-2", "--help"}, true, true},
        {{"--levels", "1-2"}, true, false},
        {{}, false, false},
    };
    for (const auto& [args, anywhere, help] : cases)
        EXPECT_EQ(asksForHelp(args, anywhere), help) << args.size();
}

TEST(ScriptSetup, TheHeaderSetsTheRunUpOnAFreshDataDirectory) {
    const std::string script = ::testing::TempDir() + "header-" + std::to_string(getpid()) + ".script";
    {
        std::ofstream f(script);
        f << "# args: --scene Menu --frames 5\n# profile: gold int 777\n# profile: name string Ann\nwait 1\n";
    }
    std::filesystem::path used;
    {
        ScratchDataDirectory scratch;
        const std::vector<std::string> args = {"--headless", "--script", script, "--frames", "9"};
        Options o;
        ASSERT_FALSE(parseOptions(args, o));
        ASSERT_FALSE(setUpScriptRun(args, o, scratch));
        EXPECT_EQ(o.scene.value_or(""), "Menu");
        EXPECT_EQ(o.frames.value_or(0), 9);  // the command line wins over the header
        EXPECT_TRUE(o.headless);
        ASSERT_TRUE(o.dataDir);
        used = *o.dataDir;
        engine::Settings stored(used);
        EXPECT_EQ(stored.getInt("gold"), 777);
        EXPECT_EQ(stored.getString("name"), "Ann");
    }
    EXPECT_FALSE(std::filesystem::exists(used)) << "the scratch directory outlived its run";

    // A named data directory is used, and kept.
    const std::string dir = ::testing::TempDir() + "header-dir-" + std::to_string(getpid());
    {
        ScratchDataDirectory scratch;
        const std::vector<std::string> args = {"--script", script, "--data-dir", dir};
        Options o;
        ASSERT_FALSE(parseOptions(args, o));
        ASSERT_FALSE(setUpScriptRun(args, o, scratch));
        EXPECT_EQ(o.dataDir.value_or(""), dir);
    }
    EXPECT_EQ(engine::Settings(dir).getInt("gold"), 777);
    std::filesystem::remove_all(dir);

    const std::pair<const char*, const char*> bad[] = {
        {"# profile: gold int lots\n", ":1: 'lots' is not a valid int"},
        {"# args: --fly\n", ": unknown option '--fly'"},
        {"# args: --script other.script\n", "cannot name another script"},
    };
    for (const auto& [text, message] : bad) {
        {
            std::ofstream f(script);
            f << text;
        }
        ScratchDataDirectory scratch;
        const std::vector<std::string> args = {"--script", script};
        Options o;
        ASSERT_FALSE(parseOptions(args, o));
        auto error = setUpScriptRun(args, o, scratch);
        ASSERT_TRUE(error) << text;
        EXPECT_NE(error->find(message), std::string::npos) << *error;
    }
    std::filesystem::remove(script);
}
