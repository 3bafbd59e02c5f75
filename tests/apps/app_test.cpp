// The command line and the profile tool.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "apps/ridgeline/options.h"
#include "apps/ridgeline/playtest_command.h"
#include "apps/ridgeline/profile_command.h"
#include "apps/ridgeline/script_setup.h"
#include "apps/ridgeline/session.h"
#include "engine/settings/settings.h"
#include "game/data/level_data.h"

TEST(Options, ParsesTheDocumentedOptionsAndRejectsBadOnes) {
    // parseOptions returns an error message, or nothing when the arguments are good, so
    // EXPECT_FALSE means they were accepted.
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
    // Each case pairs arguments with a part of the message they must give. Some values are legal
    // alone and refused together: 80000 seconds and a step of 0.001 are both in range, but 80000 /
    // 0.001 makes 80000000 frames, over the limit of 10000000. The last case gives frames and
    // still expects the limit in seconds, so a frame count has to be turned into time for the WAV
    // check.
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
        // Longer than a WAV's sizes can count: refused before the run, not after it.
        {{"--audio-capture", "a.wav", "--seconds", "50000"}, "holds at most 48695 seconds"},
        {{"--audio-capture", "a.wav", "--frames", "3000000"}, "holds at most 48695 seconds"},
    };
    for (const auto& [args, message] : bad) {
        // A fresh Options for each case, so that nothing set by an earlier one, such as a frame
        // count, can cause the next error.
        Options x;
        auto error = parseOptions(args, x);
        // ASSERT rather than EXPECT, because the next line reads the message out of the optional.
        ASSERT_TRUE(error) << message;
        EXPECT_NE(error->find(message), std::string::npos) << *error;
    }
}

TEST(ProfileCommand, SetsGetsListsAndDeletes) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's stored values.
    const std::string dir = ::testing::TempDir() + "profile-" + std::to_string(getpid());
    std::ostringstream out, err;
    // Runs one profile command on the test's own directory. Both streams are emptied first, so out
    // and err hold the text of the latest command alone, and --data-dir goes in front of the
    // command word.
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
    // 0.4 has no exact float; the nearest one is about 0.40000000596. Nine significant digits,
    // 0.400000006, are enough to read the same float back.
    EXPECT_EQ(out.str(), "0.400000006\n");
    EXPECT_EQ(run({"list"}), 0);
    // The list is expected in byte order of the keys and not in the order they were set: 'M' comes
    // before 'g'. Strings are quoted here, while `get` prints them bare.
    EXPECT_EQ(out.str(),
              "MouseSensitivity = float 0.400000006\ngold = int 200\npersistent = string \"/data/app\"\n");
    // 3000000000 is above 2147483647, the largest 32-bit int. Bad input such as this or an unknown
    // type gives status 2; a well-formed request for a key that is not there gives 1.
    EXPECT_EQ(run({"set", "gold", "int", "3000000000"}), 2) << "not a 32-bit int";
    EXPECT_EQ(run({"set", "gold", "money", "1"}), 2);
    EXPECT_EQ(run({"delete", "gold"}), 0);
    EXPECT_EQ(run({"get", "gold"}), 1) << "a key that is not stored";
    // A shell script that captures the output must not mistake an error text for the value, so
    // nothing goes to out.
    EXPECT_EQ(out.str(), "");
    // A second Settings object opened on the same directory shows that the commands stored their
    // changes there. The float must compare equal to 0.4f, with no tolerance.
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
    EXPECT_EQ(
        header,
        "level,run,outcome,kills,total,time,health_lost,shots,hit_rate,health_max,rounds_left,environment,"
        "night,loadout,skill");
    std::vector<std::string> rows;
    while (std::getline(csv, line)) rows.push_back(line);
    // Two levels with one run each make two rows. ASSERT stops here on any other count, since the
    // checks below index both.
    ASSERT_EQ(rows.size(), 2u);
    // rfind with position 0 can match at the very start alone, so this is a starts-with test. The
    // fields read level 1, run 1, won, 1 kill of 1; for level 2 the kill count is left open.
    EXPECT_EQ(rows[0].rfind("1,1,won,1,1,", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].rfind("2,1,won,", 0), 0u) << rows[1];
    // Level 1 gives the player 100 health; the row says where it was fought and by whom.
    const auto& first = *ridgeline::level_data::campaign().level(1);
    EXPECT_NE(rows[0].find(",100.0,"), std::string::npos) << rows[0];
    // The environment and night values come from the campaign data, so a change to level 1 there
    // does not break this test. They are matched together with the loadout and skill, in the
    // column order of the header.
    EXPECT_NE(rows[0].find("," + first.environment + "," + (first.night ? "1" : "0") + ",start,average"),
              std::string::npos)
        << rows[0];
    std::filesystem::remove_all(dir);
}

