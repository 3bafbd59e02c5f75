#pragma once
#include <string>

namespace engine {

// A test seam for the game's own file operations: the settings store (through its SQLite
// file layer) and the atomic file writer ask here before touching the disk, so a test can
// make the disk full, read-only or failing without replacing any library.
enum class FileFault {
    None,
    DiskFull,       // writes fail with "no space left"
    ReadOnly,       // writes and new files are refused
    RenameFails,    // replacing a file by a rename fails
    FsyncFails,     // flushing to the disk fails
    TruncatedRead,  // reads come back short
    // The process is killed (SIGKILL) at that step of an atomic replacement: tests of what
    // the next start finds.
    KillBeforeWrite,
    KillBeforeRename,
    KillAfterRename,
};

// Whether `fault` is injected for a file whose path contains the injected path fragment
// (every file when the fragment is empty).
bool fileFaultActive(FileFault fault, const std::string& path);

// Injects a fault for the guard's lifetime; only one at a time.
class ScopedFileFault {
public:
    explicit ScopedFileFault(FileFault fault, std::string pathFragment = "");
    ~ScopedFileFault();
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;
};

}  // namespace engine
