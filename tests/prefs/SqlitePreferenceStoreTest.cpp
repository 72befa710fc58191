/*
 * Exercises the SQLite preference store on real files, each test in its own temporary folder. The
 * usual path is to write through one store, close it or have its process killed, then open the
 * same path again and compare what comes back. Kill tests do their writing in a forked child, so
 * no destructor or orderly close can help the data reach the file. Other tests hand the store
 * damaged, foreign, older or unwritable files and check both its warning and what it leaves on
 * disk. Where the Prefs facade is used it holds a plain pointer, so a test that closes its store
 * midway uninstalls it first.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>

#include <sqlite3.h>

#include "platform/Preferences.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Owns the folder and the database path inside it. The database is not created here, because
// several tests need to put their own file, or nothing, at that path first.
class SqlitePrefs : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "tivolan-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so it needs a writable buffer,
        // and dir can be taken from tmpl only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "prefs.db").string();
    }
    // A test may end with its store still installed, so the facade is cleared before the next one
    // runs. The error_code overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        Prefs::install(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Opens the store where nothing may be wrong: any warning, or a store that does not write to
    // disk, fails the test. It uses EXPECT because ASSERT returns without a value and cannot be
    // used in a function that returns one.
    std::unique_ptr<SqlitePreferenceStore> openClean() {
        std::string warning;
        auto store = SqlitePreferenceStore::open(path, warning);
        EXPECT_EQ(warning, "");
        EXPECT_TRUE(store->isPersistent());
        return store;
    }

    // Binary mode matters here and in writeFile, since the results are compared and patched byte
    // by byte.
    static std::string readFile(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void writeFile(const std::string& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    fs::path dir;
    std::string path;
};

// Runs `body` in a child process and expects the child to die of SIGKILL.
void expectKilledChild(const std::function<void()>& body) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child must never return from here, or it would carry on running the remaining tests
    // beside the parent. _exit also skips the exit handlers inherited from the parent.
    if (pid == 0) {
        body();
        _exit(3);  // body is expected to kill itself
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A normal exit means the body never reached its kill. The code tells why: 3 if the body
    // simply returned, 4 if it found its store unusable or a write refused.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

}  // namespace

// Covers death of the process, not loss of power: data already handed to the system outlives a
// SIGKILL, while data still held in the process does not.
TEST_F(SqlitePrefs, WriteSurvivesSigkillRightAfterItReturns) {
    {  // an earlier value, so the killed write is an overwrite as well as new keys
        auto store = openClean();
        store->set("PlayerCoin", PrefValue::ofFloat(2000.0f));
    }
    // The first store is closed before this fork, because an SQLite connection must not be carried
    // into a child process.
    expectKilledChild([&] {
        std::string warning;
        auto store = SqlitePreferenceStore::open(path, warning);
        if (!warning.empty() || !store->isPersistent()) _exit(4);
        store->set("PlayerCoin", PrefValue::ofFloat(2150.5f));
        store->set("levelOn", PrefValue::ofInt(12));
        store->set("settings_music", PrefValue::ofString("0"));
        raise(SIGKILL);
    });

    // openClean also demands that the files left by the killed process are picked up without a
    // warning.
    auto store = openClean();
    EXPECT_EQ(store->get("PlayerCoin"), PrefValue::ofFloat(2150.5f));
    EXPECT_EQ(store->get("levelOn"), PrefValue::ofInt(12));
    EXPECT_EQ(store->get("settings_music"), PrefValue::ofString("0"));
}

// Here the kill lands at a moment the child does not choose, possibly in the middle of a write.
// The pipe tells the parent which writes had returned by then.
TEST_F(SqlitePrefs, EveryAcknowledgedWriteSurvivesAKillFromOutside) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        std::string warning;
        auto store = SqlitePreferenceStore::open(path, warning);
        for (int i = 0;; ++i) {
            store->set("n", PrefValue::ofInt(i));
            store->set("k" + std::to_string(i % 50), PrefValue::ofInt(i));
            // The number is sent only after both sets have returned, so whatever the parent reads
            // is a promise already made.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(5);
        }
    }
    // The parent gives up its copy of the write end. Otherwise a child that died early would leave
    // the read below waiting for ever instead of ending.
    close(fds[1]);
    int last = -1, got = 0;
    // Takes at most 40 acknowledgements, so last is 39 when all of them arrive. The child keeps
    // writing meanwhile and may be well past that when it is killed.
    for (int n = 0; n < 40 && read(fds[0], &got, sizeof got) == sizeof got; ++n) last = got;
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(last, 0);

    auto store = openClean();
    auto n = store->get("n");
    ASSERT_TRUE(n.has_value());
    // The child may have written more after its last acknowledgement, never less.
    EXPECT_GE(n->i, last);
    EXPECT_EQ(store->get("k" + std::to_string(last % 50)), PrefValue::ofInt(last));
}

TEST_F(SqlitePrefs, ValuesWrittenTogetherSurviveAKillTogether) {
    // A coin balance and what it bought must never be found apart.
    for (int round = 0; round < 8; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            std::string warning;
            auto store = SqlitePreferenceStore::open(path, warning);
            // Continues from the stored number: if the last round left n at 30, this one starts at
            // 31. Restarting at 0 would let old values pass for new ones.
            int start = store->get("n") ? store->get("n")->i + 1 : 0;
            for (int i = start;; ++i) {
                // All three values derive from i, for example 12, -12 and "12", so a mixture of
                // two passes is visible at once.
                store->setAll({{"n", PrefValue::ofInt(i)},
                               {"coins", PrefValue::ofFloat(float(-i))},
                               {"item", PrefValue::ofString(std::to_string(i))}});
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(5);
            }
        }
        close(fds[1]);
        int last = -1, got = 0;
        // The kill comes later each round, after 5 acknowledgements in the first and 54 in the
        // last, which varies the point at which it strikes.
        for (int n = 0; n < 5 + round * 7 && read(fds[0], &got, sizeof got) == sizeof got; ++n) last = got;
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(fds[0]);

        auto store = openClean();
        auto n = store->get("n");
        ASSERT_TRUE(n.has_value());
        EXPECT_GE(n->i, last);
        // Compared with the n that was found, not with last: the child may have finished further
        // groups, but the three must belong to the same one. The store closes at the end of the
        // round, before the next fork.
        EXPECT_EQ(store->get("coins"), PrefValue::ofFloat(float(-n->i)));
        EXPECT_EQ(store->get("item"), PrefValue::ofString(std::to_string(n->i)));
    }
}

TEST_F(SqlitePrefs, ValuesWrittenTogetherAreReadBackAfterReopening) {
    {
        auto store = openClean();
        store->set("a", PrefValue::ofInt(1));
        store->setAll({{"a", PrefValue::ofInt(2)}, {"b", PrefValue::ofString("x")}});
        // An empty group is accepted and changes nothing. The read after it shows that the live
        // store already answers with the new value, before any reopening.
        store->setAll({});
        EXPECT_EQ(store->get("a"), PrefValue::ofInt(2));
    }
    auto store = openClean();
    EXPECT_EQ(store->get("a"), PrefValue::ofInt(2));
    EXPECT_EQ(store->get("b"), PrefValue::ofString("x"));
}

// Each case puts a different unusable file at the path. Opening must keep its bytes under a new
// name, say so in one line, and go on with an empty store that works.
TEST_F(SqlitePrefs, DamagedFilesAreMovedAsideAndReplacedByAnEmptyStore) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    // The cases go from plainly foreign content to files that look more and more like a store. The
    // header case copies 16 characters so that the closing zero byte of SQLite's signature is
    // included, and with 4080 more it fills exactly 4096 bytes.
    const std::vector<Case> cases = {
        {"random bytes",
         [](const std::string& p) {
             // The fixed seed gives the same junk on each run, so a failure can be repeated.
             std::mt19937 rng(7);
             std::string junk(8192, '\0');
             for (char& c : junk) c = static_cast<char>(rng());
             writeFile(p, junk);
         }},
        {"text", [](const std::string& p) { writeFile(p, "settings_music=1\nPlayerCoin=2000\n"); }},
        {"database header then junk",
         [](const std::string& p) { writeFile(p, std::string("SQLite format 3", 16) + std::string(4080, 'x')); }},
        {"store with a damaged page",
         [](const std::string& p) {
             {
                 // The inner block closes the store before its bytes are read. Closing folds
                 // SQLite's log into the main file; read earlier, the file could lack most of the
                 // rows.
                 std::string w;
                 auto s = SqlitePreferenceStore::open(p, w);
                 for (int i = 0; i < 400; ++i) s->set("stars_" + std::to_string(i), PrefValue::ofString(std::string(40, 'a')));
             }
             std::string bytes = readFile(p);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites the second 4096-byte page from its ninth byte on. The first page, with
             // the file header, stays whole, so looking at the header alone would not reveal this
             // damage.
             for (std::size_t i = 4096 + 8; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(i * 31);
             writeFile(p, bytes);
         }},
        {"a database that is not ours",
         [](const std::string& p) {
             // A valid SQLite file, but without our mark and table.
             std::string w;
             { auto s = SqlitePreferenceStore::open(p + ".tmp", w); }
             // Starts from a file the store itself made and changes one byte of the application
             // id. Everything else stays valid, so the refusal has to come from the mark.
             std::string bytes = readFile(p + ".tmp");
             bytes[68] ^= 0x5a;  // application id, big-endian at offset 68 of the header
             writeFile(p, bytes);
             fs::remove(p + ".tmp");
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Empties the folder between cases, so that the name for the moved file starts again at
        // damaged-1.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path(), ec);
        c.damage(path);
        // A failed ASSERT inside a damage function leaves only that function, so the test has to
        // stop itself here.
        if (::testing::Test::HasFatalFailure()) return;
        // Taken before opening, because opening moves the file away.
        std::string original = readFile(path);

        std::string warning;
        auto store = SqlitePreferenceStore::open(path, warning);
        ASSERT_NE(store, nullptr);
        EXPECT_NE(warning, "");
        EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
        EXPECT_NE(warning.find("prefs.db.damaged-1"), std::string::npos) << warning;
        EXPECT_EQ(readFile(path + ".damaged-1"), original);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->all().empty());

        Prefs::install(store.get());
        EXPECT_EQ(Prefs::getString("settings_music", "1"), "1");
        EXPECT_EQ(Prefs::getFloat("PlayerCoin", 2000.0f), 2000.0f);
        Prefs::setInt("levelOn", 3);
        // The facade lets go before the store is destroyed, and the store is closed before
        // openClean opens the same file again.
        Prefs::install(nullptr);
        store.reset();

        // The replacement is a real store: it keeps what was written and opens without a warning.
        store = openClean();
        EXPECT_EQ(store->get("levelOn"), PrefValue::ofInt(3));
    }
}

TEST_F(SqlitePrefs, ASecondDamagedFileDoesNotOverwriteTheFirst) {
    writeFile(path, "first junk");
    std::string warning;
    SqlitePreferenceStore::open(path, warning).reset();
    // Clears away the replacement database and any log beside it, so the second junk file is
    // judged alone. Removing a file that is not there is no error.
    fs::remove(path);
    fs::remove(path + "-wal");
    writeFile(path, "second junk");
    SqlitePreferenceStore::open(path, warning).reset();
    EXPECT_NE(warning.find("prefs.db.damaged-2"), std::string::npos) << warning;
    EXPECT_EQ(readFile(path + ".damaged-1"), "first junk");
    EXPECT_EQ(readFile(path + ".damaged-2"), "second junk");
}

TEST_F(SqlitePrefs, UnusablePlaceRefusesEveryWriteWithOneWarning) {
    writeFile((dir / "file").string(), "x");
    fs::create_directories(dir / "folder" / "inside");
    const std::string places[] = {
        (dir / "file" / "prefs.db").string(),  // a folder that cannot exist: its parent is a file
        (dir / "folder").string(),             // a folder where the file should be
    };
    for (const std::string& bad : places) {
        SCOPED_TRACE(bad);
        std::string warning;
        auto store = SqlitePreferenceStore::open(bad, warning);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->isPersistent());
        EXPECT_NE(warning, "");
        EXPECT_EQ(warning.find('\n'), std::string::npos);
        // A place that cannot be used is not a damaged file. The warning must not call it one, and
        // the checks after the loop confirm that nothing was renamed.
        EXPECT_EQ(warning.find("damaged"), std::string::npos) << warning;
        // Nothing is shown as kept that is not.
        EXPECT_FALSE(store->set("P", PrefValue::ofInt(4)));
        EXPECT_FALSE(store->get("P").has_value());
        EXPECT_EQ(store->writeHealth().state, WriteHealth::State::ReadOnly);
    }
    // Nothing was moved or overwritten.
    EXPECT_EQ(readFile((dir / "file").string()), "x");
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
    EXPECT_FALSE(fs::exists(dir / "folder.damaged-1"));
}

TEST_F(SqlitePrefs, MissingFolderIsCreated) {
    path = (dir / "a" / "b" / "prefs.db").string();
    // The temporary store closes at the end of this statement, so the next line reads from the
    // file and not from memory.
    openClean()->set("x", PrefValue::ofInt(1));
    EXPECT_EQ(openClean()->get("x"), PrefValue::ofInt(1));
}

// The names include pairs that differ only in case, levelOn with levelon and P with p. A
// comparison that ignored case would merge them and leave three entries instead of five.
TEST_F(SqlitePrefs, KeysAreCaseSensitive) {
    {
        auto store = openClean();
        Prefs::install(store.get());
        Prefs::setInt("levelOn", 5);
        Prefs::setInt("SklevelOn", 2);
        Prefs::setInt("P", 7);
        Prefs::setInt("p", 1);
        Prefs::setInt("levelon", 9);
        Prefs::install(nullptr);
    }
    auto store = openClean();
    Prefs::install(store.get());
    EXPECT_EQ(Prefs::getInt("levelOn"), 5);
    EXPECT_EQ(Prefs::getInt("SklevelOn"), 2);
    EXPECT_EQ(Prefs::getInt("levelon"), 9);
    EXPECT_EQ(Prefs::getInt("P"), 7);
    EXPECT_EQ(Prefs::getInt("p"), 1);
    EXPECT_EQ(Prefs::getInt("LEVELON", -1), -1);
    EXPECT_EQ(store->all().size(), 5u);
}

TEST_F(SqlitePrefs, ValuesRoundTripThroughTheFile) {
    // Values at the edges of each type, plus keys and texts that careless handling would spoil: an
    // empty key, a quote, a zero byte inside a string. The PlayerCoin number needs the 64-bit
    // type, since a float near it moves in steps of 4 and would turn 33554462 into 33554464.
    const std::vector<std::pair<std::string, PrefValue>> values = {
        {"int min", PrefValue::ofInt(std::numeric_limits<int>::min())},
        {"int max", PrefValue::ofInt(std::numeric_limits<int>::max())},
        {"int neg", PrefValue::ofInt(-1)},
        {"i64 big", PrefValue::ofInt64(std::numeric_limits<std::int64_t>::max())},
        {"i64 min", PrefValue::ofInt64(std::numeric_limits<std::int64_t>::min())},
        {"PlayerCoin", PrefValue::ofInt64(33'554'462)},
        {"D_0", PrefValue::ofInt(-1)},
        {"f tenth", PrefValue::ofFloat(0.1f)},
        {"f coins", PrefValue::ofFloat(2147.8125f)},
        {"f third", PrefValue::ofFloat(-1.0f / 3.0f)},
        {"f max", PrefValue::ofFloat(FLT_MAX)},
        {"f tiny", PrefValue::ofFloat(std::numeric_limits<float>::denorm_min())},
        {"f negzero", PrefValue::ofFloat(-0.0f)},
        {"f inf", PrefValue::ofFloat(-std::numeric_limits<float>::infinity())},
        {"s empty", PrefValue::ofString("")},
        {"s utf8", PrefValue::ofString("Ünïcødé 漢字 🎯 ßpieler")},
        {"s nul", PrefValue::ofString(std::string("a\0b", 3))},
        {"s json", PrefValue::ofString(R"({"playerName":"O'Brien; DROP TABLE prefs;--","c":1})")},
        {"s long", PrefValue::ofString(std::string(200000, 'z'))},
        {"", PrefValue::ofString("empty key")},
        {"ключ", PrefValue::ofInt(42)},
    };
    {
        auto store = openClean();
        for (const auto& [k, v] : values) store->set(k, v);
    }
    auto store = openClean();
    for (const auto& [k, v] : values) {
        SCOPED_TRACE(k);
        auto got = store->get(k);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, v);
        if (v.type == PrefValue::Type::Float) {
            // Negative zero compares equal to zero, so the sign needs a check of its own.
            EXPECT_EQ(std::signbit(got->f), std::signbit(v.f));
        }
    }
    EXPECT_EQ(store->all().size(), values.size());

    // NaN does not compare equal to itself, so it gets its own check.
    store->set("f nan", PrefValue::ofFloat(std::nanf("")));
    store.reset();
    store = openClean();
    auto nan = store->get("f nan");
    ASSERT_TRUE(nan.has_value());
    EXPECT_EQ(nan->type, PrefValue::Type::Float);
    EXPECT_TRUE(std::isnan(nan->f));
}

TEST_F(SqlitePrefs, AKeyRewrittenWithAnotherTypeKeepsOnlyTheNewOne) {
    {
        auto store = openClean();
        store->set("PlayerAvatar", PrefValue::ofInt(3));
        store->set("PlayerAvatar", PrefValue::ofString("3"));
        store->set("a", PrefValue::ofFloat(0.5f));
        store->set("a", PrefValue::ofFloat(0.5f));  // unchanged: nothing to write, still there
    }
    auto store = openClean();
    Prefs::install(store.get());
    EXPECT_EQ(Prefs::getString("PlayerAvatar", "-"), "3");
    // A read of another type gives the caller's fallback; the string "3" is not converted to a
    // number.
    EXPECT_EQ(Prefs::getInt("PlayerAvatar", -7), -7);
    EXPECT_EQ(Prefs::getFloat("a", 0.0f), 0.5f);
    auto all = store->all();
    ASSERT_EQ(all.size(), 2u);
    // Entries come in byte order of their keys, where capitals sort before small letters, so
    // "PlayerAvatar" precedes "a".
    EXPECT_EQ(all[0].first, "PlayerAvatar");
    EXPECT_EQ(all[1].first, "a");
}

TEST_F(SqlitePrefs, AStoreOfTheFirstLayoutIsUpgradedInPlace) {
    // The layout of the first version, without 64-bit ints, as that version left it.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // This table accepts three type names and limits 'int' to 32 bits, so it would reject a
        // 64-bit entry. user_version 1 marks the layout and the application id marks the file as
        // the store's own.
        const char* sql =
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
            " type TEXT NOT NULL CHECK(type IN ('int', 'float', 'string')),"
            " value CHECK(CASE type WHEN 'int' THEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647"
            " WHEN 'float' THEN typeof(value) IN ('real', 'null') ELSE typeof(value) = 'text' END)) WITHOUT ROWID;"
            "PRAGMA application_id = 1417039974; PRAGMA user_version = 1; PRAGMA journal_mode = WAL;"
            "INSERT INTO prefs VALUES('PlayerCoin', 'float', 20500.0), ('levelOn', 'int', 12),"
            " ('PlayerName', 'string', 'SnowyFalcon');";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    {
        auto store = openClean();
        EXPECT_EQ(store->get("PlayerCoin"), PrefValue::ofFloat(20500.0f));
        EXPECT_EQ(store->get("levelOn"), PrefValue::ofInt(12));
        EXPECT_EQ(store->get("PlayerName"), PrefValue::ofString("SnowyFalcon"));
        // The old table's CHECK would refuse this type, so finding it after reopening shows that
        // the table itself was upgraded.
        store->set("PlayerCoin", PrefValue::ofInt64(20530));
    }
    auto store = openClean();
    EXPECT_EQ(store->get("PlayerCoin"), PrefValue::ofInt64(20530));
    EXPECT_EQ(store->get("levelOn"), PrefValue::ofInt(12));
    // Still three entries: the upgrade lost none, and the new coin value replaced the float one
    // instead of standing beside it.
    EXPECT_EQ(store->all().size(), 3u);
}

namespace {

// Runs `body` as someone who may read the folder but not write it: as root, in a child that
// becomes the unprivileged user; otherwise here, with the folder's write bits taken away. The
// body returns what went wrong, or nothing.
std::string asReaderOnly(const fs::path& dir, const std::function<std::string()>& body) {
    std::error_code ec;
    // Permission bits do not hold root back, so only an ordinary user can run the body in this
    // process. The execute bit stays on because without it the files inside could not be reached.
    if (geteuid() != 0) {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec, ec);
        std::string result = body();
        // Gives the write bits back, or later cases and the teardown could not delete the files.
        fs::permissions(dir, fs::perms::owner_all, ec);
        return result;
    }
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec, ec);
    // The files belong to root, so the unprivileged user needs the read bit on each of them as
    // well as on the folder.
    for (const auto& e : fs::directory_iterator(dir))
        fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, ec);
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The group is changed first, because once the user id is dropped the process may no
        // longer change it.
        std::string result = setgid(65534) == 0 && setuid(65534) == 0 ? body() : "could not drop root";
        if (write(fds[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string result;
    char buf[512];
    // Reads until the child closes its end and only then waits for it. Waiting first could hang if
    // the report were larger than the pipe can hold.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
}

}  // namespace

TEST_F(SqlitePrefs, AFolderThatTakesNoWritesShowsWhatIsStoredAndRefusesWrites) {
    const std::vector<std::pair<std::string, PrefValue>> record = {  // in key order, as all() gives it
        {"ItemBoard_2", PrefValue::ofInt(200)}, {"PlayerCoin", PrefValue::ofInt64(20'500)}, {"levelOn", PrefValue::ofInt(12)}};
    // The three ways a last run can leave the folder. A read-only opener can neither fold the log
    // into the database nor create a new index file beside it, so each state has to be read as it
    // stands.
    struct Case {
        const char* name;
        bool logLeft;  // the last run was killed: its changes are still in the log only
        bool indexLeft;
    } cases[] = {
        {"closed cleanly", false, false},
        {"killed, log and index left", true, true},
        {"killed, the index gone since", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path(), ec);
        if (c.logLeft) {
            expectKilledChild([&] {
                std::string warning;
                auto store = SqlitePreferenceStore::open(path, warning);
                if (!store->setAll(record)) _exit(4);
                raise(SIGKILL);
            });
            // Confirms that the kill really left changes in the log; without this the two killed
            // cases could pass as copies of the clean one.
            ASSERT_GT(fs::file_size(path + "-wal"), 0u);
            if (!c.indexLeft) fs::remove(path + "-shm");
        } else {
            std::string warning;
            // The store lives only for this statement. Its clean close folds the log in and
            // removes it, which the next line verifies.
            ASSERT_TRUE(SqlitePreferenceStore::open(path, warning)->setAll(record));
            ASSERT_FALSE(fs::exists(path + "-wal"));
        }
        const std::string before = readFile(path);

        // Faults are gathered as text because the body may run in a child process, where a failed
        // EXPECT would never reach the parent's result.
        const std::string fault = asReaderOnly(dir, [&]() -> std::string {
            std::vector<std::string> warnings;
            auto store = SqlitePreferenceStore::open(path, warnings);
            std::string out;
            // Exactly one warning is due, and it must tell the player that nothing will be saved.
            if (warnings.size() != 1 || warnings[0].find("nothing will be saved") == std::string::npos)
                out += "warnings: " + (warnings.empty() ? std::string("none") : warnings[0]) + "\n";
            if (store->all() != record) out += "the record is not what was stored\n";
            if (store->isPersistent()) out += "it claims to write\n";
            if (store->set("levelOn", PrefValue::ofInt(13))) out += "a write was taken\n";
            if (store->get("levelOn") != PrefValue::ofInt(12)) out += "a refused write shows\n";
            if (store->writeHealth().state != WriteHealth::State::ReadOnly) out += "not read-only\n";
            return out;
        });
        EXPECT_EQ(fault, "");
        // Compares the main file byte for byte, so opening, reading and the refused write must all
        // have left it alone.
        EXPECT_EQ(readFile(path), before) << "the file was written";
    }
}
