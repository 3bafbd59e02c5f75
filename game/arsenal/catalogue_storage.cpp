/*
 * Finds a directory the game can write to, and reads and replaces whole files. The search builds
 * candidate paths under env_.root, creates a missing last component and tests each candidate with
 * a probe file. persistentDataPaths() runs it once and keeps the result in paths_, from which
 * persistentDataPath() takes the front. The search answers failure with an empty optional, while
 * the file functions, which share no state with it, throw CatalogueError.
 */
#include "game/arsenal/catalogue_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/base/log.h"
#include "game/arsenal/weapon_catalogue.h"

namespace fs = std::filesystem;

namespace arsenal {

namespace {

std::string randomName(const char* prefix) {
    static std::mt19937_64 generator{std::random_device{}()};
    std::ostringstream s;
    s << prefix << std::hex << generator();
    return s.str();
}

// Reads errno, so it has to be called before any other system call can overwrite the failure being
// reported.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // write() may take fewer bytes than asked: if 4 of 10 go out, p moves on by 4 and the loop
        // continues with left at 6. A call interrupted by a signal is repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::optional<std::string> PersistentDataPaths::GetPersistentDataPath(
    const std::vector<std::string>& components) const {
    std::string path = withoutTrailingSeparator(env_.root);
    // Each component brings its own slash, so a root of "/" is emptied first; otherwise the path
    // would begin with "//".
    if (path == "/") path.clear();
    for (const std::string& c : components) path += "/" + c;
    try {
        std::error_code ec;
        // Only the last component is ever created. A missing parent means this storage is not
        // there, and the candidate is dropped without a log line.
        if (!fs::is_directory(fs::path(path).parent_path(), ec)) return std::nullopt;
        if (!fs::exists(path, ec)) {
            engine::log().info("creating directory: " + path);
            fs::create_directory(path);
        }
        if (IsDirectoryWritable(path)) return path;
        engine::log().warning("persistent data path not writable: " + path);
    } catch (const std::exception& e) {
        engine::log().warning(e.what());
    }
    return std::nullopt;
}

bool PersistentDataPaths::IsDirectoryWritable(const std::string& path) {
    try {
        std::error_code ec;
        if (!fs::is_directory(path, ec)) return false;
        const fs::path probe = fs::path(path) / randomName(".write-test-");
        // O_EXCL makes the open fail if the name is taken, so the removal below can only delete a
        // file created here.
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
        return fs::remove(probe, ec) && !ec;
    } catch (...) {
        return false;
    }
}

std::optional<std::string> PersistentDataPaths::persistentDataPathInternal() const {
    // Off a device the default directory is returned as it is, without the probe.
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

const std::vector<std::string>& PersistentDataPaths::persistentDataPaths() {
    if (paths_) return *paths_;
    std::vector<std::string> list;
    if (auto p = persistentDataPathInternal(); p && !p->empty()) list.push_back(*p);
    if (auto p = persistentDataPathExternal(); p && !p->empty()) list.push_back(*p);
    const std::string fallback = withoutTrailingSeparator(env_.defaultDataDirectory);
    // The fallback is added unprobed, so the list is empty only when no candidate passed and no
    // default directory is set.
    if (!fallback.empty() && std::find(list.begin(), list.end(), fallback) == list.end())
        list.push_back(fallback);
    // An empty list is kept too; later calls do not search again.
    paths_ = std::move(list);
    return *paths_;
}

std::optional<std::string> PersistentDataPaths::persistentDataPath() {
    const auto& list = persistentDataPaths();
    if (list.empty()) return std::nullopt;
    return list.front();
}

std::string readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CatalogueError("cannot open " + path.string());
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw CatalogueError("cannot read " + path.string());
    return content.str();
}

void writeFileAtomically(const fs::path& path, std::string_view content) {
    // The temporary file must be on the same file system as the target for rename() to work, hence
    // the same directory, or "." for a bare file name.
    const fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::string name = path.filename().string();
    name.insert(0, 1, '.');
    name.append(".XXXXXX");
    // "Weapons.xml" gives ".Weapons.xml.XXXXXX"; mkstemp() overwrites the six X in place.
    std::string pattern = (directory / name).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw CatalogueError(systemError("cannot create a temporary file in " + directory.string()));
    const std::string temporary = pattern;
    auto fail = [&](const std::string& what) {
        // The message is built before close() and unlink(), which may change errno.
        std::string message = systemError(what);
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        throw CatalogueError(message);
    };
    // mkstemp() creates the file readable by its owner only.
    if (::fchmod(fd, 0644) != 0) fail("cannot set the mode of " + temporary);
    if (!writeAll(fd, content)) fail("cannot write " + temporary);
    // The data must be on disk before the rename, or a power cut could leave the final name on
    // incomplete content.
    if (::fsync(fd) != 0) fail("cannot flush " + temporary);
    if (::close(fd) != 0) {
        // A descriptor must not be closed twice, even after a failed close(), so fail() is told to
        // skip it.
        fd = -1;
        fail("cannot close " + temporary);
    }
    fd = -1;
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail("cannot replace " + path.string());
    // The rename itself reaches the disk with the directory entry.
    int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content already stands under `path`, so trouble with the directory is not reported
    // as a failed write.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace arsenal
