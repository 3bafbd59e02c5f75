/*
 * Finds the directories an app may keep its files in and remembers them in order of preference.
 * persistentDataPaths() gathers the internal candidate, the external one and the platform's
 * default, and persistentDataPath() takes the first. On a device each candidate goes through
 * GetPersistentDataPath, which may create the last directory of the path and tests it by writing a
 * file.
 */
#include "engine/platform/data_directories.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

#include "engine/base/log.h"
#include "engine/platform/files.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string randomName(const char* prefix) {
    static std::mt19937_64 generator{std::random_device{}()};
    std::ostringstream s;
    s << prefix << std::hex << generator();
    return s.str();
}

}  // namespace

std::optional<std::string> PersistentDataPaths::GetPersistentDataPath(
    const std::vector<std::string>& components) const {
    std::string path = withoutTrailingSeparator(env_.root);
    // Each component brings its own slash, so a root of "/" must become empty or the path would
    // start with two. A root of "/tmp/x" simply goes in front.
    if (path == "/") path.clear();
    for (const std::string& c : components) path += "/" + c;
    try {
        std::error_code ec;
        // Only the last level is ever created: without an existing parent the candidate is passed
        // over, with no log line.
        if (!fs::is_directory(fs::path(path).parent_path(), ec)) return std::nullopt;
        if (!fs::exists(path, ec)) {
            log().info("creating directory: " + path);
            fs::create_directory(path);
        }
        if (IsDirectoryWritable(path)) return path;
        log().warning("persistent data path not writable: " + path);
    } catch (const std::exception& e) {
        log().warning(e.what());
    }
    return std::nullopt;
}

bool PersistentDataPaths::IsDirectoryWritable(const std::string& path) {
    try {
        std::error_code ec;
        if (!fs::is_directory(path, ec)) return false;
        const fs::path probe = fs::path(path) / randomName(".write-test-");
        // O_EXCL makes the open fail if the name already exists, so the probe can't open, and
        // later delete, a file that was there before.
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
        // A directory where the probe can be created but not removed counts as not writable.
        return fs::remove(probe, ec) && !ec;
    } catch (...) {
        return false;
    }
}

std::optional<std::string> PersistentDataPaths::persistentDataPathInternal() const {
    // Off a device the default directory is returned as it is, neither created nor probed.
    if (!env_.installedOnDevice) return withoutTrailingSeparator(env_.defaultDataDirectory);
    const std::string& id = env_.applicationId;
    if (auto p = GetPersistentDataPath({"storage", "emulated", "0", "Android", "data", id, "files"}))
        return p;
    return GetPersistentDataPath({"data", "data", id, "files"});
}

std::optional<std::string> PersistentDataPaths::persistentDataPathExternal() const {
    if (!env_.installedOnDevice) return std::nullopt;
    const std::string& id = env_.applicationId;
    if (auto p = GetPersistentDataPath({"storage", "sdcard0", "Android", "data", id, "files"})) return p;
    if (auto p = GetPersistentDataPath({"storage", "sdcard1", "Android", "data", id, "files"})) return p;
    return GetPersistentDataPath({"mnt", "sdcard", "Android", "data", id, "files"});
}

// The search runs once per object, so a directory that becomes writable later isn't noticed. The
// returned reference stays good as long as the object, since the list isn't rebuilt.
const std::vector<std::string>& PersistentDataPaths::persistentDataPaths() {
    if (paths_) return *paths_;
    std::vector<std::string> list;
    if (auto p = persistentDataPathInternal(); p && !p->empty()) list.push_back(*p);
    if (auto p = persistentDataPathExternal(); p && !p->empty()) list.push_back(*p);
    const std::string fallback = withoutTrailingSeparator(env_.defaultDataDirectory);
    // Off a device the internal path is this same directory, so the check keeps the list at one
    // entry instead of two.
    if (!fallback.empty() && std::find(list.begin(), list.end(), fallback) == list.end())
        list.push_back(fallback);
    paths_ = std::move(list);
    return *paths_;
}

std::optional<std::string> PersistentDataPaths::persistentDataPath() {
    const auto& list = persistentDataPaths();
    if (list.empty()) return std::nullopt;
    return list.front();
}

}  // namespace engine
