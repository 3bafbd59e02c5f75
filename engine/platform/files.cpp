#include "engine/platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/platform/file_faults.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string systemError(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

[[noreturn]] void fail(const std::string& what, int error) {
    throw FileError(systemError(what, error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

std::string temporaryPrefix(const fs::path& path) {
    // Appended piece by piece: `"." + name + "."` makes GCC warn of an overlapping copy.
    const std::string name = path.filename().string();
    std::string prefix;
    prefix.reserve(name.size() + 2);
    prefix.push_back('.');
    prefix.append(name);
    prefix.push_back('.');
    return prefix;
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

std::string readRegularFile(const fs::path& path, std::size_t maxBytes) {
    const std::string name = path.string();
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type check below refuses it.
    Descriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) fail("cannot open " + name, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) fail("cannot read " + name, errno);
    if (!S_ISREG(st.st_mode)) throw FileError(name + " is not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        throw FileError(name + " is larger than " + std::to_string(maxBytes) + " bytes");
    std::string content;
    content.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::read(fd.get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot read " + name, errno);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (fileFaultActive(FileFault::TruncatedRead, name)) done /= 2;
    // A file that shrank while it was read is read as far as it went.
    content.resize(done);
    return content;
}

void writeFileAtomically(const fs::path& path, std::string_view content) {
    const fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string target = path.string();
    if (fileFaultActive(FileFault::ReadOnly, target))
        fail("cannot create a temporary file in " + directory.string(), EROFS);
    std::string pattern = (directory / (temporaryPrefix(path) + "XXXXXX")).string();
    Descriptor fd(::mkstemp(pattern.data()));
    if (fd.get() < 0) fail("cannot create a temporary file in " + directory.string(), errno);
    const std::string temporary = pattern;
    auto abandon = [&](const std::string& what, int error) {
        ::close(fd.release());
        ::unlink(temporary.c_str());
        fail(what, error);
    };
    if (fileFaultActive(FileFault::KillBeforeWrite, target)) ::raise(SIGKILL);
    if (::fchmod(fd.get(), 0644) != 0) abandon("cannot set the mode of " + temporary, errno);
    std::size_t done = 0;
    while (done < content.size()) {
        if (fileFaultActive(FileFault::DiskFull, target)) abandon("cannot write " + temporary, ENOSPC);
        ssize_t n = ::write(fd.get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) abandon("cannot write " + temporary, n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    if (fileFaultActive(FileFault::FsyncFails, target)) abandon("cannot flush " + temporary, EIO);
    if (::fsync(fd.get()) != 0) abandon("cannot flush " + temporary, errno);
    if (::close(fd.release()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        fail("cannot close " + temporary, error);
    }
    if (fileFaultActive(FileFault::KillBeforeRename, target)) ::raise(SIGKILL);
    const int renameError = fileFaultActive(FileFault::RenameFails, target)    ? EIO
                            : ::rename(temporary.c_str(), target.c_str()) != 0 ? errno
                                                                               : 0;
    if (renameError != 0) {
        ::unlink(temporary.c_str());
        fail("cannot replace " + target, renameError);
    }
    // The rename itself reaches the disk with the directory entry.
    Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    if (fileFaultActive(FileFault::KillAfterRename, target)) ::raise(SIGKILL);
}

int removeLeftoverTemporaries(const fs::path& path) {
    const fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string prefix = temporaryPrefix(path);
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // mkstemp's six characters after the prefix, nothing else.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (fs::remove(it->path(), typeError)) ++removed;
    }
    return removed;
}

}  // namespace engine
