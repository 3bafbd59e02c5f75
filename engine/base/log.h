#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Lines go to stderr (unless silenced) and are kept in memory so that tests and the
// automation runner can check, for example, that no exception was logged.
//
// Each Engine owns a log, so two engines in one process (two test worlds) keep their lines
// and error counts apart. Much code logs with no engine at hand (command-line parsing,
// platform start-up, the settings store opening before the engine exists, free helpers),
// so log() is the log of the engine at work on this thread and otherwise the process log.
// An engine's log also writes every line on into the process log: the process log is the
// one place that sees everything, which is what the "no error was logged" rule of scripts
// and tests needs, and the only one that echoes, since the process has one stderr.
class Log {
public:
    // `parent`: where lines also go (nullptr for the process log). It must outlive this log.
    explicit Log(Log* parent = nullptr) : parent_(parent) {}
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void write(LogLevel level, std::string_view message);
    void info(std::string_view m) { write(LogLevel::Info, m); }
    void warning(std::string_view m) { write(LogLevel::Warning, m); }
    void error(std::string_view m) { write(LogLevel::Error, m); }

    // Echo is the process log's: an engine's log forwards there instead of printing twice.
    void setEcho(bool echo) { echo_ = echo; }
    const std::vector<std::string>& lines() const { return lines_; }
    int errorCount() const { return errors_; }
    void clear();

private:
    void keep(LogLevel level, const std::string& line);

    Log* parent_;
    bool echo_ = true;
    int errors_ = 0;
    std::vector<std::string> lines_;
};

// The process-wide log that every engine's log also writes to.
Log& processLog();

// Makes `log` the one log() returns on this thread while the scope lasts (an engine
// running a frame, loading a scene); scopes nest.
class ActiveLog {
public:
    explicit ActiveLog(Log& log);
    ~ActiveLog();
    ActiveLog(const ActiveLog&) = delete;
    ActiveLog& operator=(const ActiveLog&) = delete;

private:
    Log* previous_;
};

Log& log();

}  // namespace engine
