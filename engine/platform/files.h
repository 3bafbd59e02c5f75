#pragma once
// Whole-file reads and crash-safe replacement of a file.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A file that cannot be read, written or replaced; the message names the path and cause.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file as bytes. Throws FileError when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);
// Writes a temporary file next to `path`, flushes it to disk and renames it over `path`,
// so a crash leaves either the old or the new content. Throws FileError.
void writeFileAtomically(const std::filesystem::path& path, std::string_view content);
// A directory path without trailing separators ("/" stays "/").
std::string withoutTrailingSeparator(std::string path);

}  // namespace engine
