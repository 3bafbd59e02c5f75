// A battle is deterministic from its inputs and its seed: recorded with autoplay, played
// back without it, it must end exactly as it did.
#include "engine/automation/replay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "apps/ridgeline/playtest_command.h"
#include "build_config.h"

namespace fs = std::filesystem;
using namespace engine::automation;

namespace {

struct ReplayTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "replay_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

// Level 12: soldiers that move and shoot, and a player who fights back, for 20 seconds.
constexpr int level = 12;
constexpr double seconds = 20.0;

bool worksControl(const Replay& r, const std::string& handler) {
    for (const auto& f : r.frames)
        for (const auto& a : f.actions)
            if (a.handler == handler) return true;
    return false;
}

// Level 1 opens on a cut scene that the playtest's hand leaves by pressing START: code
// working a control, which the input does not show. A window's frames each take their own
// time. Either way the replay, through the file, ends exactly as the run did.
TEST_F(ReplayTest, ReplayedBattleEndsBitForBitAsRecorded) {
    struct Case {
        const char* name;
        int level;
        double seconds;
        std::vector<double> frameTimes;
    };
    const std::vector<Case> cases = {
        {"cut scene", 1, 30.0, {}},
        {"uneven frames", level, seconds, {1.0 / 30, 1.0 / 61, 0.0419, 1.0 / 24, 0.0087, 1.0 / 45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path work = dir / std::to_string(c.level);
        Replay recorded;
        const auto played =
            ridgeline::playBattle(c.level, true, 4242u, c.seconds, work / "record", &recorded, c.frameTimes);
        ASSERT_GT(recorded.frames.size(), 150u) << played.outcome;
        ASSERT_GT(played.kills, 0) << "the battle never began: " << played.state;
        if (c.level == 1) {
            EXPECT_TRUE(worksControl(recorded, "GeneralScript.OnStartClick"));
        }
        saveReplay(work / "battle.replay", recorded);
        const auto replayed = ridgeline::replayBattle(loadReplay(work / "battle.replay"), work / "replay");
        EXPECT_EQ(replayed.divergence, "");
        EXPECT_EQ(replayed.state, played.state);
        EXPECT_EQ(replayed.kills, played.kills);
        EXPECT_EQ(replayed.time, played.time);
    }
}

// A replay that leaves the run says where, whatever made it leave: a frame of the hand
// turned a little, the cut scene's START never pressed, or a frame that took longer.
TEST_F(ReplayTest, AReplayThatLeavesTheRunSaysWhere) {
    Replay recorded;
    const auto played = ridgeline::playBattle(1, true, 4242u, 30.0, dir / "record", &recorded);
    const auto started = std::find_if(recorded.frames.begin(), recorded.frames.end(),
                                      [](const ReplayFrame& f) { return !f.actions.empty(); });
    ASSERT_NE(started, recorded.frames.end());
    // While the fight is on, a little after START.
    const auto during = static_cast<std::size_t>(started - recorded.frames.begin()) + 15;
    ASSERT_LT(during, recorded.frames.size());
    struct Case {
        const char* name;
        std::function<void(Replay&)> change;
    };
    const std::vector<Case> cases = {
        {"hand",
         [&](Replay& r) {
             r.frames.at(during).input.deltas.push_back({"Mouse X", 40.0f});
             r.frames.at(during).input.axes.push_back({"Vertical", "tester", -1.0f});
         }},
        {"START",
         [](Replay& r) {
             for (auto& f : r.frames) f.actions.clear();
         }},
        {"frame time", [&](Replay& r) { r.frames.at(during).frameTime *= 1.5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Replay changed = recorded;
        c.change(changed);
        const auto replayed = ridgeline::replayBattle(changed, dir / c.name);
        EXPECT_NE(replayed.divergence.find("left the recorded run at frame"), std::string::npos)
            << replayed.divergence;
        // Never pressed, START leaves the player watching the cut scene.
        if (std::string_view(c.name) == "START") {
            EXPECT_EQ(replayed.kills, 0) << played.kills;
        }
    }
}

// Every chance in the battle comes from the one recorded seed: another seed is another
// fight, and each replays exactly from its own.
TEST_F(ReplayTest, AnotherSeedFightsAnotherBattleThatAlsoReplaysExactly) {
    struct Run {
        unsigned seed;
        Replay recorded;
        ridgeline::BattleEnd played;
    };
    std::vector<Run> runs = {{4242u, {}, {}}, {977u, {}, {}}};
    for (auto& run : runs) {
        const fs::path work = dir / std::to_string(run.seed);
        run.played = ridgeline::playBattle(level, true, run.seed, seconds, work / "record", &run.recorded);
        EXPECT_EQ(run.recorded.seed, run.seed);
        EXPECT_EQ(ridgeline::replayBattle(run.recorded, work / "replay").state, run.played.state) << run.seed;
    }
    EXPECT_NE(runs[0].played.state, runs[1].played.state);
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs the game with `args`, its output in `log`; the exit status.
int runGame(const std::string& prefix, const std::string& args, const fs::path& log) {
    const std::string command =
        "cd / && " + prefix + "'" + RIDGELINE_BINARY + "' " + args + " >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#ifdef RIDGELINE_XVFB_RUN
// Recorded in a real window, on whatever frame times the machine gave it, a run plays back
// headless to the same state, checked as it goes; a replay that leaves it fails, saying so.
TEST_F(ReplayTest, ARunRecordedInAWindowPlaysBackHeadlessAlike) {
    const fs::path file = dir / "window.replay";
    // A server number of its own, away from the one other tests ask for first.
    const std::string server = std::to_string(400 + ::getpid() % 500);
    // A level whose soldiers come for the player at once.
    const std::string data = "--data-dir '" + (dir / "data").string() + "'";
    ASSERT_EQ(runGame("", "profile " + data + " set LevelCount int 3", dir / "profile.log"), 0);
    // Interrupted as a player closing the window would be: the run ends and is kept.
    runGame(std::string("LIBGL_ALWAYS_SOFTWARE=1 " RIDGELINE_XVFB_RUN " -a -n ") + server +
                " -s '-screen 0 1280x720x24' " RIDGELINE_TIMEOUT " -s INT 10 ",
            "--scene Battle " + data + " --record '" + file.string() + "'", dir / "window.log");
    ASSERT_TRUE(fs::exists(file)) << readText(dir / "window.log");
    Replay recorded = loadReplay(file);
    ASSERT_GT(recorded.frames.size(), 30u);
    const bool uneven =
        std::any_of(recorded.frames.begin(), recorded.frames.end(),
                    [&](const ReplayFrame& f) { return f.frameTime != recorded.frames[1].frameTime; });
    EXPECT_TRUE(uneven) << "a window on real time took " << recorded.frames.size() << " equal frames";

    EXPECT_EQ(runGame("", "--headless --replay '" + file.string() + "'", dir / "replay.log"), 0)
        << readText(dir / "replay.log");
    EXPECT_NE(readText(dir / "replay.log").find("frames played as recorded"), std::string::npos)
        << readText(dir / "replay.log");

    recorded.frames.at(recorded.frames.size() / 2).frameTime *= 1.5;
    saveReplay(dir / "changed.replay", recorded);
    EXPECT_EQ(
        runGame("", "--headless --replay '" + (dir / "changed.replay").string() + "'", dir / "changed.log"),
        3);
    EXPECT_NE(readText(dir / "changed.log").find("left the recorded run at frame"), std::string::npos)
        << readText(dir / "changed.log");
}
#endif

Replay smallReplay() {
    Replay r;
    r.gameVersion = build_config::version;
    r.description = "level 2";
    r.startScene = 2;
    r.seed = 7;
    r.wallClockMs = 1'700'000'000'000;
    r.settings = {{"LevelCount", std::int32_t{2}}, {"Volume", 0.5f}, {"persistent", std::string("/x")}};
    r.files = {{"Weapons.xml", "<WeaponAbstract/>"}};
    ReplayFrame f;
    f.frameTime = 1.0 / 30.0;
    f.input.axes = {{"Horizontal", "autoplay", 0.25f}};
    f.input.buttons = {{"Fire1", {"autoplay", ""}, true}};
    f.input.touchEvents = {{engine::PendingInput::TouchKind::Down, 3, {0.2f, 0.7f}}};
    r.options = {{"ad-delay", "-1"}, {"touch", "1"}};
    r.frames = {f, f, f};
    r.frames[1].actions = {{engine::ui::ControlAction::Kind::Slider, "Menu.OnVolume", 1, 0.25f}};
    r.frames[2].focus = false;
    r.frames[2].displayWidth = 844;
    r.frames[2].displayHeight = 390;
    r.frames[2].input.deltas = {{"Mouse X", -1.5f}};
    r.endActions = {{engine::ui::ControlAction::Kind::Click, "GeneralScript.OnStartClick", 0, 0.0f}};
    r.checks = {{0, 0x0123456789abcdefu}, {3, 42u}};
    return r;
}

TEST(ReplayFile, ReadsBackWhatItWroteAndRefusesEveryTruncation) {
    const Replay r = smallReplay();
    const std::string bytes = encodeReplay(r);
    EXPECT_EQ(decodeReplay(bytes), r);
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(decodeReplay(std::string_view(bytes).substr(0, n)), ReplayError) << n;
    EXPECT_THROW(decodeReplay(bytes + "x"), ReplayError);
    // A count claiming more frames than the file could hold is refused before allocating.
    std::string huge = encodeReplay(Replay{});
    huge.replace(huge.size() - 4, 4, "\xff\xff\xff\x7f");
    EXPECT_THROW(decodeReplay(huge), ReplayError);
}

TEST(ReplayFile, AnotherVersionsReplayIsRefusedWithBothVersionsNamed) {
    Replay r = smallReplay();
    r.gameVersion = "0.0-elsewhere";
    try {
        checkReplayVersion(r, build_config::version);
        FAIL() << "accepted";
    } catch (const ReplayError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("0.0-elsewhere"), std::string::npos) << message;
        EXPECT_NE(message.find(build_config::version), std::string::npos) << message;
    }
    EXPECT_NO_THROW(checkReplayVersion(smallReplay(), build_config::version));
}

TEST_F(ReplayTest, GameRefusesAnotherVersionsReplayOnTheCommandLine) {
    Replay r = smallReplay();
    r.gameVersion = "0.0-elsewhere";
    saveReplay(dir / "old.replay", r);
    const std::string command = std::string(RIDGELINE_BINARY) + " --headless --replay " +
                                (dir / "old.replay").string() + " 2>" + (dir / "err").string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(dir / "err");
    std::string text((std::istreambuf_iterator<char>(err)), {});
    EXPECT_NE(text.find("recorded by Ridgeline 0.0-elsewhere"), std::string::npos) << text;
}

}  // namespace
