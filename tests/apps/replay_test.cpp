// A battle is deterministic from its inputs and its seed: recorded with autoplay, played
// back without it, it must end exactly as it did.
#include "engine/automation/replay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

TEST_F(ReplayTest, ReplayedBattleEndsBitForBitAsRecorded) {
    Replay recorded;
    const auto played = ridgeline::playBattle(level, true, 4242u, seconds, dir / "record", &recorded);
    ASSERT_GT(recorded.frames.size(), 150u) << played.outcome;
    ASSERT_NE(played.state.find("soldier"), std::string::npos) << played.state;
    // Through the file, as a designer gets it.
    saveReplay(dir / "battle.replay", recorded);
    const auto replayed = ridgeline::replayBattle(loadReplay(dir / "battle.replay"), dir / "replay");
    EXPECT_EQ(replayed.state, played.state);
    EXPECT_EQ(replayed.kills, played.kills);
    EXPECT_EQ(replayed.time, played.time);

    // The comparison can fail: one frame of the hand turned a little leads elsewhere.
    Replay changed = recorded;
    auto& input = changed.frames.at(changed.frames.size() / 4).input;
    input.deltas.push_back({"Mouse X", 40.0f});
    input.axes.push_back({"Vertical", "tester", -1.0f});
    const auto diverged = ridgeline::replayBattle(changed, dir / "changed");
    EXPECT_NE(diverged.state, played.state);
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
    r.frames = {f, f, f};
    r.frames[2].focus = false;
    r.frames[2].input.deltas = {{"Mouse X", -1.5f}};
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
