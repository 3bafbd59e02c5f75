/*
 * Wraps SQLite's default file layer in a second one that can make chosen operations fail on
 * demand. settingsVfsName registers it once; after that, a file opened through it carries this
 * wrapper's method table, with the system's own file open behind it. Reads, writes, truncations,
 * flushes, deletes and creating opens ask fileFaultActive about the path they work on, and the
 * rest go straight through.
 */
#include "engine/settings/sqlite_files.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

#include "engine/platform/file_faults.h"

namespace engine::detail {

namespace {

// Our file wraps the system layer's file, which lives right after it in the same block.
struct File {
    // Must stay the first member: SQLite holds a sqlite3_file*, and self casts that same address
    // back to File*.
    sqlite3_file base;
    sqlite3_file* real;
    // Owned by this file: made in xOpen, freed in xClose. It is a pointer because SQLite supplies
    // raw memory and runs no constructor or destructor on it.
    std::string* path;
};

// A null name asks SQLite for its default layer. makeVfs calls this before it registers the
// wrapper, so the cached answer cannot be the wrapper itself.
sqlite3_vfs* systemVfs() {
    static sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

File* self(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
const std::string& pathOf(sqlite3_file* f) {
    static const std::string none;
    return self(f)->path ? *self(f)->path : none;
}

int xClose(sqlite3_file* f) {
    // The system file is closed before the path is freed, and its result is what SQLite sees; the
    // path goes even when that close fails.
    int rc = self(f)->real->pMethods ? self(f)->real->pMethods->xClose(self(f)->real) : SQLITE_OK;
    delete self(f)->path;
    self(f)->path = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    int rc = self(f)->real->pMethods->xRead(self(f)->real, buffer, amount, offset);
    // Only a read that succeeded is cut short; errors and genuine short reads keep their own code.
    // For an amount of 4096, bytes 0 to 2047 stay and 2048 to 4095 become zero; for 5, two bytes
    // stay and three are zeroed.
    if (rc == SQLITE_OK && fileFaultActive(FileFault::TruncatedRead, pathOf(f))) {
        // SQLite's contract for a short read: the missing part reads as zeros.
        std::memset(static_cast<char*>(buffer) + amount / 2, 0,
                    static_cast<std::size_t>(amount - amount / 2));
        return SQLITE_IOERR_SHORT_READ;
    }
    return rc;
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Both faults return before the system layer is called, so no part of the buffer reaches the
    // disk. With both active, the full disk is the one reported.
    if (fileFaultActive(FileFault::DiskFull, pathOf(f))) return SQLITE_FULL;
    if (fileFaultActive(FileFault::ReadOnly, pathOf(f))) return SQLITE_READONLY;
    return self(f)->real->pMethods->xWrite(self(f)->real, buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (fileFaultActive(FileFault::ReadOnly, pathOf(f))) return SQLITE_READONLY;
    return self(f)->real->pMethods->xTruncate(self(f)->real, size);
}
int xSync(sqlite3_file* f, int flags) {
    // The real flush is skipped, but earlier writes have already gone to the system's file and
    // stay there.
    if (fileFaultActive(FileFault::FsyncFails, pathOf(f))) return SQLITE_IOERR_FSYNC;
    return self(f)->real->pMethods->xSync(self(f)->real, flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return self(f)->real->pMethods->xFileSize(self(f)->real, size);
}
int xLock(sqlite3_file* f, int level) {
    return self(f)->real->pMethods->xLock(self(f)->real, level);
}
int xUnlock(sqlite3_file* f, int level) {
    return self(f)->real->pMethods->xUnlock(self(f)->real, level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return self(f)->real->pMethods->xCheckReservedLock(self(f)->real, out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return self(f)->real->pMethods->xFileControl(self(f)->real, op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return self(f)->real->pMethods->xSectorSize(self(f)->real);
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return self(f)->real->pMethods->xDeviceCharacteristics(self(f)->real);
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return self(f)->real->pMethods->xShmMap(self(f)->real, region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return self(f)->real->pMethods->xShmLock(self(f)->real, offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    self(f)->real->pMethods->xShmBarrier(self(f)->real);
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return self(f)->real->pMethods->xShmUnmap(self(f)->real, deleteFlag);
}
// Memory-mapped reads would bypass xRead, so the wrapper offers version 2 only.
const sqlite3_io_methods methods = {
    2,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    nullptr,
    nullptr,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = self(f);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until there is
    // a system file to close.
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->path = nullptr;
    const std::string path = name ? name : "";
    if ((flags & SQLITE_OPEN_CREATE) && fileFaultActive(FileFault::ReadOnly, path)) {
        // A read-only directory: a file that is not there cannot be made.
        int exists = 0;
        // A failed check counts as absence. A file that does exist goes on to open normally, and
        // the fault then shows up in xWrite and xTruncate.
        if (systemVfs()->xAccess(systemVfs(), path.c_str(), SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK ||
            !exists)
            return SQLITE_CANTOPEN;
    }
    // The original pointer is passed, not the copied string: SQLite keeps URI parameters behind
    // the name, and a null name asks the system layer to choose a temporary file.
    int rc = systemVfs()->xOpen(systemVfs(), name, file->real, flags, outFlags);
    // Tests the system file's methods and not rc, because a failed open may still leave a file
    // that needs closing. Setting our table then makes SQLite call xClose, which also frees the
    // path.
    if (file->real->pMethods) {
        file->path = new std::string(path);
        file->base.pMethods = &methods;
    }
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // Refused before the disk is touched, so the file remains.
    if (fileFaultActive(FileFault::ReadOnly, name ? name : "")) return SQLITE_IOERR_DELETE;
    return systemVfs()->xDelete(systemVfs(), name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return systemVfs()->xAccess(systemVfs(), name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return systemVfs()->xFullPathname(systemVfs(), name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) {
    return systemVfs()->xDlOpen(systemVfs(), name);
}
void xDlError(sqlite3_vfs*, int n, char* out) {
    systemVfs()->xDlError(systemVfs(), n, out);
}
// A function that returns a pointer to a function, written in the form SQLite declares for this
// slot.
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return systemVfs()->xDlSym(systemVfs(), handle, symbol);
}
void xDlClose(sqlite3_vfs*, void* handle) {
    systemVfs()->xDlClose(systemVfs(), handle);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
    return systemVfs()->xRandomness(systemVfs(), n, out);
}
int xSleep(sqlite3_vfs*, int microseconds) {
    return systemVfs()->xSleep(systemVfs(), microseconds);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return systemVfs()->xCurrentTime(systemVfs(), out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return systemVfs()->xGetLastError ? systemVfs()->xGetLastError(systemVfs(), n, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return systemVfs()->xCurrentTimeInt64(systemVfs(), out);
}

sqlite3_vfs* makeVfs() {
    // Static because SQLite keeps the pointer after registration and does not copy the structure.
    static sqlite3_vfs vfs{};
    sqlite3_vfs* system = systemVfs();
    vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file: File first, then the system's own structure,
    // which xOpen reaches as file + 1. If File took 24 bytes and the system's 120, each block
    // would be 144.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + system->szOsFile;
    vfs.mxPathname = system->mxPathname;
    vfs.zName = "ridgeline-files";
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = xDlOpen;
    vfs.xDlError = xDlError;
    vfs.xDlSym = xDlSym;
    vfs.xDlClose = xDlClose;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 0 leaves the default layer as it was, so only connections that ask for this name go
    // through the wrapper.
    sqlite3_vfs_register(&vfs, 0);
    return &vfs;
}

}  // namespace

const char* settingsVfsName() {
    // The static makes registration happen once, however often the name is asked for.
    static sqlite3_vfs* vfs = makeVfs();
    return vfs->zName;
}

}  // namespace engine::detail
