/*
 * Turns the game's command line into an Options record and holds the usage texts. parseOptions
 * makes one pass over the arguments, checking each value's own range as it is stored, and then
 * checks the combinations that can be judged only once everything has been read, such as run
 * length against frame time. Errors come back as text for the caller to print, and the first one
 * stops the parse. asksForHelp is a separate, earlier look at a subcommand's arguments, taken
 * before that command parses them.
 */
#include "apps/ridgeline/options.h"

#include <cmath>
#include <cstdint>

#include "engine/mixer/capture_backend.h"

namespace {
// Accepts text only when the whole of it is one finite number. std::stod stops at the first
// character it cannot use, so `12abc` gives 12 with used = 2, which is not the size 5, and is
// refused; `inf` and `nan` do parse and are turned away by isfinite. Empty text and values outside
// double's range make stod throw, which also ends as false. v may already have been written when
// the result is false.
bool toDouble(const std::string& s, double& v) {
    try {
        std::size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}
// Runs longer than a day of simulated time, or frames shorter than a millisecond, are
// mistakes: they would run for days and prove nothing.
constexpr double maxSeconds = 86400.0;
// Bounds both an explicit --frames and the frame count that --seconds and --fixed-dt work out to.
constexpr double maxFrames = 10'000'000.0;
constexpr double minFrameTime = 0.001;
// An upper bound only: a negative delay is a valid setting, meaning the advertisement never loads.
constexpr double maxAdDelay = 3600.0;

}  // namespace

const char* profileUsageText() {
    return "usage: ridgeline profile [--data-dir DIR] list|get KEY|set KEY int|float|string VALUE|delete "
           "KEY\n"
           "  reads and changes the stored profile (settings.db in the data directory)\n"
           "  list                    every stored key with its kind and value\n"
           "  get KEY                 the bare value; exit 1 when the key is not stored\n"
           "  set KEY KIND VALUE      store VALUE as an int, float or string\n"
           "  delete KEY              forget the key\n";
}

const char* usageText() {
    return "usage: ridgeline [options]\n"
           "       ridgeline profile [--data-dir DIR] list|get KEY|set KEY int|float|string VALUE|delete "
           "KEY\n"
           "       ridgeline playtest [--levels A-B] [--runs N] [--seconds S] [--loadout start|campaign]\n"
           "                          [--skill novice|average|expert] [--seed N] [--jobs J]\n"
           "                          [--keep-replays] --out DIR\n"
           "commands (each takes --help):\n"
           "  profile              read and change the stored profile\n"
           "  playtest             play the levels headless with autoplay and chart the results\n"
           "options:\n"
           "  --headless           run without a window, on simulated frame time\n"
           "  --data-dir DIR       where the profile and the weapon catalogue live\n"
           "  --script FILE        run an automation script; exit 0 when every expectation holds. Its\n"
           "                       leading \"# args:\" line adds options and its \"# profile: KEY\n"
           "                       KIND VALUE\" lines are stored first; without --data-dir it runs\n"
           "                       on a fresh data directory, removed afterwards\n"
           "  --seconds S          stop after S seconds of simulated time\n"
           "  --frames N           stop after N frames\n"
           "  --fixed-dt DT        simulated frame time in seconds (default 1/60)\n"
           "  --screenshot FILE    write a PNG of the window when the run ends\n"
           "  --scene NAME         start in the named scene (Splash, Menu, Battle, Showcase, TestRange;\n"
           "                       the gore demos MainMenu, MineLevel, ShootingRange, Healing, Dissolve)\n"
           "  --fullscreen         start in full screen\n"
           "  --touch              show the on-screen controls whatever the device\n"
           "  --ad-delay S         seconds until a test advertisement has loaded (negative: never)\n"
           "  --locale NAME        culture of dates and times (de_DE, ja_JP, ...); default from\n"
           "                       LC_ALL, LC_TIME or LANG\n"
           "  --audio-capture FILE write what the player would hear to FILE (WAV), in simulated time\n"
           "  --record FILE        keep the run's profile, seed and every frame's input in FILE\n"
           "  --seed N             the seed every chance in the run is drawn from (default: the same\n"
           "                       fixed seed each run); a recording keeps it\n"
           "  --replay FILE        play a recorded run back frame for frame (in a window, or with\n"
           "                       --headless); a file from another version is refused\n"
           "  --version            the game's version\n"
           "  --help               this text\n";
}

bool asksForHelp(const std::vector<std::string>& args, bool anywhere) {
    auto isHelp = [](const std::string& a) { return a == "--help" || a == "-h"; };
    if (anywhere) {
        for (const auto& a : args)
            if (isHelp(a)) return true;
        return false;
    }
    // Steps over `--data-dir DIR`, so in `--data-dir d --help` first is 2 and help is seen. Only
    // that one position is tested: in `set KEY string --help` it holds `set`, and --help stays a
    // value. With `--data-dir d` alone, first equals the size and the answer is false.
    std::size_t first = args.size() >= 2 && args[0] == "--data-dir" ? 2 : 0;
    return first < args.size() && isHelp(args[first]);
}

// Options may come in any order, and a repeated one keeps its last value. The record is written as
// the arguments are read, so after an error it is only partly filled.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read it again as an
        // option. It is taken as it stands, even with leading dashes, which is what lets
        // `--ad-delay -1` through. `a` still names the option afterwards, being bound to the
        // element and not to i.
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)name;
            return args[++i];
        };
        // Returns the error text, or nothing once v is set. Callers return the error before they
        // read v, which they leave uninitialised.
        auto number = [&](const char* name, double& v) -> std::optional<std::string> {
            auto s = value(name);
            if (!s) return std::string(name) + " needs a value";
            if (!toDouble(*s, v)) return std::string(name) + " needs a number, not '" + *s + "'";
            return std::nullopt;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--data-dir" || a == "--script" || a == "--screenshot" || a == "--scene" ||
                   a == "--audio-capture" || a == "--record" || a == "--replay") {
            // One check serves every option that takes plain text; the chain below only picks the
            // field. Its last branch stands for --scene, so a name added to the condition above
            // needs a branch of its own or its value lands in o.scene.
            auto s = value(a.c_str());
            if (!s || s->empty()) return a + " needs a value";
            if (a == "--data-dir")
                o.dataDir = *s;
            else if (a == "--script")
                o.script = *s;
            else if (a == "--screenshot")
                o.screenshot = *s;
            else if (a == "--audio-capture")
                o.audioCapture = *s;
            else if (a == "--record")
                o.record = *s;
            else if (a == "--replay")
                o.replay = *s;
            else
                o.scene = *s;
        } else if (a == "--locale") {
            auto s = value("--locale");
            if (!s || s->empty()) return std::string("--locale needs a value");
            o.locale = *s;
        } else if (a == "--seconds") {
            double v;
            if (auto e = number("--seconds", v)) return e;
            // 0 is allowed and is not the same as leaving the option out: the optional is then
            // set, and the checks after the loop test for that, so `--seconds 0 --frames 10` is
            // still refused.
            if (v < 0 || v > maxSeconds) return std::string("--seconds must be between 0 and 86400");
            o.seconds = v;
        } else if (a == "--frames") {
            double v;
            if (auto e = number("--frames", v)) return e;
            // The floor test refuses fractions: 90.5 fails, while `1e3` passes as 1000 frames. The
            // bounds make sure the value fits a long before the cast.
            if (v < 0 || v != std::floor(v) || v > maxFrames)
                return std::string("--frames needs a whole number from 0 to 10000000");
            o.frames = static_cast<long>(v);
        } else if (a == "--fixed-dt") {
            double v;
            if (auto e = number("--fixed-dt", v)) return e;
            // The lower bound also keeps the frame time above zero for the division after the
            // loop.
            if (v < minFrameTime || v > 1)
                return std::string("--fixed-dt must be between 0.001 and 1 second");
            o.fixedDt = v;
        } else if (a == "--seed") {
            double v;
            if (auto e = number("--seed", v)) return e;
            // 4294967295 is the largest std::uint32_t. A double holds every whole number up to it
            // exactly, so the cast loses nothing.
            if (v < 0 || v != std::floor(v) || v > 4294967295.0)
                return std::string("--seed needs a whole number from 0 to 4294967295");
            o.seed = static_cast<std::uint32_t>(v);
        } else if (a == "--ad-delay") {
            double v;
            if (auto e = number("--ad-delay", v)) return e;
            if (v > maxAdDelay) return std::string("--ad-delay must be at most 3600 seconds");
            o.adDelay = v;
        } else {
            return "unknown option '" + a + "'";
        }
    }
    if (o.seconds && o.frames) return std::string("give --seconds or --frames, not both");
    // A replay carries its own start, profile and input; nothing else may steer it.
    if (o.replay && (o.record || o.script || o.scene || o.dataDir || o.seed))
        return std::string(
            "--replay plays a recorded run as it was: not with --record, --script, --scene, "
            "--data-dir or --seed");
    // Each value can be within its own range and the pair still be too long: 86400 seconds at the
    // default 1/60 come to 5184000 frames and pass, 20000 seconds at 0.001 come to 20 million and
    // are refused.
    if (o.seconds && *o.seconds / o.fixedDt.value_or(1.0 / 60.0) > maxFrames)
        return std::string("--seconds at this --fixed-dt would run more than 10000000 frames");
    // Expected length in simulated seconds: 600 frames at 1/60 make 10. A run with neither limit
    // counts as 0 and passes the capture check, as its length cannot be known here.
    const double planned = o.seconds  ? *o.seconds
                           : o.frames ? static_cast<double>(*o.frames) * o.fixedDt.value_or(1.0 / 60.0)
                                      : 0.0;
    if (o.audioCapture && planned > engine::CaptureAudioBackend::maxSeconds)
        return "--audio-capture holds at most " +
               std::to_string(static_cast<long long>(engine::CaptureAudioBackend::maxSeconds)) +
               " seconds (the size limit of a WAV file); this run would last " +
               std::to_string(static_cast<long long>(planned)) + " seconds";
    return std::nullopt;
}
