#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/automation/replay.h"
#include "kits/shooter/autoplay.h"

namespace ridgeline {

struct PlaytestOptions {
    int firstLevel = 1;
    int lastLevel = 0;  // 0: the campaign's last level
    int runs = 1;
    double seconds = 300.0;
    bool campaign = false;  // loadout: the start pair, or what earlier victories bought
    shooter::AutoplaySkill skill = shooter::AutoplaySkill::average;
    int jobs = 1;
    unsigned seed = 0;         // the base the runs' seeds are counted from
    bool keepReplays = false;  // DIR/replays/levelL-runR.replay for every run not won
    std::string out;
};

// The end of one headless battle, exact: kills, the player's health and where every
// soldier and the player stand, as the bits of their floats. Two runs that end alike give
// the same text.
struct BattleEnd {
    std::string outcome;  // won, died or unfinished
    int kills = 0, total = 0;
    double time = 0.0;
    std::string state;
    std::string divergence;  // of a replay: where it left the recorded run; empty if it never did
};

// Plays `level` headless with autoplay as the playtest does, for at most `seconds`,
// recording it into `record` when given. `work` holds the run's files. Frames take
// `frameTimes` in turn, as a window's real frames would; empty: the battle's own step.
BattleEnd playBattle(int level, bool campaignLoadout, unsigned seed, double seconds,
                     const std::filesystem::path& work, engine::automation::Replay* record,
                     const std::vector<double>& frameTimes = {});
// Plays a replay made by playBattle back, headless, to its last frame.
BattleEnd replayBattle(const engine::automation::Replay& replay, const std::filesystem::path& work);

// Reads the playtest's options; the message says what is wrong.
std::optional<std::string> parsePlaytestOptions(const std::vector<std::string>& args, PlaytestOptions& o);
std::string playtestUsage();

// `ridgeline playtest ...`: plays the levels headless with autoplay and writes
// DIR/playtest.csv and, through scripts/playtest_chart.py, DIR/playtest.png.
int runPlaytestCommand(const std::vector<std::string>& args, const char* argv0, std::ostream& out,
                       std::ostream& err);

}  // namespace ridgeline
