#pragma once
// The search for a writable directory to keep an app's own files in: on a phone the
// external and internal app directories in a fixed order, elsewhere the platform's data
// directory.
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the search depends on. On a device the root is "/"; tests point it at a scratch
// directory and set installedOnDevice, so the phone's candidates can be exercised on a
// desktop.
struct StorageEnvironment {
    std::string root = "/";
    bool installedOnDevice = false;
    std::string applicationId;
    std::string defaultDataDirectory;  // the platform's per-app data directory

    bool operator==(const StorageEnvironment&) const = default;
};

// Two log lines are the search's only reports: "creating directory: PATH" and the warning
// "persistent data path not writable: PATH".
class PersistentDataPaths {
public:
    explicit PersistentDataPaths(StorageEnvironment environment) : env_(std::move(environment)) {}

    const StorageEnvironment& environment() const { return env_; }

    // "/" + components joined by "/" (under the root); created when its parent exists.
    // The path when it is a writable directory, otherwise no value.
    std::optional<std::string> GetPersistentDataPath(const std::vector<std::string>& components) const;
    static bool IsDirectoryWritable(const std::string& path);

    std::optional<std::string> persistentDataPathInternal() const;
    std::optional<std::string> persistentDataPathExternal() const;
    // Usable directories in order of preference; computed on first use and kept.
    const std::vector<std::string>& persistentDataPaths();
    std::optional<std::string> persistentDataPath();

private:
    StorageEnvironment env_;
    std::optional<std::vector<std::string>> paths_;
};

}  // namespace engine
