// A damaged value in the store costs that key alone: it reads as the key's default with one
// warning, and the rest of the record stays. Then the game plays on such a record without
// undefined behaviour (the test build runs under the sanitizers).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <limits>
#include <set>

#include "platform/Preferences.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "progress/PrefKeys.h"
#include "progress/ProgressService.h"
#include "rules/Challenge.h"
#include "tests/app/RunTivolan.h"

using engine::PrefValue;
using engine::SqlitePreferenceStore;
namespace fs = std::filesystem;

namespace {

// A record worth keeping: 20,500 coins, level 12, a board, stars and statistics.
const std::vector<std::pair<std::string, PrefValue>> kRecord = {
    {"PlayerCoin", PrefValue::ofInt64(20'500)}, {"levelOn", PrefValue::ofInt(12)},   {"SklevelOn", PrefValue::ofInt(3)},
    {"ItemBoard_2", PrefValue::ofInt(200)},     {"boardEquipped", PrefValue::ofInt(2)}, {"stars_3", PrefValue::ofInt(2)},
    {"P", PrefValue::ofInt(40)},                {"W", PrefValue::ofInt(25)},          {"L", PrefValue::ofInt(14)},
    {"s", PrefValue::ofInt(2)},                 {"b", PrefValue::ofInt(6)},           {"w", PrefValue::ofInt(900)},
    {"l", PrefValue::ofInt(300)},               {"lo", PrefValue::ofInt(12)},         {"inapptimer", PrefValue::ofFloat(-1)},
    {"PlayerName", PrefValue::ofString("SnowyFalcon")},
};

// Puts one row straight into the file, past the table's own checks, as a damaged disk or another
// program might have left it.
void putRow(const std::string& path, const std::string& key, const std::string& typeAndValue) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string sql = "PRAGMA ignore_check_constraints = 1; INSERT OR REPLACE INTO prefs VALUES('" + key + "', " +
                            typeAndValue + ");";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db) << "\n" << sql.substr(0, 200);
    sqlite3_close(db);
}

struct Damaged : ::testing::Test {
    fs::path dir;
    std::string path;
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "tivolan-damaged-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "prefs.db").string();
    }
    void TearDown() override {
        engine::Prefs::install(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void writeRecord() {
        fs::remove(path);
        std::string warning;
        auto store = SqlitePreferenceStore::open(path, warning);
        ASSERT_TRUE(store->setAll(kRecord));
    }
};

struct Case {
    std::string key;
    std::string row;  // type and value as SQL
    bool damaged = true;
};

const std::string kHugeName = "'string', '" + std::string(1 << 20, 'x') + "'";

const std::vector<Case> kCases = {
    // The balance: no amount, or an amount beyond any balance.
    {"PlayerCoin", "'float', NULL"},  // NaN
    {"PlayerCoin", "'float', 9e999"},
    {"PlayerCoin", "'float', -9e999"},
    {"PlayerCoin", "'float', -5.0"},
    {"PlayerCoin", "'float', 1e30"},
    {"PlayerCoin", "'int64', -1"},
    {"PlayerCoin", "'int64', 9223372036854775807"},
    {"PlayerCoin", "'string', '20500'"},
    {"PlayerCoin", "'float', 20500.0", false},  // an earlier version's balance, read as whole coins
    // The counters.
    {"P", "'int', -1"},
    {"W", "'int', 'three'"},
    {"L", "'float', 2.5"},
    {"s", "'string', '2'"},
    {"b", "'int', -2147483648"},
    {"w", "'int', NULL"},
    {"l", "'int', -300"},
    {"P", "'int', 2147483647", false},  // large, but a count: it saturates
    {"w", "'int', 2147483647", false},
    // Progress: more levels than exist, stars beyond three.
    {"levelOn", "'int', 2147483647"},
    {"levelOn", "'int', -2147483648"},
    {"SklevelOn", "'int', 2147483647"},
    {"lo", "'int', 2147483647"},
    {"stars_3", "'int', 'three'"},
    {"stars_3", "'int', 7"},
    {"boardEquipped", "'int', -1"},
    // Floats that are no figure.
    {"inapptimer", "'float', NULL"},
    {"inapptimer", "'float', 9e999"},
    {"inapptimer", "'float', 1e9"},
    {"a", "'float', NULL"},
    {"lp", "'float', -9e999"},
    // A name no player typed.
    {"PlayerName", kHugeName},
    {"PlayerName", "'int', 7"},
};

}  // namespace

TEST_F(Damaged, EachDamagedValueIsThatKeysDefaultWithOneWarningAndTheRestStays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key + " = " + c.row.substr(0, 40));
        writeRecord();
        putRow(path, c.key, c.row);
        std::vector<std::string> warnings;
        auto store = SqlitePreferenceStore::open(path, warnings, PrefKeys::damage);
        ASSERT_TRUE(store->isPersistent());
        engine::Prefs::install(store.get());
        if (c.damaged) {
            ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
            EXPECT_NE(warnings[0].find("\"" + c.key + "\""), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("reads as its default"), std::string::npos) << warnings[0];
            EXPECT_LT(warnings[0].size(), 200u);
            EXPECT_FALSE(store->get(c.key).has_value());
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings[0];
            EXPECT_TRUE(store->get(c.key).has_value());
        }
        // Everything else is as it was.
        for (const auto& [k, v] : kRecord) {
            if (k == c.key) continue;
            EXPECT_EQ(store->get(k), v) << k;
        }
        // And the record plays on: a clear of the next level computed from what was read.
        ProgressService& p = ProgressService::instance();
        const std::int64_t coins = p.coins();
        EXPECT_EQ(coins, c.key == "PlayerCoin" ? (c.damaged ? 2000 : 20'500) : 20'500);
        ProgressChange clear;
        clear.gain = 30;
        clear.result = ProgressChange::Result::WON;
        EXPECT_TRUE(p.commit(clear));
        EXPECT_EQ(p.coins(), coins + 30);
        engine::Prefs::install(nullptr);
    }
}

