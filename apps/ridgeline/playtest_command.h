#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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
    std::string out;
};

// Reads the playtest's options; the message says what is wrong.
std::optional<std::string> parsePlaytestOptions(const std::vector<std::string>& args, PlaytestOptions& o);
std::string playtestUsage();

// `ridgeline playtest ...`: plays the levels headless with autoplay and writes
// DIR/playtest.csv and, through scripts/playtest_chart.py, DIR/playtest.png.
int runPlaytestCommand(const std::vector<std::string>& args, const char* argv0, std::ostream& out,
                       std::ostream& err);

}  // namespace ridgeline
