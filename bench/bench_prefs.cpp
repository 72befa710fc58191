// Cost of one preference write as the game does it, against the other SQLite durability settings.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Preferences.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

// mkdtemp rewrites the X's of tmpl in place, so each benchmark call works in a directory of its
// own. Declare it before the store: locals are destroyed in reverse order, so the store is gone
// before its files are removed.
struct TempDir {
    fs::path dir;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "tivolan-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor ends the program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_PrefStoreWrite(benchmark::State& state) {
    TempDir tmp;
    std::string warning;
    auto store = engine::SqlitePreferenceStore::open((tmp.dir / "prefs.db").string(), warning);
    // After SkipWithError the timing loop does not run, so a store that is not on disk yields an
    // error instead of a misleadingly fast figure.
    if (!store->isPersistent()) state.SkipWithError("store not on disk");
    std::int64_t coins = 2000;
    // The value changes with each write (2010, 2020, ...), so no iteration stores what is already
    // there.
    for (auto _ : state) store->set("PlayerCoin", engine::PrefValue::ofInt64(coins += 10));
}
BENCHMARK(BM_PrefStoreWrite)->Unit(benchmark::kMicrosecond);

void BM_PrefStoreRead(benchmark::State& state) {
    TempDir tmp;
    std::string warning;
    auto store = engine::SqlitePreferenceStore::open((tmp.dir / "prefs.db").string(), warning);
    engine::Prefs::install(store.get());
    engine::Prefs::setString("settings_sfx", "1");
    for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::getString("settings_sfx", "1") == "1");
    // Prefs was handed a bare pointer, so it must be cleared before store goes out of scope.
    engine::Prefs::install(nullptr);
}
BENCHMARK(BM_PrefStoreRead);

// Opening a store of a played-in size: integrity check and load of every key.
void BM_PrefStoreOpen(benchmark::State& state) {
    TempDir tmp;
    std::string path = (tmp.dir / "prefs.db").string(), warning;
    {
        // The inner scope releases this store before the timed loop opens the same path again.
        auto store = engine::SqlitePreferenceStore::open(path, warning);
        for (int i = 0; i < state.range(0); ++i) store->set(std::string("stars_").append(std::to_string(i)), engine::PrefValue::ofInt(3));
    }
    // The returned store is a temporary, so its destruction is timed along with the opening.
    for (auto _ : state) benchmark::DoNotOptimize(engine::SqlitePreferenceStore::open(path, warning));
}
BENCHMARK(BM_PrefStoreOpen)->Arg(300)->Unit(benchmark::kMicrosecond);

// Raw SQLite with a given journal mode and sync level: arg 0 = DELETE/FULL, 1 = WAL/FULL, 2 = WAL/NORMAL.
void BM_RawSqliteWrite(benchmark::State& state) {
    static const char* kPragmas[] = {
        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;",
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;",
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;",
    };
    TempDir tmp;
    sqlite3* db = nullptr;
    sqlite3_open((tmp.dir / "raw.db").string().c_str(), &db);
    // The argument indexes kPragmas directly, so only 0 to 2 are valid. It runs before the table
    // is made, so all writes use the chosen mode.
    sqlite3_exec(db, kPragmas[state.range(0)], nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE p(k TEXT PRIMARY KEY, v) WITHOUT ROWID", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO p VALUES('PlayerCoin', ?1)", -1, &st, nullptr);
    double v = 0;
    for (auto _ : state) {
        // With no BEGIN around it, each step is a transaction of its own, so an iteration pays for
        // one whole commit. The key is fixed, so the table stays at one row.
        sqlite3_bind_double(st, 1, v += 1);
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("write failed");
        // A statement must be reset before it can be bound and stepped again.
        sqlite3_reset(st);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteWrite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
