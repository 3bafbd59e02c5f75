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

// Appends one JSON line per event to analytics.jsonl in the data directory.
class LocalAnalytics : public AnalyticsService {
public:
    explicit LocalAnalytics(std::filesystem::path directory)
        : file_(std::move(directory) / "analytics.jsonl") {}
    void logEvent(const std::string& name, const Parameters& parameters) override;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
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
