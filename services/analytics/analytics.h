#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace services::analytics {

using Parameters = std::vector<std::pair<std::string, int>>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void logEvent(const std::string& name, const Parameters& parameters) = 0;
};

// Appends one JSON line per event to analytics.jsonl in the data directory. Anything but a
// regular file at that path (a FIFO, a device, a link) is left alone and the event dropped
// with a warning: analytics never holds up the game.
class LocalAnalytics : public AnalyticsService {
public:
    explicit LocalAnalytics(std::filesystem::path directory)
        : file_(std::move(directory) / "analytics.jsonl") {}
    void logEvent(const std::string& name, const Parameters& parameters) override;
    const std::filesystem::path& file() const { return file_; }

private:
    bool appendLine(const std::string& line);
    std::filesystem::path file_;
    std::string why_;
};

class FakeAnalytics : public AnalyticsService {
public:
    struct Event {
        std::string name;
        Parameters parameters;
    };
    void logEvent(const std::string& name, const Parameters& parameters) override {
        events.push_back({name, parameters});
    }
    std::vector<Event> events;
};

}  // namespace services::analytics
