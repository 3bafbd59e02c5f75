#pragma once
// Whole-file reads and crash-safe replacement of a file.
#include <cstddef>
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

// Writes a temporary file next to `path` (".NAME.XXXXXX"), flushes it to disk and renames it
// over `path`, so a crash leaves either the old or the new content. On failure the old file
// is untouched and the temporary file removed. Throws FileError.
void writeFileAtomically(const std::filesystem::path& path, std::string_view content);

// Removes the temporary files a killed writeFileAtomically of `path` left behind. Returns how
// many were removed.
int removeLeftoverTemporaries(const std::filesystem::path& path);

// A directory path without trailing separators ("/" stays "/").
std::string withoutTrailingSeparator(std::string path);

}  // namespace engine
