// The rewards view as a player meets it, on a clock the test sets: which cards can be taken, the
// countdowns, the periods, the cooldown, the videos of the daily cards and the coins they pay.
#include "tests/rewards/RewardsFixture.h"

#include "app/Dump.h"
#include "menus/widgets/Global_Topbar.h"
#include <filesystem>

#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "progress/Constants.h"
#include "progress/PrefKeys.h"

using namespace engine;
using namespace rewardtest;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

TEST_F(RewardsFixture, OnAFreshInstallTheHourlyAndTheFirstDailyCardCanBeTaken) {
    startHome();
    openRewards();
    EXPECT_TRUE(takeable(0));
    EXPECT_TRUE(takeable(1));
    for (int i = 2; i < 5; ++i) {
        EXPECT_TRUE(cardAt(i).collectBtn->gameObject()->activeInHierarchy()) << i;
        EXPECT_FALSE(takeable(i)) << "card " << i + 1 << " waits for the one before";
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(takenMark(i));
        EXPECT_EQ(cardAt(i).txtNumber->text, std::to_string(i + 1));
    }
    EXPECT_EQ(cardAt(0).txtCoinValue->text, "500");
    EXPECT_EQ(cardAt(4).txtCoinValue->text, "10,000");
    EXPECT_EQ(rewards()->dailyTimerText->text, "");
    EXPECT_EQ(cardAt(0).txtCollected->text, "");
}

TEST_F(RewardsFixture, TheHourlyCardCountsDownThreeHoursAndComesBackWhenTheViewIsSetUp) {
    startHome();
    openRewards();
    take(0);
    EXPECT_EQ(coins(), 2500.0f);
    EXPECT_EQ(hub()->txt_CoinValue->text, "2,000");  // the coins are on their way
    run(2.5f);
    EXPECT_EQ(hub()->txt_CoinValue->text, "2,500");
    EXPECT_TRUE(takenMark(0));
    clock.advance(seconds(1));
    run(0.05f);
    EXPECT_EQ(cardAt(0).txtCollected->text, "02:59:59");

    // Past the period a taken card stays taken until the view is set up again.
    clock.set(at(1, 12, 59, 59));
    run(0.05f);
    EXPECT_EQ(cardAt(0).txtCollected->text, "00:00:01");
    openRewards();
    EXPECT_TRUE(takenMark(0));
    clock.set(at(1, 13));
    idle(300.0f);  // and the cooldown is long over
    EXPECT_TRUE(takenMark(0));
    EXPECT_EQ(cardAt(0).txtCollected->text.substr(0, 5), "00:00");
    openRewards();
    EXPECT_FALSE(takenMark(0));
    EXPECT_TRUE(takeable(0));
    take(0);
    EXPECT_EQ(coins(), 3000.0f);
}

TEST_F(RewardsFixture, ASecondTapWithinTheCooldownIsRefusedEvenWhenTheClockReArmedTheCard) {
    startHome();
    openRewards();
    take(0);
    idle(100.0f);
    // The player moves the clock on three hours: the card is due again, the cooldown is not over.
    clock.advance(hours(3));
    openRewards();
    ASSERT_TRUE(takeable(0));
    clearAlert();
    take(0);
    EXPECT_EQ(alert(), RewardManager::kDenied);
    EXPECT_EQ(coins(), 2500.0f);
    EXPECT_FALSE(takenMark(0));
    idle(151.0f);
    take(0);
    EXPECT_EQ(coins(), 3000.0f);
}

TEST_F(RewardsFixture, TheDailyPeriodStartsAtTheFirstDailyCardAndRearmsAllFourADayLater) {
    startHome();
    openRewards();
    take(1);  // no video on the desktop: the reward is paid at once
    EXPECT_EQ(coins(), 3000.0f);
    EXPECT_TRUE(takenMark(1));
    EXPECT_TRUE(takeable(2));
    EXPECT_EQ(rewards()->dailyTimerText->text, "Resets in 00:00:00");  // 24 hours left: the day is dropped
    clock.advance(seconds(1));
    run(0.05f);
    EXPECT_EQ(rewards()->dailyTimerText->text, "Resets in 23:59:59");

    clock.set(at(1, 20));
    openRewards();
    take(2);
    EXPECT_EQ(coins(), 5000.0f);
    // The period still runs from 10:00.
    EXPECT_EQ(rewards()->dailyTimerText->text, "Resets in 14:00:00");
    EXPECT_EQ(DateTimeCode::decode(Prefs::getString(PrefKeys::DAILY_BONUS_TIME, "0")), at(1, 10));

    clock.set(at(2, 9, 59, 59));
    openRewards();
    EXPECT_TRUE(takenMark(1));
    EXPECT_TRUE(takenMark(2));
    EXPECT_TRUE(takeable(3));
    clock.set(at(2, 10));
    openRewards();
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(takenMark(i)) << i;
    EXPECT_TRUE(takeable(1));
    EXPECT_FALSE(takeable(2));
    take(1);
    EXPECT_EQ(DateTimeCode::decode(Prefs::getString(PrefKeys::DAILY_BONUS_TIME, "0")), at(2, 10));
}

