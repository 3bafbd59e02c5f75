// Cold start as a whole process: runs each command given (the game to its first menu frame,
// say, and the empty-window floor) in turn, several times, and prints the median and range
// of its wall time and peak memory. Whole-process figures are what a player waits for, and
// what the kernel accounts, so they need no hooks in the game.
//
//   startup_bench [-n RUNS] -- COMMAND ARGS... [--- COMMAND ARGS...]
//   e.g. startup_bench -n 9 -- ./ridgeline --frames 1 --- ./startup_floor
//   startup_bench [-n RUNS]
//       the game beside it (../ridgeline --frames 1, on a data directory of its own) against
//       the floor beside this program, with the figures the start-up target is judged by
//       (wall and CPU time, peak memory, and the game's against the floor's), for scripts/bench
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ms = 0.0;
    double cpuMs = 0.0;  // user + system, every thread
    double peakMb = 0.0;
    int status = 0;
};

double milliseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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
    out.cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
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
    figure("cpu ms", [](const Run& r) { return r.cpuMs; });
    figure("peak MB", [](const Run& r) { return r.peakMb; });
    const auto failed = std::count_if(runs.begin(), runs.end(), [](const Run& r) { return r.status != 0; });
    if (failed) std::printf("  %ld runs exited with an error\n", static_cast<long>(failed));
}

// The figures the start-up target is judged by, one a line for scripts/bench: the game's
// first frame beside the floor, both found next to this program.
int gameAgainstFloor(const char* self, int runs) {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
    if (ec) here = std::filesystem::absolute(self).parent_path();
    const std::filesystem::path game = here.parent_path() / "ridgeline", floor = here / "startup_floor";
    if (!std::filesystem::exists(game) || !std::filesystem::exists(floor)) {
        std::fprintf(stderr, "startup_bench: needs %s and %s (build them first)\n", game.c_str(),
                     floor.c_str());
        return 1;
    }
    // A data directory of its own, so the profile a player keeps is never touched; it is kept
    // across the runs (a player's second start is the common one) and removed at the end.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("ridgeline-startup-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    const std::vector<std::vector<std::string>> commands = {
        {game.string(), "--frames", "1", "--data-dir", data.string()}, {floor.string()}};
    std::vector<std::vector<Run>> results(commands.size());
    Run warm;
    for (const auto& c : commands)
        if (!runOnce(c, warm)) {
            std::fprintf(stderr, "startup_bench: cannot start %s\n", c[0].c_str());
            return 1;
        }
    std::vector<double> cpuRatio, wallRatio, memoryOver;
    for (int r = 0; r < runs; ++r) {
        Run a, b;
        if (!runOnce(commands[0], a) || !runOnce(commands[1], b)) continue;
        results[0].push_back(a);
        results[1].push_back(b);
        if (b.cpuMs > 0.0) cpuRatio.push_back(a.cpuMs / b.cpuMs);
        if (b.ms > 0.0) wallRatio.push_back(a.ms / b.ms);
        memoryOver.push_back(a.peakMb - b.peakMb);
    }
    std::filesystem::remove_all(data, ec);
    if (results[0].empty()) return 1;
    auto of = [](const std::vector<Run>& v, auto get) {
        std::vector<double> out;
        for (const Run& r : v) out.push_back(get(r));
        return median(out);
    };
    std::printf("startup_bench: the game's first frame (--frames 1) against the floor, median of %zu pairs\n",
                results[0].size());
    const char* names[] = {"game", "floor"};
    for (std::size_t k = 0; k < 2; ++k) {
        std::printf("  %s wall: %.1f ms\n", names[k], of(results[k], [](const Run& r) { return r.ms; }));
        std::printf("  %s cpu: %.1f ms\n", names[k], of(results[k], [](const Run& r) { return r.cpuMs; }));
        std::printf("  %s peak memory: %.1f MB\n", names[k],
                    of(results[k], [](const Run& r) { return r.peakMb; }));
    }
    // Ratios pair by pair, so a machine that drifts during the runs touches both alike.
    std::printf("  game over floor, cpu: %.3f\n", median(cpuRatio));
    std::printf("  game over floor, wall: %.3f\n", median(wallRatio));
    std::printf("  game memory over floor: %.1f MB\n", median(memoryOver));
    const auto failed =
        std::count_if(results[0].begin(), results[0].end(), [](const Run& r) { return r.status != 0; });
    return failed ? 1 : 0;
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
    if (i >= argc) return gameAgainstFloor(argv[0], runs);
    if (std::string(argv[i]) != "--") {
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
