#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One process-wide log. Lines go to stderr (unless silenced) and are kept in memory so
// that tests and the automation runner can check, for example, that no exception was logged.
class Log {
public:
    static Log& instance();

    void write(LogLevel level, std::string_view message);
    void info(std::string_view m) { write(LogLevel::Info, m); }
    void warning(std::string_view m) { write(LogLevel::Warning, m); }
    void error(std::string_view m) { write(LogLevel::Error, m); }

    void setEcho(bool echo) { echo_ = echo; }
    const std::vector<std::string>& lines() const { return lines_; }
    int errorCount() const { return errors_; }
    void clear();

private:
    bool echo_ = true;
    int errors_ = 0;
    std::vector<std::string> lines_;
};

inline Log& log() {
    return Log::instance();
}

}  // namespace engine
