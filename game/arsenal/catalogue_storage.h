#pragma once
// Where "Weapons.xml" lives and how it is read and replaced.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arsenal {

// What the directory search depends on. On a device the root is "/"; tests point it at a
// scratch directory and set installedOnDevice, so the phone's candidate directories can be
// exercised on a desktop.
struct StorageEnvironment {
    std::string root = "/";
    bool installedOnDevice = false;
    std::string applicationId;
    std::string defaultDataDirectory;  // the platform's per-app data directory

    bool operator==(const StorageEnvironment&) const = default;
};

// The search for a writable directory. Two log lines are its only reports: "creating
// directory: PATH" and the warning "persistent data path not writable: PATH".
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

// The whole file as bytes. Throws CatalogueError when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);
// Writes a temporary file next to `path`, flushes it to disk and renames it over `path`,
// so a crash leaves either the old or the new content. Throws CatalogueError.
void writeFileAtomically(const std::filesystem::path& path, std::string_view content);
// A directory path without trailing separators ("/" stays "/").
std::string withoutTrailingSeparator(std::string path);

}  // namespace arsenal
