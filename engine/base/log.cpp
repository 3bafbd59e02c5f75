#include "engine/base/log.h"

#include <cstdio>

namespace engine {

namespace {
constexpr std::size_t kMaxKeptLines = 10000;
}

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(LogLevel level, std::string_view message) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::string line = std::string(prefix) + std::string(message);
    if (level == LogLevel::Error) ++errors_;
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    // A runaway error loop must not eat memory: keep the newest lines only.
    if (lines_.size() >= kMaxKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxKeptLines / 2);
    lines_.push_back(std::move(line));
}

void Log::clear() {
    lines_.clear();
    errors_ = 0;
}

}  // namespace engine
