// Ridgeline: the game, its headless runner and its profile tool in one executable.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "apps/ridgeline/options.h"
#include "apps/ridgeline/playtest_command.h"
#include "apps/ridgeline/profile_command.h"
#include "apps/ridgeline/script_setup.h"
#include "apps/ridgeline/session.h"
#include "build_config.h"
#include "engine/automation/script_runner.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "game/game_setup.h"

using namespace ridgeline;

// Returns 2 when the options or the script setup are refused, 0 after printing usage or the
// version, and otherwise whatever the chosen command or session returns.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // A command counts only as the first argument: `ridgeline --headless playtest` goes to
    // parseOptions, which refuses `playtest` as an unknown option.
    if (!args.empty() && (args[0] == "profile" || args[0] == "playtest")) {
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (args[0] == "profile") {
            // Help is looked for only at the front here, since a later --help could be a value to
            // store, as in `set KEY string --help`.
            if (asksForHelp(rest, false)) {
                std::cout << profileUsageText();
                return 0;
            }
            return runProfileCommand(rest, std::cout, std::cerr);
        }
        if (asksForHelp(rest, true)) {
            std::cout << "usage: " << ridgeline::playtestUsage();
            return 0;
        }
        return ridgeline::runPlaytestCommand(rest, argv[0], std::cout, std::cerr);
    }

    Options options;
    if (auto error = parseOptions(args, options)) {
        std::cerr << "ridgeline: " << *error << "\n" << usageText();
        return 2;
    }
    // Reached only when the whole line parsed, so --help beside a bad option still ends with the
    // error.
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "Ridgeline " << build_config::version << "\n";
        return 0;
    }
    // Lives in main so that it outlasts runSession and is destroyed only after the session has
    // returned.
    ScratchDataDirectory scratch;
    if (auto error = setUpScriptRun(args, options, scratch)) {
        std::cerr << "ridgeline: " << *error << "\n";
        return 2;
    }
    return runSession(options);
}
