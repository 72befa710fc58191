/*
 * Puts a layer between SQLite and the real disk that can refuse a chosen write or sync with a
 * chosen error code. While a FaultyDisk exists it is SQLite's default VFS, and files opened
 * through it carry a pointer back to it beside the real file. Writes and syncs first ask that
 * disk's counters, and the other calls go straight to the real VFS or file. A test constructs the
 * disk before opening its database, arms a failure with failAt, and lifts it with heal.
 */
#include "tests/prefs/FaultyDisk.h"

#include <cstddef>
#include <cstdlib>

namespace {

// SQLite sees only the sqlite3_file at the front, so base must stay the first member for the casts
// below to hold. The real file is not a separate allocation: real points just past this struct, in
// the same block.
struct ShimFile {
    sqlite3_file base;
    FaultyDisk* disk;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }
FaultyDisk* diskOf(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->disk; }

int shimClose(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int shimRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return realOf(f)->pMethods->xRead(realOf(f), p, n, at); }
int shimWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    // The disk is asked before the real file is touched, so a refused write leaves no partial data
    // behind.
    if (int rc = diskOf(f)->onWrite(); rc != SQLITE_OK) return rc;
    return realOf(f)->pMethods->xWrite(realOf(f), p, n, at);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
int shimSync(sqlite3_file* f, int flags) {
    // A refused sync is not passed on, though the writes before it have already reached the real
    // file.
    if (int rc = diskOf(f)->onSync(); rc != SQLITE_OK) return rc;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int shimLock(sqlite3_file* f, int lock) { return realOf(f)->pMethods->xLock(realOf(f), lock); }
int shimUnlock(sqlite3_file* f, int lock) { return realOf(f)->pMethods->xUnlock(realOf(f), lock); }
int shimCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int shimFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int shimSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int shimDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, p);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) { return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags); }
void shimShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int shimShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
int shimFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return realOf(f)->pMethods->xFetch(realOf(f), at, n, p); }
int shimUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), at, p); }

// Entries are matched by position, so their order must follow sqlite3_io_methods. Version 3 tells
// SQLite that the shared memory and fetch entries are there to be used.
const sqlite3_io_methods kShimMethods = {
    3,           shimClose,          shimRead,   shimWrite,       shimTruncate,          shimSync,
    shimFileSize, shimLock,          shimUnlock, shimCheckReservedLock, shimFileControl, shimSectorSize,
    shimDeviceCharacteristics,       shimShmMap, shimShmLock,     shimShmBarrier,        shimShmUnmap,
    shimFetch,   shimUnfetch,
};

// The real VFS has to be handed itself, not the shim, since its methods may look at their own
// pAppData.
sqlite3_vfs* realVfs(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }

int shimOpen(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags);
int shimDelete(sqlite3_vfs* v, const char* name, int syncDir) { return realVfs(v)->xDelete(realVfs(v), name, syncDir); }
int shimAccess(sqlite3_vfs* v, const char* name, int flags, int* out) { return realVfs(v)->xAccess(realVfs(v), name, flags, out); }
int shimFullPathname(sqlite3_vfs* v, const char* name, int n, char* out) {
    return realVfs(v)->xFullPathname(realVfs(v), name, n, out);
}
void* shimDlOpen(sqlite3_vfs* v, const char* name) { return realVfs(v)->xDlOpen(realVfs(v), name); }
void shimDlError(sqlite3_vfs* v, int n, char* out) { realVfs(v)->xDlError(realVfs(v), n, out); }
void (*shimDlSym(sqlite3_vfs* v, void* h, const char* sym))(void) { return realVfs(v)->xDlSym(realVfs(v), h, sym); }
void shimDlClose(sqlite3_vfs* v, void* h) { realVfs(v)->xDlClose(realVfs(v), h); }
int shimRandomness(sqlite3_vfs* v, int n, char* out) { return realVfs(v)->xRandomness(realVfs(v), n, out); }
int shimSleep(sqlite3_vfs* v, int us) { return realVfs(v)->xSleep(realVfs(v), us); }
int shimCurrentTime(sqlite3_vfs* v, double* out) { return realVfs(v)->xCurrentTime(realVfs(v), out); }
int shimGetLastError(sqlite3_vfs* v, int n, char* out) { return realVfs(v)->xGetLastError(realVfs(v), n, out); }
int shimCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) { return realVfs(v)->xCurrentTimeInt64(realVfs(v), out); }
int shimSetSystemCall(sqlite3_vfs* v, const char* name, sqlite3_syscall_ptr p) {
    return realVfs(v)->xSetSystemCall(realVfs(v), name, p);
}
sqlite3_syscall_ptr shimGetSystemCall(sqlite3_vfs* v, const char* name) { return realVfs(v)->xGetSystemCall(realVfs(v), name); }
const char* shimNextSystemCall(sqlite3_vfs* v, const char* name) { return realVfs(v)->xNextSystemCall(realVfs(v), name); }