namespace {

namespace fs = std::filesystem;

// The built binary run as a user would, from a directory that is neither the source nor the
// build tree. Returns the exit status and what it printed.
std::pair<int, std::string> runBuiltPlaytest(const std::string& args) {
    // stderr is merged into stdout so that callers can look for error messages in the output. The
    // shell splits args as they stand, so a caller has to quote its own paths.
    const std::string command = "cd / && '" RIDGELINE_BINARY "' playtest " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string output;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose gives a wait status and not the exit code: on Linux exit 1 arrives as 256, which
    // WEXITSTATUS turns back into 1. Anything but a normal exit becomes -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Reads the first three words of the process's stat entry: its id, its name in brackets and its
// state letter. When the process is gone the file cannot be opened, the first read fails and the
// answer is true.
bool processGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    // A zombie has ended; only its parent (now init) has yet to collect it.
    return !(stat >> pidText >> name >> state) || state == "Z";
}

}  // namespace

// Found wherever the binary is run from: the chart lands beside the CSV.
TEST(PlaytestCommand, FindsItsChartScriptFromAnyDirectory) {
    const fs::path dir = ::testing::TempDir() + "playtest-chart-" + std::to_string(getpid());
    // The count of files at the end needs an empty start, so leftovers under the same name go
    // first.
    fs::remove_all(dir);
    auto [status, output] =
        runBuiltPlaytest("--levels 1-1 --runs 1 --seconds 1 --out '" + dir.string() + "'");
    EXPECT_EQ(status, 0) << output;
    std::ifstream png(dir / "playtest.png", std::ios::binary);
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the comparison from
    // index 1. If the file is missing the string keeps its zero bytes and the check fails.
    std::string signature(4, '\0');
    png.read(signature.data(), 4);
    EXPECT_EQ(signature.substr(1), "PNG") << output;
    // The two entries are the CSV and the chart; a third would be a temporary file that was not
    // removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "work files left";
    fs::remove_all(dir);
}

// Outputs that cannot be written end the playtest at once with a message and exit 1 (it
// once died of an uncaught filesystem_error, exit 134, or replaced what it found).
TEST(PlaytestCommand, OutputsThatCannotBeWrittenAreAClearError) {
    const fs::path root = ::testing::TempDir() + "playtest-out-" + std::to_string(getpid());
    fs::remove_all(root);
    fs::create_directories(root);
    // make() puts the obstacle in place and returns the path to pass as --out; says is a part of
    // the message expected. The obstacles are built one by one in the loop, so order matters: the
    // file "plain" made by the third case is the target of the link in the last.
    struct Case {
        const char* name;
        std::function<fs::path()> make;
        const char* says;
    } cases[] = {
        {"read-only directory",
         [&] {
             fs::create_directory(root / "locked");
             fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
             return root / "locked";
         },
         "cannot write in"},
        // Not even root may create files here: the case that once ended in exit 134.
        {"a directory no one may write", [] { return fs::path("/proc/1"); }, "cannot write in"},
        {"a file for the directory",
         [&] {
             std::ofstream(root / "plain") << "x";
             return root / "plain";
         },
         "cannot create"},
        {"a FIFO for the CSV",
         [&] {
             // Opening a FIFO for writing waits until there is a reader, and there is none here,
             // so a playtest that simply opened its CSV would hang.
             fs::create_directory(root / "fifo");
             ::mkfifo((root / "fifo" / "playtest.csv").c_str(), 0644);
             return root / "fifo";
         },
         "is a FIFO"},
        {"a link for the chart",
         [&] {
             fs::create_directory(root / "link");
             // The link sits at the chart's path while the CSV's path is free, so the playtest has
             // to check both outputs before it plays.
             fs::create_symlink(root / "plain", root / "link" / "playtest.png");
             return root / "link";
         },
         "symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = c.make();
        // Root is not bound by the permission bits, so the case would not fail as it should.
        // make() has already run by now, so "locked" exists for the clean-up below even when the
        // case is skipped.
        if (std::string(c.name) == "read-only directory" && ::geteuid() == 0) {
            std::printf("running as root: a read-only directory is still writable; not tested\n");
            continue;
        }
        auto [status, output] =
            runBuiltPlaytest("--levels 1-1 --runs 1 --seconds 1 --out '" + out.string() + "'");
        EXPECT_EQ(status, 1) << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        // This text in the output would mean that a run was played before the bad output path was
        // noticed.
        EXPECT_EQ(output.find("level 1 run 1"), std::string::npos) << "refused before playing: " << output;
    }
    // The last case pointed a link at this file; its single "x" must still be there, neither
    // replaced nor added to.
    std::string plain;
    std::getline(std::ifstream(root / "plain"), plain);
    EXPECT_EQ(plain, "x") << "the link's target was written through";
    fs::permissions(root / "locked", fs::perms::owner_all);
    fs::remove_all(root);
}

// SIGTERM to the playtest ends its workers too: none is left playing on.
TEST(PlaytestCommand, WorkersEndWithTheirParent) {
    const fs::path dir = ::testing::TempDir() + "playtest-term-" + std::to_string(getpid());
    fs::remove_all(dir);
    // fork and exec, and not the popen helper above, because the test needs the playtest's own
    // process id to signal it and to find its children.
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        const std::string out = dir.string();
        ::execl(RIDGELINE_BINARY, RIDGELINE_BINARY, "playtest", "--levels", "1-2", "--runs", "1", "--seconds",
                "300", "--jobs", "2", "--out", out.c_str(), static_cast<char*>(nullptr));
        // Reached when execl fails. _exit ends the child at once, without running the exit
        // handlers or flushing the buffers it copied from the test process.
        _exit(127);
    }
    std::vector<pid_t> workers;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The workers start some time after the exec, so the kernel's list of the playtest's children
    // is polled for up to 20 seconds. Each pass reads the whole list again, so the old ids are
    // cleared first or they would be counted twice.
    while (workers.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        workers.clear();
        std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                               "/children");
        for (pid_t pid; children >> pid;) workers.push_back(pid);
    }
    // With two levels, one run each and --jobs 2, both workers should be playing at once. Their
    // 300 seconds of play are meant to outlast the test, so that it is the signal that ends them.
    ASSERT_EQ(workers.size(), 2u);
    ::kill(parent, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(parent, &status, 0), parent);
    // The workers are the playtest's children and not the test's, so waitpid cannot wait for them.
    // Their /proc entries are polled instead, for at most 10 seconds.
    const auto stopBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allGone = [&] { return std::all_of(workers.begin(), workers.end(), processGone); };
    while (!allGone() && std::chrono::steady_clock::now() < stopBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(allGone()) << "a worker outlived the playtest";
    // On a failure the workers left are killed here, so they do not play on after the test.
    for (pid_t w : workers)
        if (!processGone(w)) ::kill(w, SIGKILL);
    fs::remove_all(dir);
}

