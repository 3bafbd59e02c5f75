/*
 * Reads files whole and replaces them through a temporary sibling that is renamed over the target.
 * A writer opens its temporary in the constructor, takes bytes by offset and publishes them in
 * commit(), which flushes, closes, checks the target again, renames and then syncs the directory.
 * The open descriptor, the temporary's name and the committed flag tell the destructor what is
 * left to clean up. A killed process runs no destructor, so removeLeftoverTemporaries finds such
 * files later by their name pattern.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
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

// Closes its descriptor at the end of the scope, also when a check in between throws. The negative
// result of a failed open is held but not closed.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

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

// Repeated separators go too: "saves//" becomes "saves". An empty path stays empty.
std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("cannot open " + path.string());
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file is no error: inserting nothing sets the fail bit of `content`, not of `in`,
    // and the result is an empty string.
    if (in.bad()) throw FileError("cannot read " + path.string());
    return content.str();
}

std::string readRegularFile(const fs::path& path, std::size_t maxBytes) {
    const std::string name = path.string();
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type check below refuses it.
    Descriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) fail("cannot open " + name, errno);
    struct stat st {};
    // Type and size are taken from the open descriptor, not from the path, so they describe the
    // file that is read even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) fail("cannot read " + name, errno);
    if (!S_ISREG(st.st_mode)) throw FileError(name + " is not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        throw FileError(name + " is larger than " + std::to_string(maxBytes) + " bytes");
    std::string content;
    content.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    // Reads no further than the size measured above, so a file that grows meanwhile still cannot
    // exceed maxBytes. One read may return less than asked, hence the loop.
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

void checkReplaceableTarget(const fs::path& path) {
    const std::string name = path.string();
    if (path.filename().empty()) throw FileError(name + " names a directory, not a file");
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report the type of what it points
    // to.
    if (::lstat(name.c_str(), &st) != 0) {
        // Missing is the usual case; any other reason shows when the directory is written.
        return;
    }
    if (S_ISLNK(st.st_mode)) throw FileError(name + " is a symbolic link; it is not replaced");
    if (!S_ISREG(st.st_mode)) {
        const char* kind = S_ISDIR(st.st_mode)                          ? "a directory"
                           : S_ISFIFO(st.st_mode)                       ? "a FIFO"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                           : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                        : "not a regular file";
        throw FileError(name + " is " + kind + "; it is not replaced");
    }
}

AtomicFileWriter::AtomicFileWriter(const fs::path& target, FileMode mode) : target_(target.string()) {
    // A bare name such as "save.dat" has no parent path. The temporary must be in the target's
    // directory, because a rename cannot cross file systems.
    directory_ = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    checkReplaceableTarget(target);
    if (fileFaultActive(FileFault::ReadOnly, target_))
        fail("cannot create a temporary file in " + directory_, EROFS);
    const mode_t bits = mode == FileMode::Private ? 0600 : 0644;
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    // sizeof counts the terminating null: 62 letters and digits give 63, so the last index drawn
    // is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    const std::string prefix = (fs::path(directory_) / temporaryPrefix(target)).string();
    // Starts as EEXIST to let the loop run. Only a name already taken draws again; any other error
    // ends the loop and is reported below.
    int error = EEXIST;
    // O_EXCL and O_NOFOLLOW: whatever already has the name, a file or a planted link, is
    // never opened; another name is drawn instead.
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i) name += letters[pick(random)];
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, bits);
        if (fd_ >= 0) {
            // Stored only once the exclusive create has succeeded, so cleanup never unlinks a file
            // this writer did not make.
            temporary_ = name;
            break;
        }
        error = errno;
    }
    if (fd_ < 0) fail("cannot create a temporary file in " + directory_, error);
    if (fileFaultActive(FileFault::KillBeforeWrite, target_)) ::raise(SIGKILL);
    // The umask must not make a shared file private, nor a private one shared.
    if (::fchmod(fd_, bits) != 0) abandon("cannot set the mode of " + temporary_, errno);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    // After a commit temporary_ still holds the old name, which no longer belongs to this writer;
    // the flag keeps it from being unlinked.
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

// Cleans up by itself because the destructor does not run when the constructor throws. `error` is
// passed by value, since close and unlink may change errno. With fd_ at -1, later calls to write
// or commit are refused as closed.
void AtomicFileWriter::abandon(const std::string& what, int error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    fail(what, error);
}

void AtomicFileWriter::write(std::string_view bytes) {
    writeAt(size_, bytes);
}

void AtomicFileWriter::writeAt(std::uint64_t offset, std::string_view bytes) {
    if (fd_ < 0) throw FileError("cannot write " + target_ + ": the file is already closed");
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (fileFaultActive(FileFault::DiskFull, target_)) abandon("cannot write " + temporary_, ENOSPC);
        // pwrite leaves the file position alone and may write only part of the bytes; `done` moves
        // both the source and the offset on.
        ssize_t n =
            ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 carries no errno and would loop forever, so it is reported as an I/O
        // error.
        if (n <= 0) abandon("cannot write " + temporary_, n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    // Example: at size 100, 8 bytes at offset 0 leave the size at 100, while 8 bytes at offset 96
    // make it 104.
    size_ = std::max(size_, offset + bytes.size());
}

void AtomicFileWriter::commit() {
    if (fd_ < 0) throw FileError("cannot write " + target_ + ": the file is already closed");
    if (fileFaultActive(FileFault::FsyncFails, target_)) abandon("cannot flush " + temporary_, EIO);
    // Must come before the rename: otherwise a crash could leave the target's name on content that
    // never reached the disk.
    if (::fsync(fd_) != 0) abandon("cannot flush " + temporary_, errno);
    const int fd = fd_;
    // Given up before the close, so that neither abandon nor the destructor closes the number a
    // second time, when it may already belong to another file.
    fd_ = -1;
    if (::close(fd) != 0) abandon("cannot close " + temporary_, errno);
    if (fileFaultActive(FileFault::KillBeforeRename, target_)) ::raise(SIGKILL);
    // Looked at again: the target may have become a link or a FIFO while this was written.
    try {
        checkReplaceableTarget(target_);
    } catch (const FileError&) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        throw;
    }
    const int renameError = fileFaultActive(FileFault::RenameFails, target_)     ? EIO
                            : ::rename(temporary_.c_str(), target_.c_str()) != 0 ? errno
                                                                                 : 0;
    if (renameError != 0) abandon("cannot replace " + target_, renameError);
    committed_ = true;
    // The rename itself reaches the disk with the directory entry.
    Descriptor dir(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    if (fileFaultActive(FileFault::KillAfterRename, target_)) ::raise(SIGKILL);
}

void writeFileAtomically(const fs::path& path, std::string_view content, FileMode mode) {
    AtomicFileWriter file(path, mode);
    file.write(content);
    file.commit();
}

int removeLeftoverTemporaries(const fs::path& path) {
    const fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string prefix = temporaryPrefix(path);
    int removed = 0;
    std::error_code ec;
    // A directory that cannot be opened or read further sets ec and ends the loop; the count so
    // far is returned.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        // Example: for "save.dat" the prefix ".save.dat." has 10 characters, so ".save.dat.Ab3xYz"
        // with 16 matches and ".save.dat.old" with 13 does not.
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
