#pragma once
// A disk that says no: an SQLite file system over the default one that refuses chosen writes or
// syncs the way a full or failing disk does (SQLITE_FULL for ENOSPC, SQLITE_IOERR_* for EIO).
// While one lives it is SQLite's default, so the real store opens its real file through it.
#include <sqlite3.h>

class FaultyDisk {
public:
    enum class Op { Write, Sync };

    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // From now on the nth write (or sync) fails with `rc`, counted from 1 after this call; with
    // `stays`, every one after it too (a disk that stays full).
    void failAt(Op op, int nth, int rc, bool stays = false);
    // Every write and sync succeeds again (space was freed); the counts start again.
    void heal();
    // Writes and syncs seen since the last failAt or heal, failed ones included.
    int seen(Op op) const { return op == Op::Write ? writes_ : syncs_; }
    int refused() const { return refused_; }

    // What the files do, for the shim's own use.
    int onWrite();
    int onSync();

private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    Op op_ = Op::Write;
    int nth_ = 0;  // 0: nothing fails
    int rc_ = SQLITE_OK;
    bool stays_ = false;
    int writes_ = 0, syncs_ = 0, refused_ = 0;
};