TEST_F(RewardsFixture, OnAPhoneADailyCardPaysOnlyForAVideoWatchedToTheEnd) {
    asAndroid();
    startHome();
    run(2.0f);  // the first video has loaded
    openRewards();

    // Closed early: nothing paid, the banner asks for the whole video, a late report pays nothing.
    take(1);
    ASSERT_TRUE(shown("RewardedVideoAd"));
    EXPECT_EQ(rewards()->lastRewardClickedIndex, 1);
    run(3.0f);
    closeVideo();
    run(0.1f);
    EXPECT_FALSE(shown("RewardedVideoAd"));
    EXPECT_EQ(alert(), RewardManager::kWatchWhole);
    EXPECT_EQ(rewards()->lastRewardClickedIndex, -1);
    rewards()->OnRewardedSuccess();
    EXPECT_EQ(coins(), 2000.0f);
    EXPECT_FALSE(takenMark(1));
    EXPECT_TRUE(takeable(1));

    // Watched to the end: paid once, and the coins fly to the balance.
    run(2.0f);  // the next video loads after the close
    clearAlert();
    take(1);
    ASSERT_TRUE(shown("RewardedVideoAd"));
    run(5.2f);
    EXPECT_EQ(coins(), 2000.0f) << "the reward comes as the video closes";
    closeVideo();
    run(0.05f);
    EXPECT_EQ(coins(), 3000.0f);
    EXPECT_EQ(alert(), "");
    EXPECT_TRUE(takenMark(1));
    EXPECT_EQ(flyingCoins(), 20);
    Vec3 destination = hub()->global_Topbar->buttonCoin->transform()->position();
    run(1.6f);
    EXPECT_EQ(flyingCoins(), 0) << "every coin reached " << destination.x << "," << destination.y;
    rewards()->OnRewardedSuccess();
    EXPECT_EQ(coins(), 3000.0f);
}

TEST_F(RewardsFixture, OnAPhoneWithNoVideoReadyADailyCardAsksForOneAndPaysNothing) {
    asAndroid();
    phone.setFailLoads(true);
    startHome();
    run(2.0f);
    openRewards();
    take(1);
    EXPECT_FALSE(shown("RewardedVideoAd"));
    EXPECT_EQ(coins(), 2000.0f);
    EXPECT_TRUE(takeable(1));
    const int loads = phone.loadsAsked(AdFormat::Rewarded);
    run(1.9f);
    EXPECT_EQ(phone.loadsAsked(AdFormat::Rewarded), loads);
    run(0.2f);
    EXPECT_EQ(phone.loadsAsked(AdFormat::Rewarded), loads + 1);
}

namespace {
// The same menu over a real store on disk, so a restart reads what the last run wrote.
struct RewardsOnDisk : RewardsFixture {
    std::string dir = ::testing::TempDir() + "tivolan-rewards-" + std::to_string(::getpid());
    std::unique_ptr<SqlitePreferenceStore> disk;
    PreferenceStore* store() override {
        std::filesystem::remove_all(dir);
        std::string warning;
        disk = SqlitePreferenceStore::open(dir + "/prefs.db", warning);
        return disk.get();
    }
    void reopen() {
        engine.reset();
        Prefs::install(nullptr);
        std::string warning;
        disk = SqlitePreferenceStore::open(dir + "/prefs.db", warning);
        Prefs::install(disk.get());
        LocalStorage::resetForTests();
        makeEngine();
    }
    void TearDown() override {
        RewardsFixture::TearDown();
        disk.reset();
        std::filesystem::remove_all(dir);
    }
};
}  // namespace

