/*
 * Keeps one process-wide injected fault, set and cleared by a guard object, and tells whether it
 * applies to a given path.
 */
#include "engine/platform/file_faults.h"

namespace engine {

namespace {
struct Injected {
    FileFault fault = FileFault::None;
    std::string fragment;
};
Injected& injected() {
    static Injected i;
    return i;
}
}  // namespace

bool fileFaultActive(FileFault fault, const std::string& path) {
    const Injected& i = injected();
    if (i.fault == FileFault::None || i.fault != fault) return false;
    return i.fragment.empty() || path.find(i.fragment) != std::string::npos;
}

ScopedFileFault::ScopedFileFault(FileFault fault, std::string pathFragment) {
    injected() = Injected{fault, std::move(pathFragment)};
}

ScopedFileFault::~ScopedFileFault() {
    // Clears the fault instead of restoring an earlier one, so guards must not nest.
    injected() = Injected{};
}

}  // namespace engine
