#pragma once
// Whole-file reads and crash-safe replacement of a file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A file operation that failed; the message names the file and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file as bytes. Throws FileError when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);

// The content of a regular file of at most `maxBytes`. A FIFO, a device, a directory or a
// larger file is refused without reading it, so a hostile path can neither block the game
// nor make it read without end. Throws FileError.
std::string readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// Who may read a written file: everyone (the catalogue, captures, screenshots, reports) or
// the owner alone.
enum class FileMode { Shared, Private };

// Throws FileError when `path` names something other than a regular file or nothing: a
// symbolic link (wherever it points), a FIFO, a device, a directory or a socket. Replacing
// such an entry would silently turn it into a plain file, so every writer refuses it.
void checkReplaceableTarget(const std::filesystem::path& path);

// The one way the game writes a file. Bytes go to a temporary file created exclusively next
// to the target (".NAME.XXXXXX", never following a link planted under that name); commit()
// flushes it to disk and renames it over the target, so a crash leaves either the old or the
// new content and a reader never sees half a file. Destroyed uncommitted, or on any failure,
// the temporary file is removed and the target untouched. Throws FileError.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& target, FileMode mode = FileMode::Shared);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends to what is written so far.
    void write(std::string_view bytes);
    // Overwrites bytes already written (a header whose sizes are known only at the end).
    void writeAt(std::uint64_t offset, std::string_view bytes);
    std::uint64_t size() const { return size_; }
    void commit();

private:
    void abandon(const std::string& what, int error);

    std::string target_;
    std::string directory_;
    std::string temporary_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    bool committed_ = false;
};

// Writes `content` through an AtomicFileWriter. Throws FileError.
void writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                         FileMode mode = FileMode::Shared);

// Removes the temporary files a killed writeFileAtomically of `path` left behind. Returns how
// many were removed.
int removeLeftoverTemporaries(const std::filesystem::path& path);

// A directory path without trailing separators ("/" stays "/").
std::string withoutTrailingSeparator(std::string path);

}  // namespace engine
