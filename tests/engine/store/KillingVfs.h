// A SQLite VFS over the default one that kills the process with SIGKILL, as kill -9 would, right after
// its Nth write, sync or truncate since it was armed: a test can stop the save at every step of a fold,
// a close or the replay of an open, not only at random moments. Install it (as the default VFS) before
// the save opens, and only in a child process. It can also fail the next writes, syncs and truncates
// with an I/O error, as a failing disk would (FailNext), in any process, and its next reads (FailNextReads);
// FailOnly keeps those failures to one save's files.
#pragma once

#include <sqlite3.h>
#include <signal.h>
#include <unistd.h>

#include <string>

namespace killingvfs {

inline int countdown = 0;  // 0: disarmed
inline int failures = 0;   // steps still to fail
inline int readFailures = 0;
inline std::string failOnly;  // a save file whose own files alone fail; empty: every file
inline int mainOpens = 0;     // database files opened; a test sets it to 0 first
inline sqlite3_vfs* base = nullptr;

struct File {
    sqlite3_file self;
    bool failing;        // its writes, syncs, truncates and reads may fail
    sqlite3_file* real;  // the base VFS's file, in the memory right after this struct
};

inline sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

// True when this step is to fail instead of reaching the file.
inline bool Fails(sqlite3_file* file, int& count = failures) {
    if (count == 0 || !reinterpret_cast<File*>(file)->failing) return false;
    --count;
    return true;
}

inline int AfterStep(int code) {
    if (countdown > 0 && --countdown == 0) ::kill(::getpid(), SIGKILL);
    return code;
}

inline int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
inline int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    if (Fails(f, readFailures)) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), p, n, at);
}
inline int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    if (Fails(f)) return SQLITE_IOERR_WRITE;
    return AfterStep(Real(f)->pMethods->xWrite(Real(f), p, n, at));
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Fails(f)) return SQLITE_IOERR_TRUNCATE;
    return AfterStep(Real(f)->pMethods->xTruncate(Real(f), size));
}
inline int Sync(sqlite3_file* f, int flags) {
    if (Fails(f)) return SQLITE_IOERR_FSYNC;
    return AfterStep(Real(f)->pMethods->xSync(Real(f), flags));
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
inline int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
inline int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
inline int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
inline int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
inline int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
inline int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
inline int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
inline void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
inline int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
inline int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); }
inline int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

inline const sqlite3_io_methods kMethods = {
    3,         Close,    Read,      Write,    Truncate,    Sync,       FileSize,
    Lock,      Unlock,   CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics,
    ShmMap,    ShmLock,  ShmBarrier, ShmUnmap, Fetch,      Unfetch,
};

inline int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const std::string path = name ? name : "";
    file->failing = failOnly.empty() || path == failOnly || path == failOnly + "-wal" || path == failOnly + "-journal";
    if (flags & SQLITE_OPEN_MAIN_DB) ++mainOpens;
    const int code = base->xOpen(base, name, file->real, flags, outFlags);
    file->self.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return code;
}

// Makes this VFS the default for connections opened from now on, disarmed.
inline void Install() {
    static sqlite3_vfs vfs = [] {
        base = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v = *base;
        v.zName = "killing";
        v.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        v.xOpen = Open;
        return v;
    }();
    sqlite3_vfs_register(&vfs, 1);
}

// The kill comes after `steps` more writes, syncs or truncates.
inline void Arm(int steps) { countdown = steps; }
// The next `steps` writes, syncs or truncates fail with an I/O error, leaving the file as it was.
inline void FailNext(int steps) { failures = steps; }
inline void FailNextReads(int reads) { readFailures = reads; }
// Failures reach only `save` and its SQLite journals from now on; an empty path: every file again.
inline void FailOnly(const std::string& save) { failOnly = save; }

}  // namespace killingvfs
