/*
 * Checks the preference-backed settings and the in-memory match state that LocalStorage holds.
 * Each fixture test gets an empty memory store behind the Prefs facade and a freshly reset
 * singleton, so stored values and session fields cannot leak between tests. Values are written
 * through one layer and read through another: LocalStorage setters against raw Prefs keys, and raw
 * writes against PrefKeys reads, which fall back to a default when nothing is stored. That pins
 * key names, value types and defaults together. The name lists are checked apart from this, since
 * they need no store.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/Preferences.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/PlayerStats.h"
#include "progress/PrefKeys.h"

using engine::MemoryPreferenceStore;
using engine::Prefs;
using engine::PrefValue;

namespace {

class MatchSettings : public ::testing::Test {
protected:
    // The store goes in before the reset, so whatever LocalStorage does from here on meets this
    // test's empty store.
    void SetUp() override {
        Prefs::install(&store);
        LocalStorage::resetForTests();
    }
    // Undoes SetUp in reverse. The facade holds a plain pointer to the store member, which dies
    // with the fixture, so it must be cleared while the store still exists.
    void TearDown() override {
        LocalStorage::resetForTests();
        Prefs::install(nullptr);
    }
    // Bound once per fixture and used across resets. This works because resetForTests changes the
    // singleton in place and keeps its address, as ConstructionValuesAndResetForTests checks.
    LocalStorage& ls = LocalStorage::getInstance();
    MemoryPreferenceStore store;
};

}  // namespace

// Pins what a player sees before anything has been saved. The answers come from the defaults
// alone, so a changed default here changes the game for each player who never stored that key.
TEST_F(MatchSettings, FreshInstallReads) {
    using C = Constants;
    using S = PlayerStats;
    // Music, sound effects, vibration on; tutorial not shown.
    for (const std::string& key : {C::SETTING_MUSIC, C::SETTING_SFX, C::SETTING_VIBRATE})
        EXPECT_EQ(PrefKeys::readString(key), "1") << key;
    EXPECT_EQ(PrefKeys::readString(PrefKeys::TUTORIAL_SHOWN), "0");
    EXPECT_EQ(PrefKeys::readInt64(PrefKeys::PLAYER_COIN), 2000);
    // No item unlocked; item 0 of each kind in use.
    for (int i : {0, 1, 7, 12, 30}) {
        // 404 is the default for an item that is not unlocked and 200 is what ITEM_UNLOCKED
        // stores. The indexes are samples, including two-digit ones, because the keys are built
        // from a number rather than listed.
        EXPECT_EQ(PrefKeys::readInt(PrefKeys::itemStriker(i)), 404) << i;
        EXPECT_EQ(PrefKeys::readInt(PrefKeys::itemPuck(i)), 404) << i;
        EXPECT_EQ(PrefKeys::readInt(PrefKeys::itemBoard(i)), 404) << i;
    }
    EXPECT_EQ(PrefKeys::readInt(C::ITEM_STRIKER_EQUIPED_KEY), 0);
    EXPECT_EQ(PrefKeys::readInt(C::ITEM_PUCK_EQUIPED_KEY), 0);
    EXPECT_EQ(PrefKeys::readInt(C::ITEM_BOARD_EQUIPED_KEY), 0);
    // The tier defaults differ by kind: at tier 2, strikers and boards start at 200, the unlocked
    // value, while pucks start at 404.
    EXPECT_EQ(PrefKeys::readInt(PrefKeys::strikerTier(2)), 200);
    EXPECT_EQ(PrefKeys::readInt(PrefKeys::puckTier(2)), 404);
    EXPECT_EQ(PrefKeys::readInt(PrefKeys::boardTier(2)), 200);
    // Every statistic 0, with the type the statistics record reads it as.
    for (const std::string& key : {S::KEY_PLAYED, S::KEY_WON, S::KEY_LOST, S::KEY_STREAKS, S::KEY_BEASTSTREAK,
                                   S::KEY_WINNINGS, S::KEY_LOSSES, S::KEY_FOULS, S::KEY_LEVELON, S::KEY_LEVELON2}) {
        // An unknown key has no default, hence the check before the dereference. Comparing the
        // whole PrefValue covers the type as well as the number, so an int 0 and a float 0 are not
        // interchangeable.
        auto d = PrefKeys::defaultFor(key);
        ASSERT_TRUE(d) << key;
        EXPECT_EQ(*d, PrefValue::ofInt(0)) << key;
    }
    for (const std::string& key : {S::KEY_ACCURACY, S::KEY_LEVELPROGRESS, S::KEY_TIMEPLAYED, S::KEY_REWARD_COLLECTED}) {
        auto d = PrefKeys::defaultFor(key);
        ASSERT_TRUE(d) << key;
        EXPECT_EQ(*d, PrefValue::ofFloat(0.0f)) << key;
    }
    EXPECT_EQ(PrefKeys::readInt(C::LEVEL_ON_KEY), 0);
    EXPECT_EQ(PrefKeys::readInt(PrefKeys::stars(4)), 0);
    EXPECT_EQ(PrefKeys::readString(PrefKeys::HOURLY_BONUS_TIME), "0");
    EXPECT_EQ(PrefKeys::readString(PrefKeys::PLAYER_NAME), "-");
    // Rate prompt pending, day logs -1, counters 0.
    EXPECT_TRUE(ls.isRatePending());
    // The day logs start at -1, not 0, so "never logged" stays distinct from the 1 that
    // LOGGED_TRUE stores.
    EXPECT_EQ(ls.isDay0Logged(), -1);
    EXPECT_EQ(ls.isDay1Logged(), -1);
    EXPECT_EQ(ls.isDay7Logged(), -1);
    EXPECT_EQ(ls.isDay15Logged(), -1);
    EXPECT_EQ(ls.isDay30Logged(), -1);
    EXPECT_EQ(PrefKeys::readInt(C::LOG_DAY_15), -1);
    EXPECT_EQ(ls.getTotalGamesPlayed(), 0);
    EXPECT_EQ(ls.getOpenCounter(), 0);
    EXPECT_EQ(ls.getAge(), 0);
    EXPECT_EQ(ls.getGDPR_AgeShown(), "0");
    EXPECT_EQ(ls.getStartDate(), "");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ls.getRewardItemClaimed(i), "0") << i;
    // Reading never writes.
    EXPECT_TRUE(store.all().empty());
}

// A numbered key is a known prefix followed by a plain decimal number. The builders and the
// recogniser must agree on this form, or a key that was written would find no default when read.
TEST_F(MatchSettings, NumberedKeysAreRecognisedOnlyInPlainDecimal) {
    EXPECT_EQ(PrefKeys::itemStriker(12), "ItemStriker_12");
    EXPECT_EQ(PrefKeys::stars(7), "stars_7");
    EXPECT_EQ(PrefKeys::skstars(0), "skstars_0");
    // Each entry breaks the form in one way: no number, a leading zero, a sign, a trailing letter,
    // the wrong case, a missing or surplus underscore. None may be given a default, so a misspelt
    // key shows up instead of quietly reading as 0 or 404.
    for (const char* key : {"ItemStriker_", "ItemStriker_012", "ItemStriker_-1", "ItemStriker_1a", "itemStriker_1",
                            "stars", "Stars_1", "sklevelOn", "LevelOn", "p", "START_DATE_"})
        EXPECT_FALSE(PrefKeys::defaultFor(key).has_value()) << key;
    // Comparing the optional with a value also fails when it is empty, so these two lines check
    // recognition and default at once.
    EXPECT_EQ(PrefKeys::defaultFor("skstars_10"), PrefValue::ofInt(0));
    EXPECT_EQ(PrefKeys::defaultFor("ItemBoard_0"), PrefValue::ofInt(404));
}

// Striker 3 is stored as unlocked and reads 200, while its neighbour 4 still reads 404: a stored
// value replaces the default for its own key only.
TEST_F(MatchSettings, StoredValuesWinOverDefaults) {
    Prefs::setString(Constants::SETTING_MUSIC, "0");
    Prefs::setInt(PrefKeys::itemStriker(3), Constants::ITEM_UNLOCKED);
    Prefs::setInt64(PrefKeys::PLAYER_COIN, 15);
    EXPECT_EQ(PrefKeys::readString(Constants::SETTING_MUSIC), "0");
    EXPECT_EQ(PrefKeys::readInt(PrefKeys::itemStriker(3)), 200);
    EXPECT_EQ(PrefKeys::readInt(PrefKeys::itemStriker(4)), 404);
    EXPECT_EQ(PrefKeys::readInt64(PrefKeys::PLAYER_COIN), 15);
}

// Moves fields of several kinds away from their starting values, then expects resetForTests to
// bring them back, optional records emptied included.
TEST_F(MatchSettings, ConstructionValuesAndResetForTests) {
    LocalStorage* before = &ls;
    ls.selectedLevel = 9;
    ls.game_Mode = GAME_MODE::CPU;
    ls.isFreeStyle = false;
    ls.roomSelected = OnlineRoomInfo{1, 500, 1000};
    ls.setGameoverParams(GAME_MODE::CPU, TURN::PLAYER_2, 1, 2, 3, 4, 5, 6);
    ls.connectionState = CONNECTION_STATE::CONNECTED;
    ls.hourlyTimeSpan = std::chrono::hours(2);
    ls.AccessToken = "token";
    ls.serverCoins = 300;
    ls.levelFrom = LEVEL_FROM::SKILL_SHOT;
    LocalStorage::resetForTests();

    EXPECT_EQ(&LocalStorage::getInstance(), before);
    EXPECT_EQ(ls.selectedLevelTemp, 0);
    EXPECT_EQ(ls.selectedLevel, 0);
    EXPECT_EQ(ls.game_Mode, GAME_MODE::LOCAL);
    EXPECT_FALSE(ls.lastGameInfo.has_value());
    EXPECT_TRUE(ls.isFreeStyle);
    EXPECT_FALSE(ls.isOnlineMatch);
    EXPECT_FALSE(ls.roomSelected.has_value());
    EXPECT_EQ(ls.connectionState, CONNECTION_STATE::DISCONNECTED);
    EXPECT_EQ(ls.hourlyTimeSpan.count(), 0.0);
    EXPECT_EQ(ls.dailyTimeSpan.count(), 0.0);
    EXPECT_EQ(ls.AccessToken, "");
    EXPECT_EQ(ls.serverCoins, 0);
    EXPECT_EQ(ls.fbProfile, nullptr);
    EXPECT_FALSE(ls.lostFocusDateTime.has_value());
    EXPECT_EQ(ls.levelFrom, LEVEL_FROM::ORIGINAL);
}

// This reset differs from resetForTests: the level becomes -1 and the mode PRACTICE, not 0 and
// LOCAL. The variant, the online flag and the room must survive it, so code that calls it between
// matches keeps the chosen room.
TEST_F(MatchSettings, ResetLocalStorageKeepsVariantOnlineFlagAndRoom) {
    ls.isFreeStyle = false;
    ls.isOnlineMatch = true;
    ls.roomSelected = OnlineRoomInfo{2, 2500, 5000};
    ls.selectedLevel = 14;
    ls.game_Mode = GAME_MODE::CHALLENGE;
    ls.resetLocalStorage();

    EXPECT_EQ(ls.selectedLevel, -1);
    EXPECT_EQ(ls.game_Mode, GAME_MODE::PRACTICE);
    EXPECT_FALSE(ls.isFreeStyle);
    EXPECT_TRUE(ls.isOnlineMatch);
    ASSERT_TRUE(ls.roomSelected.has_value());
    EXPECT_EQ(ls.roomSelected->roomId, 2);
    EXPECT_EQ(ls.roomSelected->roomCost, 2500);
    EXPECT_EQ(ls.roomSelected->roomPrize, 5000);
    EXPECT_EQ(ls.roomSelected->roomLevel, 0);
}

// The arguments run mode, winner, both scores, price, reward, level, stars. The numbers all
// differ, so two swapped parameters of the same type would show.
TEST_F(MatchSettings, SetGameoverParamsMakesTheRecordThenOverwritesAllEightFields) {
    ASSERT_FALSE(ls.lastGameInfo.has_value());
    ls.setGameoverParams(GAME_MODE::CHALLENGE, TURN::NONE, 11, 12, 13, 14, 15, 3);
    ASSERT_TRUE(ls.lastGameInfo.has_value());
    const LastGameInfo& a = *ls.lastGameInfo;
    EXPECT_EQ(a.gameMode, GAME_MODE::CHALLENGE);
    EXPECT_EQ(a.wonIndex, TURN::NONE);
    EXPECT_EQ(a.scoreP1, 11);
    EXPECT_EQ(a.scoreP2, 12);
    EXPECT_EQ(a.priceSpent, 13);
    EXPECT_EQ(a.rewardGot, 14);
    EXPECT_EQ(a.levelPlayed, 15);
    EXPECT_EQ(a.starsEarned, 3);

    // The record exists already this time. Each field gets a value unlike its first one, so a
    // field left over from the earlier match would be noticed; zeros and a negative level must be
    // stored as given.
    ls.setGameoverParams(GAME_MODE::CPU, TURN::PLAYER_2, 0, 7, 500, 0, -2, 0);
    const LastGameInfo& b = *ls.lastGameInfo;
    EXPECT_EQ(b.gameMode, GAME_MODE::CPU);
    EXPECT_EQ(b.wonIndex, TURN::PLAYER_2);
    EXPECT_EQ(b.scoreP1, 0);
    EXPECT_EQ(b.scoreP2, 7);
    EXPECT_EQ(b.priceSpent, 500);
    EXPECT_EQ(b.rewardGot, 0);
    EXPECT_EQ(b.levelPlayed, -2);
    EXPECT_EQ(b.starsEarned, 0);
}

// The cleared winner is PLAYER_1, not NONE, so a reader cannot tell an empty record by wonIndex;
// the six numbers at -1 show it.
TEST_F(MatchSettings, ResetGameInfoRestoresItsConstructionValues) {
    LastGameInfo info{GAME_MODE::LOCAL, TURN::PLAYER_2, 1, 2, 3, 4, 5, 6};
    info.resetGameInfo();
    EXPECT_EQ(info.gameMode, GAME_MODE::PRACTICE);
    EXPECT_EQ(info.wonIndex, TURN::PLAYER_1);
    for (int v : {info.scoreP1, info.scoreP2, info.priceSpent, info.rewardGot, info.levelPlayed, info.starsEarned})
        EXPECT_EQ(v, -1);
}

TEST_F(MatchSettings, RewardCardFlagsMapIndexZeroToFourOntoTheirKeys) {
    const char* keys[] = {"REWARD_ITEM1_CLAIMED", "REWARD_ITEM2_CLAIMED", "REWARD_ITEM3_CLAIMED",
                          "REWARD_ITEM4_CLAIMED", "REWARD_ITEM5_CLAIMED"};
    // Indexes count from 0 but the key names from 1: index 0 stores "10" under
    // REWARD_ITEM1_CLAIMED and index 4 stores "14" under REWARD_ITEM5_CLAIMED. Distinct values
    // reveal two indexes sharing a key.
    for (int i = 0; i < 5; ++i) ls.setRewardItemClaimed(std::to_string(10 + i), i);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Prefs::getString(keys[i], "?"), std::to_string(10 + i)) << i;
        EXPECT_EQ(ls.getRewardItemClaimed(i), std::to_string(10 + i)) << i;
    }
    auto before = store.all();
    // Outside 0 to 4 a write is dropped and a read gives an empty string, which differs from the
    // "0" of an unclaimed card. The last entry is the smallest int, written as a subtraction
    // because 2147483648 does not fit an int.
    for (int bad : {-1, 5, 6, 100, -2147483647 - 1}) {
        ls.setRewardItemClaimed("1", bad);
        EXPECT_EQ(ls.getRewardItemClaimed(bad), "") << bad;
    }
    EXPECT_EQ(store.all(), before);
}

// Pins the literal key behind each wrapper. A renamed key would leave values that players have
// already saved unread.
TEST_F(MatchSettings, WrappedPreferenceKeys) {
    struct DayLog {
        const char* key;
        std::function<void(int)> set;
        std::function<int()> get;
    };
    const DayLog logs[] = {
        {"D_0", [&](int v) { ls.setD0Logged(v); }, [&] { return ls.isDay0Logged(); }},
        {"D_1", [&](int v) { ls.setD1Logged(v); }, [&] { return ls.isDay1Logged(); }},
        {"D_7", [&](int v) { ls.setD7Logged(v); }, [&] { return ls.isDay7Logged(); }},
        {"D_15", [&](int v) { ls.setD15Logged(v); }, [&] { return ls.isDay15Logged(); }},
        {"D_30", [&](int v) { ls.setD30Logged(v); }, [&] { return ls.isDay30Logged(); }},
    };
    for (const DayLog& d : logs) {
        d.set(Constants::LOGGED_TRUE);
        EXPECT_EQ(Prefs::getInt(d.key, 99), 1) << d.key;
        EXPECT_EQ(d.get(), 1) << d.key;
        // Counts the logs that read 1, the current one included. After the third row, D_7, its
        // index is 2 and the count must be 3; a key shared by two rows would push the count ahead.
        int others = 0;
        for (const DayLog& o : logs) others += o.get() == 1 ? 1 : 0;
        EXPECT_EQ(others, &d - logs + 1) << d.key;  // only the ones set so far
    }

    ls.incrementTotalGamesPlayed();
    ls.incrementTotalGamesPlayed();
    EXPECT_EQ(ls.getTotalGamesPlayed(), 2);
    EXPECT_EQ(Prefs::getInt("totalPlayed", -1), 2);
    Prefs::setInt("totalPlayed", 2147483647);
    ls.incrementTotalGamesPlayed();  // no wrap to a negative count
    EXPECT_EQ(ls.getTotalGamesPlayed(), 2147483647);

    // Any stored text other than exactly "pending" means the prompt is done, so "rated" is simply
    // one such value.
    ls.setRated();
    EXPECT_FALSE(ls.isRatePending());
    EXPECT_EQ(Prefs::getString("RatePending", ""), "rated");
    Prefs::setString("RatePending", "Pending");  // compared exactly
    EXPECT_FALSE(ls.isRatePending());
    Prefs::setString("RatePending", "pending");
    EXPECT_TRUE(ls.isRatePending());

    ls.setOpenCounter(5);
    EXPECT_EQ(Prefs::getInt("OC_", 0), 5);
    ls.setAge(17);
    EXPECT_EQ(Prefs::getInt("USER_AGE", 0), 17);
    EXPECT_EQ(ls.getAge(), 17);
    ls.setGDPR_AgeShown();
    EXPECT_EQ(Prefs::getString("GDPR_AGE_SHOWN", ""), "1");
    EXPECT_EQ(ls.getGDPR_AgeShown(), "1");
    ls.setStartDate("03/09/2024 13:07:05");
    EXPECT_EQ(Prefs::getString("START_DATE", ""), "03/09/2024 13:07:05");
    EXPECT_EQ(ls.getStartDate(), "03/09/2024 13:07:05");
}

// The comparison is by position, so inserting, sorting or removing a name fails it. "Giant" stands
// at both 13 and 17 in the second list; dropping the repeat would shift each later name and change
// the size.
TEST(Constants, NameListsInOrder) {
    const std::vector<std::string> first = {
        "Sunny",   "Snowy",  "Bright", "Brave",    "Golden", "Gifted", "Lucky",   "Jolly",   "Blissful", "Gentle",
        "Humming", "Silver", "High",   "Shiny",    "Complex", "Quick", "Dapper",  "Dessert", "Cosmic",   "Swift",
        "Early",   "Old",    "Merry",  "Gorgeous", "Ocean",  "Happy",  "Defiant", "Modest",  "Alpine"};
    const std::vector<std::string> last = {
        "Cameo",   "Volcano", "Roadrunner", "Tsunami", "Bagpipe", "Sherpa", "Cookie",  "Guardian", "Baron", "Lightfoot",
        "Volunteer", "Eye",   "Angler",     "Giant",   "King",    "Sunburn", "Templer", "Giant",   "Falcon", "Dragon",
        "Mustang", "Thunder", "Sun",        "Cayman",  "Hammer",  "Bandit", "Swordfish", "Lizard"};
    ASSERT_EQ(Constants::namesFirst.size(), 29u);
    ASSERT_EQ(Constants::namesLast.size(), 28u);
    EXPECT_EQ(Constants::namesFirst, first);
    EXPECT_EQ(Constants::namesLast, last);
    EXPECT_EQ(Constants::namesLast[13], "Giant");
    EXPECT_EQ(Constants::namesLast[17], "Giant");
}
