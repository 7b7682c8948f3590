// Wraps each file of the default VFS; the mode is read at every call, so a test can fill the
// "disk" or make the "folder" read-only while a connection is open.
#include "FaultyVfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace testvfs {

namespace {
// Each wrapper reads this when it is called, so a change also reaches connections that are already
// open. Being atomic, it may be set while another thread is inside SQLite.
std::atomic<Mode> gMode{Mode::Normal};
// Set in name() before registration. Wrappers pass this pointer on, not their own VFS argument,
// because the default VFS expects its own object.
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;

// SQLite allocates the block and hands it back as sqlite3_file*, so base has to stay the first
// member for the casts to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // follows this struct in the same allocation
};

// Valid only for a handle that has been through xOpen, which is what fills in the inner pointer.
sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Closes the inner file only. The memory of both belongs to SQLite, so nothing is freed here.
int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
// A refused write returns before the real file is touched, so its bytes stay exactly as they were.
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (gMode == Mode::Full) return SQLITE_FULL;
    if (gMode == Mode::ReadOnly) return SQLITE_READONLY;
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s) {
    if (gMode == Mode::ReadOnly) return SQLITE_READONLY;
    return real(f)->pMethods->xTruncate(real(f), s);
}
int xSync(sqlite3_file* f, int fl) { return real(f)->pMethods->xSync(real(f), fl); }
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), i, sz, ext, p);
}
int xShmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* w = reinterpret_cast<File*>(f);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Clearing it first
    // keeps the early returns below from leading to a close of a file that never opened.
    w->base.pMethods = nullptr;
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    // A null name asks for a temporary file, which would have to be created, so it is refused just
    // like a missing one.
    if (gMode == Mode::ReadOnly) {
        if (!name || ::access(name, F_OK) != 0) {
            // Has to come after access(), which sets errno to ENOENT for a missing file.
            errno = EROFS;  // what the real call would leave behind
            return SQLITE_CANTOPEN;
        }
        // The file type bits stay and only the access bits change: READWRITE | CREATE | MAIN_DB is
        // 0x106 and becomes 0x101, READONLY | MAIN_DB.
        flags =
            (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_DELETEONCLOSE)) | SQLITE_OPEN_READONLY;
    }
    int rc = gReal->xOpen(gReal, name, w->real, flags, outFlags);
    if (rc != SQLITE_OK || !w->real->pMethods) return rc;
    // SQLite looks at iVersion before it uses the shared memory and fetch methods, so the wrapper
    // offers only what the real file has.
    gMethods.iVersion = w->real->pMethods->iVersion;
    w->base.pMethods = &gMethods;
    return SQLITE_OK;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (gMode == Mode::ReadOnly) return SQLITE_IOERR_DELETE;
    return gReal->xDelete(gReal, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    int rc = gReal->xAccess(gReal, name, flags, out);
    if (rc == SQLITE_OK && gMode == Mode::ReadOnly && flags == SQLITE_ACCESS_READWRITE) *out = 0;
    return rc;
}
int xFullPathname(sqlite3_vfs*, const char* n, int len, char* out) { return gReal->xFullPathname(gReal, n, len, out); }
void* xDlOpen(sqlite3_vfs*, const char* n) { return gReal->xDlOpen(gReal, n); }
void xDlError(sqlite3_vfs*, int n, char* m) { gReal->xDlError(gReal, n, m); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void) { return gReal->xDlSym(gReal, h, s); }
void xDlClose(sqlite3_vfs*, void* h) { gReal->xDlClose(gReal, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int xSleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return gReal->xCurrentTime(gReal, t); }
int xGetLastError(sqlite3_vfs*, int n, char* m) { return gReal->xGetLastError(gReal, n, m); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return gReal->xCurrentTimeInt64(gReal, t); }
}  // namespace

// The mode is shared by the whole process, so whoever sets a fault has to put Normal back.
void setMode(Mode m) { gMode = m; }

// The static initialiser runs once, even with several threads calling, and later calls return the
// same name.
const char* name() {
    static const char* registered = [] {
        // Null asks for the default VFS.
        gReal = sqlite3_vfs_find(nullptr);
        // Positional, so the order must match sqlite3_io_methods. Version 3 is the one that
        // includes xFetch and xUnfetch; xOpen replaces the number for the file it opens.
        gMethods = {3,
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
                    xFetch,
                    xUnfetch};
        std::memset(&gVfs, 0, sizeof gVfs);
        // Version 2 adds xCurrentTimeInt64 and stops short of the system call table, which stays
        // zeroed.
        gVfs.iVersion = 2;
        // Room for both structs in one block: if File takes 16 bytes, the real file starts at byte
        // 16, where w + 1 points in xOpen.
        gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
        gVfs.mxPathname = gReal->mxPathname;
        gVfs.zName = "qv-faulty";
        gVfs.xOpen = xOpen;
        gVfs.xDelete = xDelete;
        gVfs.xAccess = xAccess;
        gVfs.xFullPathname = xFullPathname;
        gVfs.xDlOpen = xDlOpen;
        gVfs.xDlError = xDlError;
        gVfs.xDlSym = xDlSym;
        gVfs.xDlClose = xDlClose;
        gVfs.xRandomness = xRandomness;
        gVfs.xSleep = xSleep;
        gVfs.xCurrentTime = xCurrentTime;
        gVfs.xGetLastError = xGetLastError;
        gVfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // The 0 keeps the default VFS as the default, so connections opened without this name
        // never meet the faults.
        sqlite3_vfs_register(&gVfs, 0);
        return gVfs.zName;
    }();
    return registered;
}

}  // namespace testvfs
