#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Command-line options of the game.
struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool touch = false;  // on-screen controls shown whatever the device
    std::optional<std::string> dataDir;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::optional<double> fixedDt;  // simulated frame time; always set when a script runs
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    std::optional<std::string> scene;  // start in this scene (by name) instead of the splash
    std::optional<double> adDelay;
    std::optional<std::string> locale;        // culture of dates and times; default from the environment
    std::optional<std::string> audioCapture;  // write what the listener hears to this WAV file
    std::optional<std::string> record;        // keep the run's inputs in this replay file
    std::optional<std::string> replay;        // play a recorded run back, frame for frame
    std::optional<std::uint32_t> seed;        // of every chance in the run; a replay brings its own
    bool help = false;
    bool version = false;
};

// Parses argv (without the program name). Returns an error message, or nothing.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& out);
const char* usageText();
const char* profileUsageText();
// Whether a subcommand's arguments ask for its usage: --help or -h first (after the
// profile's `--data-dir DIR`), or anywhere when `anywhere` (a command whose every option
// takes a flag, so --help cannot be a value).
bool asksForHelp(const std::vector<std::string>& args, bool anywhere);
