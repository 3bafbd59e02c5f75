#include "engine/base/log.h"

#include <cstdio>

namespace engine {

namespace {

constexpr std::size_t maxKeptLines = 10000;

// Per thread, so a helper thread logging without a scope lands in the process log rather
// than in whichever engine another thread happens to be running.
thread_local Log* activeLog = nullptr;

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::string line = std::string(prefix) + std::string(message);
    for (Log* l = this; l; l = l->parent_) {
        l->keep(level, line);
        if (!l->parent_ && l->echo_) std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void Log::keep(LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) ++errors_;
    // A runaway error loop must not eat memory: keep the newest lines only.
    if (lines_.size() >= maxKeptLines) lines_.erase(lines_.begin(), lines_.begin() + maxKeptLines / 2);
    lines_.push_back(line);
}

void Log::clear() {
    lines_.clear();
    errors_ = 0;
}

Log& processLog() {
    static Log log;
    return log;
}

ActiveLog::ActiveLog(Log& log) : previous_(activeLog) {
    activeLog = &log;
}

ActiveLog::~ActiveLog() {
    activeLog = previous_;
}

Log& log() {
    return activeLog ? *activeLog : processLog();
}

}  // namespace engine
