#include "engine/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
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

std::string readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("cannot open " + path.string());
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw FileError("cannot read " + path.string());
    return content.str();
}

void writeFileAtomically(const fs::path& path, std::string_view content) {
    const fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::string name = path.filename().string();
    name.insert(0, 1, '.');
    name.append(".XXXXXX");
    std::string pattern = (directory / name).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw FileError(systemError("cannot create a temporary file in " + directory.string()));
    const std::string temporary = pattern;
    auto fail = [&](const std::string& what) {
        std::string message = systemError(what);
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        throw FileError(message);
    };
    if (::fchmod(fd, 0644) != 0) fail("cannot set the mode of " + temporary);
    if (!writeAll(fd, content)) fail("cannot write " + temporary);
    if (::fsync(fd) != 0) fail("cannot flush " + temporary);
    if (::close(fd) != 0) {
        fd = -1;
        fail("cannot close " + temporary);
    }
    fd = -1;
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail("cannot replace " + path.string());
    // The rename itself reaches the disk with the directory entry.
    int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace engine