FaultyDisk* g_disk = nullptr;  // the one that is SQLite's default now

int shimOpen(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // The file keeps this pointer for its whole life, so the disk must outlive the connections
    // opened through it.
    shim->disk = g_disk;
    // With 8-byte pointers ShimFile takes 24 bytes, so the real file starts at offset 24 of the
    // block SQLite allocated.
    shim->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(ShimFile));
    shim->base.pMethods = nullptr;
    int rc = realVfs(v)->xOpen(realVfs(v), name, shim->real, flags, outFlags);
    // SQLite calls xClose after a failed open too if pMethods is set. Following the real file
    // here, rather than rc, gets it closed exactly when it needs to be.
    if (shim->real->pMethods) shim->base.pMethods = &kShimMethods;
    return rc;
}

}  // namespace

FaultyDisk::FaultyDisk() {
    real_ = sqlite3_vfs_find(nullptr);
    // A second disk would find the first as the default and wrap it, and both would share g_disk.
    if (!real_ || g_disk) std::abort();  // one at a time, over the real disk
    g_disk = this;
    vfs_.iVersion = 3;
    // SQLite allocates this many bytes for each file, so it must cover the shim and the real file
    // behind it.
    vfs_.szOsFile = int(sizeof(ShimFile)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "faulty-disk";
    vfs_.pAppData = real_;
    vfs_.xOpen = shimOpen;
    vfs_.xDelete = shimDelete;
    vfs_.xAccess = shimAccess;
    vfs_.xFullPathname = shimFullPathname;
    vfs_.xDlOpen = shimDlOpen;
    vfs_.xDlError = shimDlError;
    vfs_.xDlSym = shimDlSym;
    vfs_.xDlClose = shimDlClose;
    vfs_.xRandomness = shimRandomness;
    vfs_.xSleep = shimSleep;
    vfs_.xCurrentTime = shimCurrentTime;
    vfs_.xGetLastError = shimGetLastError;
    vfs_.xCurrentTimeInt64 = shimCurrentTimeInt64;
    vfs_.xSetSystemCall = shimSetSystemCall;
    vfs_.xGetSystemCall = shimGetSystemCall;
    vfs_.xNextSystemCall = shimNextSystemCall;
    // The 1 makes this the default, so code that opens a database without naming a VFS goes
    // through it unchanged.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&vfs_);
    // Registering the real VFS again with 1 makes it the default once more, whichever one SQLite
    // fell back to.
    sqlite3_vfs_register(real_, 1);
    g_disk = nullptr;
}

// Counting starts afresh here, with nth counted from 1. With nth 3, writes 1 and 2 pass and write
// 3 returns rc; write 4 passes again unless stays is set, which refuses it and those after it.
void FaultyDisk::failAt(Op op, int nth, int rc, bool stays) {
    op_ = op;
    nth_ = nth;
    rc_ = rc;
    stays_ = stays;
    writes_ = syncs_ = refused_ = 0;
}

// An nth of 0 disarms both kinds of failure. The counters go back to zero as well, so read them
// before healing.
void FaultyDisk::heal() { failAt(Op::Write, 0, SQLITE_OK); }

// Counts calls, not bytes, across the files opened through this disk, and goes on counting when
// nothing is armed.
int FaultyDisk::onWrite() {
    ++writes_;
    if (op_ != Op::Write || nth_ <= 0 || writes_ < nth_ || (writes_ > nth_ && !stays_)) return SQLITE_OK;
    ++refused_;
    return rc_;
}

// Syncs have their own count, so writes in between do not bring an armed sync failure closer.
int FaultyDisk::onSync() {
    ++syncs_;
    if (op_ != Op::Sync || nth_ <= 0 || syncs_ < nth_ || (syncs_ > nth_ && !stays_)) return SQLITE_OK;
    ++refused_;
    return rc_;
}