TEST(DamagedRules, LevelCountsAtTheirLimitsDoNotOverflow) {
    rules::Level level;
    level.number = 1;
    level.totalLives = 5;
    for (int levelOn : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), -1}) {
        const rules::LevelClear c = rules::clearLevel(level, 5, 0, levelOn, 1000);
        EXPECT_FALSE(c.firstClear) << levelOn;
        EXPECT_EQ(c.levelOn, levelOn);
        EXPECT_EQ(c.coins, 0);
        EXPECT_EQ(rules::skillShotRewardOnOffer(1, levelOn), levelOn >= 1 ? 0 : 1000) << levelOn;
    }
    const rules::LevelClear first = rules::clearLevel(level, 5, 0, 0, 1000);
    EXPECT_TRUE(first.firstClear);
    EXPECT_EQ(first.levelOn, 1);
}

// The real game over a record where every counter and amount is damaged at once: it starts into
// the menus, a level and a skill shot, says so once for each value, and ends cleanly.
TEST_F(Damaged, TheGameStartsOverARecordOfDamagedValues) {
    writeRecord();
    int damaged = 0;
    for (const Case& c : kCases)
        if (c.damaged && c.key != "PlayerName" && c.key != "PlayerCoin") {
            putRow(path, c.key, c.row);  // the last case of a key is the one left
        }
    putRow(path, "PlayerCoin", "'float', NULL");
    putRow(path, "PlayerName", kHugeName);
    std::set<std::string> keys;
    for (const Case& c : kCases)
        if (c.damaged) keys.insert(c.key);
    damaged = int(keys.size());
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--data-dir", dir.string(), "--seconds", "3", "--scene", "Home2"},
        {"--headless", "--data-dir", dir.string(), "--seconds", "3", "--level", "1"},
        {"--headless", "--data-dir", dir.string(), "--seconds", "3", "--skill-shot", "1"},
    };
    bool first = true;
    for (const auto& args : runs) {
        SCOPED_TRACE(args.back());
        const testing_app::RunResult r = testing_app::runTivolan(args, dir / "run");
        EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
        if (first) {
            // One line for each damaged value, and the file itself kept.
            int lines = 0;
            for (std::size_t at = 0; (at = r.err.find("reads as its default", at)) != std::string::npos; ++at) ++lines;
            EXPECT_EQ(lines, damaged) << r.err.substr(0, 3000);
            EXPECT_EQ(r.err.find("was not a valid store"), std::string::npos) << "the file was kept";
            first = false;
        }
    }
}