TEST_F(RewardsOnDisk, TheBalanceTheCardsAndTheCooldownSurviveARestart) {
    asAndroid();
    startHome();
    run(2.0f);
    openRewards();
    take(0);
    take(1);
    run(5.2f);
    closeVideo();
    run(1.0f);
    ASSERT_EQ(coins(), 3500.0f);
    const float cooldownLeft = LocalStorage::getInstance().inAppTimer;

    reopen();
    // Stored as each whole second passed: a crash adds back at most a second of waiting.
    const float stored = Prefs::getFloat(Constants::IN_APP_TIMER_KEY, 0);
    EXPECT_GE(stored, cooldownLeft);
    EXPECT_LE(stored, cooldownLeft + 1.0f);
    clock.advance(minutes(30));
    startHome();
    EXPECT_EQ(hub()->txt_CoinValue->text, "3,500");
    openRewards();
    EXPECT_TRUE(takenMark(0));
    EXPECT_TRUE(takenMark(1));
    EXPECT_TRUE(takeable(2));
    EXPECT_EQ(cardAt(0).txtCollected->text, "02:30:00");
    // The cooldown goes on from where it was stored, not from zero.
    EXPECT_GT(LocalStorage::getInstance().inAppTimer, stored - 3.0f);
    EXPECT_LT(LocalStorage::getInstance().inAppTimer, stored);
}

// Alternating the clock between a day and the day before used to pay the cards on every visit.
TEST_F(RewardsFixture, SettingTheClockBackNeverPaysACardAgain) {
    clock.set(at(2, 12));
    startHome();
    openRewards();
    take(0);
    take(1);
    ASSERT_EQ(coins(), 3500.0f);
    for (int visit = 0; visit < 4; ++visit) {
        SCOPED_TRACE(visit);
        clock.set(visit % 2 == 0 ? at(1, 11, 59) : at(2, 12));
        idle(300.0f);  // the cooldown is over either way
        openRewards();
        EXPECT_TRUE(takenMark(0));
        EXPECT_TRUE(takenMark(1));
        EXPECT_FALSE(takeable(0));
        EXPECT_FALSE(takeable(1));
        EXPECT_EQ(coins(), 3500.0f);
    }
    // The periods run from the moments the cards were taken: a day on, the daily cards are due.
    clock.set(at(3, 12, 1));
    openRewards();
    EXPECT_TRUE(takeable(0));
    take(1);
    EXPECT_EQ(coins(), 4500.0f);
}

TEST_F(RewardsFixture, TheTopBarCountsTheCardsCoinsUpOnceTheFirstHasLandedAndNeverBefore) {
    startHome();
    openRewards();
    take(0);
    ASSERT_EQ(coins(), 2500.0f);
    // Frame by frame, as the dump shows it: the balance and the coins in the air.
    auto figure = [](const nlohmann::ordered_json& frame) {
        for (const auto& o : frame["objects"])
            if (o["path"] == "TopBarCanvas/TopBar/Coins/Value") return std::stoll([&] {
                    std::string digits;
                    for (char ch : o["text"].get<std::string>())
                        if (ch != ',') digits += ch;
                    return digits;
                }());
        return -1LL;
    };
    auto flying = [](const nlohmann::ordered_json& frame) {
        int n = 0;
        for (const auto& o : frame["objects"]) n += o["name"] == "CoinFlyer" && o["active"].get<bool>();
        return n;
    };
    int most = 0, landedAt = -1, countedTo = -1;
    long long last = 2000;
    // Two frames a sample: 30 a second.
    for (int i = 0; i < 4 * 30 && (countedTo < 0 || i < countedTo + 5); ++i) {
        run(2.0f / 60.0f);
        const auto frame = app::dumpScene(*engine);
        const int inAir = flying(frame);
        const long long shown = figure(frame);
        most = std::max(most, inAir);
        if (landedAt < 0 && most > 0 && inAir < most) landedAt = i;
        if (landedAt < 0) {
            ASSERT_EQ(shown, 2000) << "no coin has landed, sample " << i;
        } else {
            EXPECT_GE(shown, last) << "sample " << i;  // up, never back
            EXPECT_LE(shown, 2500) << "sample " << i;
        }
        if (shown == 2500 && countedTo < 0) countedTo = i;
        last = shown;
    }
    EXPECT_GT(most, 0);
    ASSERT_GE(landedAt, 0);
    // It counts, rather than jumps, from the landing.
    EXPECT_GT(countedTo, landedAt + 10);
    EXPECT_EQ(last, 2500);
}
