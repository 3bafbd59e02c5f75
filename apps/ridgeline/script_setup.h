#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/ridgeline/options.h"

// A scratch data directory for one script run, removed when the run ends.
class ScratchDataDirectory {
public:
    ScratchDataDirectory() = default;
    ~ScratchDataDirectory();
    ScratchDataDirectory(const ScratchDataDirectory&) = delete;
    ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;
    // Empty when the directory could not be made.
    std::filesystem::path make();

private:
    std::filesystem::path path_;
};

// Sets up a run of `o.script` as its header asks, so a script runs the same by hand as in the
// test suite: the header's options go before the command line's (which win), a script
// without --data-dir gets a fresh data directory (a test must never spend the player's own
// profile), and the header's profile values are stored there before the game starts.
// `args` is the command line the options came from. Returns the message when the header is
// malformed or a value cannot be stored.
std::optional<std::string> setUpScriptRun(const std::vector<std::string>& args, Options& o,
                                          ScratchDataDirectory& scratch);
