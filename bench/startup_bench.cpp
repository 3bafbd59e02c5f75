// Cold start as a whole process: runs each command given (the game to its first menu frame,
// say, and the empty-window floor) in turn, several times, and prints the median and range
// of its wall time and peak memory. Whole-process figures are what a player waits for, and
// what the kernel accounts, so they need no hooks in the game.
//
//   startup_bench [-n RUNS] -- COMMAND ARGS... [--- COMMAND ARGS...]
//   e.g. startup_bench -n 9 -- ./ridgeline --frames 1 --- ./startup_floor
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ms = 0.0;
    double peakMb = 0.0;
    int status = 0;
};

bool runOnce(const std::vector<std::string>& command, Run& out) {
    std::vector<char*> argv;
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) return false;
    out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    out.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    out.status = status;
    return true;
}

void report(const std::string& name, std::vector<Run> runs) {
    auto figure = [&](const char* what, auto get) {
        std::vector<double> v;
        for (const auto& r : runs) v.push_back(get(r));
        std::sort(v.begin(), v.end());
        std::printf("  %-14s median %8.1f  min %8.1f  max %8.1f\n", what, v[v.size() / 2], v.front(),
                    v.back());
    };
    std::printf("%s (%zu runs)\n", name.c_str(), runs.size());
    figure("wall ms", [](const Run& r) { return r.ms; });
    figure("peak MB", [](const Run& r) { return r.peakMb; });
    const auto failed = std::count_if(runs.begin(), runs.end(), [](const Run& r) { return r.status != 0; });
    if (failed) std::printf("  %ld runs exited with an error\n", static_cast<long>(failed));
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    std::vector<std::vector<std::string>> commands;
    int i = 1;
    if (i + 1 < argc && std::string(argv[i]) == "-n") {
        runs = std::max(1, std::atoi(argv[i + 1]));
        i += 2;
    }
    if (i >= argc || std::string(argv[i]) != "--") {
        std::fprintf(stderr, "usage: startup_bench [-n RUNS] -- COMMAND ARGS... [--- COMMAND ARGS...]\n");
        return 2;
    }
    commands.emplace_back();
    for (++i; i < argc; ++i) {
        if (std::string(argv[i]) == "---")
            commands.emplace_back();
        else
            commands.back().push_back(argv[i]);
    }
    std::erase_if(commands, [](const auto& c) { return c.empty(); });
    if (commands.empty()) return 2;
    std::vector<std::vector<Run>> results(commands.size());
    Run warm;
    for (const auto& c : commands)  // one warm-up each: the first run pays for the disk cache
        if (!runOnce(c, warm)) {
            std::fprintf(stderr, "startup_bench: cannot start %s\n", c[0].c_str());
            return 1;
        }
    // In turn, so a machine that speeds up or slows down touches every command alike.
    for (int r = 0; r < runs; ++r)
        for (std::size_t k = 0; k < commands.size(); ++k) {
            Run run;
            if (runOnce(commands[k], run)) results[k].push_back(run);
        }
    for (std::size_t k = 0; k < commands.size(); ++k) {
        std::string name;
        for (const auto& a : commands[k]) name += (name.empty() ? "" : " ") + a;
        if (!results[k].empty()) report(name, results[k]);
    }
    return 0;
}
