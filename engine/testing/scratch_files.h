#pragma once
// Files for tests that touch the disk: an empty directory of their own, and a file's bytes
// read without going through the engine's own file code (which is often what is tested).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::testing {

// An empty directory under the system's temporary directory, unique to this process and
// name; whatever an earlier run left there is removed first.
inline std::filesystem::path scratchDirectory(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("ridgeline-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace engine::testing