// Opened as a stream, a directory gives no lines, so without a refusal the session would go ahead
// with no steps and could look like a pass. Status 2 reports it as bad input.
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
    // Each case holds the arguments, the `anywhere` flag and the expected answer. With the flag
    // off, --help still counts after an option and its value, but not after the words of a `set`
    // command, where it may be the very string to store.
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
        // The inner block closes the file at its end, so the text is written out before the set-up
        // reads it.
        std::ofstream f(script);
        f << "# args: --scene Menu --frames 5\n# profile: gold int 777\n# profile: name string Ann\nwait 1\n";
    }
    std::filesystem::path used;
    {
        // The scratch object owns the temporary directory and removes it when this block ends. The
        // path is copied to `used`, declared outside, so that its absence can be checked
        // afterwards.
        ScratchDataDirectory scratch;
        const std::vector<std::string> args = {"--headless", "--script", script, "--frames", "9"};
        Options o;
        ASSERT_FALSE(parseOptions(args, o));
        // Like parseOptions, this returns an error or nothing. It gets the arguments as well as
        // the parsed options; the header asks for 5 frames and the command line for 9, and 9 must
        // remain.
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
        // A scratch object is passed here too, but --data-dir names a directory, so the set-up
        // must leave that choice alone.
        ScratchDataDirectory scratch;
        const std::vector<std::string> args = {"--script", script, "--data-dir", dir};
        Options o;
        ASSERT_FALSE(parseOptions(args, o));
        ASSERT_FALSE(setUpScriptRun(args, o, scratch));
        EXPECT_EQ(o.dataDir.value_or(""), dir);
    }
    // Read after the scratch object is gone: the header's profile lines went into the named
    // directory, and the end of the run did not remove it.
    EXPECT_EQ(engine::Settings(dir).getInt("gold"), 777);
    std::filesystem::remove_all(dir);

    // Errors in the header must stop the run. A bad profile value is reported with its line in the
    // script, here 1, and an unknown option with the same words as on the command line.
    const std::pair<const char*, const char*> bad[] = {
        {"# profile: gold int lots\n", ":1: 'lots' is not a valid int"},
        {"# args: --fly\n", ": unknown option '--fly'"},
        {"# args: --script other.script\n", "cannot name another script"},
    };
    for (const auto& [text, message] : bad) {
        {
            // Opening the stream this way empties the file, so each case sees its own header line
            // and nothing of the one before.
            std::ofstream f(script);
            f << text;
        }
        ScratchDataDirectory scratch;
        const std::vector<std::string> args = {"--script", script};
        Options o;
        // The command line itself is good, so the error that follows can come from nowhere but the
        // header.
        ASSERT_FALSE(parseOptions(args, o));
        auto error = setUpScriptRun(args, o, scratch);
        ASSERT_TRUE(error) << text;
        EXPECT_NE(error->find(message), std::string::npos) << *error;
    }
    std::filesystem::remove(script);
}
