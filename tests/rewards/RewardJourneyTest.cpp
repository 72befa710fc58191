// The real program on a phone: a player takes the hourly card and the first daily card (watching
// the video to the end), sees the coins fly to the balance, and finds both after a restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "tests/app/RunTivolan.h"

using namespace testing_app;

namespace {
// The text shown in the dump under an element's name, or "" when it is not shown.
std::string shownText(const nlohmann::json& dump, const std::string& pathEnd) {
    // The first active match in dump order wins, so `pathEnd` has to be long enough to single out
    // one element: "Card1/CollectedMark/Text" does, "Text" would not. An object with no "active"
    // entry counts as hidden.
    for (const auto& o : dump["objects"])
        if (o.value("active", false) && o.contains("text") && o["path"].get<std::string>().size() >= pathEnd.size() &&
            o["path"].get<std::string>().ends_with(pathEnd))
            return o["text"].get<std::string>();
    return "";
}
int countNamed(const nlohmann::json& dump, const std::string& name) {
    // Matches the whole name, not the end of a path, and counts active objects only.
    int n = 0;
    for (const auto& o : dump["objects"])
        if (o["name"] == name && o.value("active", false)) ++n;
    return n;
}
}  // namespace

TEST(RewardJourney, TheHourlyAndTheFirstDailyCardPayFlyAndSurviveARestart) {
    auto dir = scratchDir("reward-journey");
    // The waits place each dump. The hourly card is tapped at about 2.5 s and dumped 0.3 s later
    // with its coins in the air; 1.5 s more lets them land before the video covers the menu. The
    // video gets 1 + 5 seconds, enough to reach its end, before it is closed.
    writeFile(dir / "take.txt",
              "wait 1\ntap-text \"Skip\"\nwait 0.5\n"
              "tap RewardsButton\nwait 1\n"
              "tap-text \"Collect\"\nwait 0.3\ndump " + (dir / "flying.json").string() + "\nwait 1.5\n"
              "tap-text \"Watch\"\nwait 1\ndump " + (dir / "video.json").string() + "\n"
              "wait 5\ntap AdCloseButton\nwait 0.2\ndump " + (dir / "paid.json").string() + "\nwait 2\ndump " +
                  (dir / "landed.json").string() + "\nprefs -\n");
    RunResult first = runTivolan({"--headless", "--platform", "android", "--clock", "2026-03-01T10:00:00", "--data-dir",
                                  (dir / "data").string(), "--script", (dir / "take.txt").string()},
                                 dir);
    ASSERT_EQ(first.status, 0) << first.err;
    // `prefs -` prints to standard output, which has to hold nothing but that JSON for the parse
    // to succeed.
    auto prefs = nlohmann::json::parse(first.out);
    // 2,000 at the start, 500 for the hourly card and 1,000 for the first daily one.
    EXPECT_EQ(prefs["PlayerCoin"], 3500.0);
    EXPECT_EQ(prefs["REWARD_ITEM1_CLAIMED"], "1");
    EXPECT_EQ(prefs["REWARD_ITEM2_CLAIMED"], "1");
    // The key may be absent or hold something other than "1". Asking `contains` first keeps `[]`
    // from adding a null entry to `prefs`.
    EXPECT_FALSE(prefs.contains("REWARD_ITEM3_CLAIMED") && prefs["REWARD_ITEM3_CLAIMED"] == "1");

    auto flying = nlohmann::json::parse(readFile(dir / "flying.json"));
    EXPECT_EQ(countNamed(flying, "CoinFlyer"), 20);
    EXPECT_EQ(shownText(flying, "TopBar/Coins/Value"), "2,000");  // paid when they land
    auto video = nlohmann::json::parse(readFile(dir / "video.json"));
    EXPECT_EQ(countNamed(video, "RewardedVideoAd"), 1);
    // One second into the video, four are left.
    EXPECT_EQ(shownText(video, "RewardedVideoAd/Column/Card/Countdown"), "Reward in 4 s");
    auto paid = nlohmann::json::parse(readFile(dir / "paid.json"));
    EXPECT_EQ(countNamed(paid, "RewardedVideoAd"), 0);
    EXPECT_EQ(countNamed(paid, "CoinFlyer"), 20);
    // The hourly card's 500 has been counted up; the daily card's 1,000 is still flying, 0.2 s
    // after the close.
    EXPECT_EQ(shownText(paid, "TopBar/Coins/Value"), "2,500");
    auto landed = nlohmann::json::parse(readFile(dir / "landed.json"));
    EXPECT_EQ(shownText(landed, "TopBar/Coins/Value"), "3,500");

    // Half an hour later, another start of the program.
    writeFile(dir / "look.txt", "wait 1\ntap RewardsButton\nwait 1\ndump -\n");
    // A new process that shares only the data directory with the first, so what it shows was read
    // back from disk.
    RunResult second = runTivolan({"--headless", "--platform", "android", "--clock", "2026-03-01T10:30:00",
                                   "--data-dir", (dir / "data").string(), "--script", (dir / "look.txt").string()},
                                  dir);
    ASSERT_EQ(second.status, 0) << second.err;
    auto look = nlohmann::json::parse(second.out);
    EXPECT_EQ(shownText(look, "TopBar/Coins/Value"), "3,500");
    // Taken two and a half seconds into the first run, looked at two seconds into this one.
    const std::string left = shownText(look, "Card1/CollectedMark/Text");
    // Taken at about 10:00:02.5 and seen at about 10:30:02, the card has some 2:30:00.5 left, cut
    // to "02:30:00". A slightly later frame drops into 02:29:5x, so both are accepted.
    EXPECT_TRUE(left == "02:30:00" || left.starts_with("02:29:5")) << left;
    EXPECT_EQ(shownText(look, "Card2/CollectedMark/Text"), "Collected");
    EXPECT_EQ(shownText(look, "Card3/CollectButton/Text"), "Watch");
    // The daily period began as the video closed, about ten seconds into the first run, which
    // leaves roughly 23 and a half hours. Twelve characters reach just past the hours.
    EXPECT_EQ(shownText(look, "DailyTimer").substr(0, 12), "Resets in 23");
    std::filesystem::remove_all(dir);
}

TEST(RewardJourney, PlatformAndClockValuesAreCheckedBeforeAnythingIsWritten) {
    // An unlisted platform, a time without its date, and a month 13: each error has to name the
    // option at fault.
    for (auto [args, mentions] : {std::pair{std::vector<std::string>{"--platform", "ios"}, "--platform"},
                                  std::pair{std::vector<std::string>{"--clock", "10:00"}, "--clock"},
                                  std::pair{std::vector<std::string>{"--clock", "2026-13-01T10:00:00"}, "--clock"}}) {
        app::ParseResult r = app::parseCommandLine(args);
        EXPECT_NE(r.error.find(mentions), std::string::npos) << args[1] << ": " << r.error;
    }
    app::ParseResult ok = app::parseCommandLine({"--platform", "iphone", "--ads-fail", "--clock", "2026-03-01T10:00:00"});
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.platform, "iphone");
    EXPECT_TRUE(ok.options.adsFail);

    auto dir = scratchDir("clock-check");
    // February 30 has a month and a day in range but is no real date. Here the whole program runs,
    // to show that it exits with status 2 before creating its data directory.
    RunResult r = runTivolan({"--headless", "--clock", "2026-02-30T10:00:00", "--data-dir", (dir / "data").string()}, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--clock"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
    std::filesystem::remove_all(dir);
}
