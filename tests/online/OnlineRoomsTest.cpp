// The Online screen, the search for an opponent and its fee, read off the frame as a player sees it.
#include <nlohmann/json.hpp>

#include "../menus/MenuTestSupport.h"
#include "app/Dump.h"
#include "online/FindingOpponent.h"
#include "online/OnlineRooms.h"
#include "platform/Network.h"
#include "progress/ProgressService.h"

using namespace engine;
using namespace menutest;

namespace {

// Drives the menus with taps and clock steps, then reads a JSON dump of the scene beside the saved
// coins, the statistics and the hub's state. A test opens a screen, lets time run and takes a new
// frame, because a frame is a snapshot that does not follow later changes. The network is pinned
// as connected before a test body runs and unpinned afterwards, so results do not hang on the
// machine's own connection. Tests that play separate cases in a loop restart the game between
// them.
const std::string kRooms = "MainCanvas/OnlineRoomsView/Content/";
const std::string kFinding = "MainCanvas/FindingOpponentView/Content/";

// Owns its copy of the dump. Lookups are by full path, and a path that is absent reads as not
// shown, not pressable or a marker text, so a check fails instead of crashing.
struct OnlineFrame {
    nlohmann::ordered_json frame;
    // The pointer leads into this frame's own JSON, so it must not be used after the frame is gone
    // or reassigned.
    const nlohmann::ordered_json* object(const std::string& path) const {
        for (const auto& o : frame["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    // The marker for a missing object or text carries the path, so a failed comparison says which
    // object was not there.
    std::string text(const std::string& path) const {
        const auto* o = object(path);
        return o && o->contains("text") ? (*o)["text"].get<std::string>() : "<no " + path + ">";
    }
    bool shown(const std::string& path) const {
        const auto* o = object(path);
        return o && (*o)["active"].get<bool>();
    }
    // Counts active objects anywhere in the scene, since copies of one thing share a name; each
    // comparison adds 0 or 1.
    int named(const std::string& name) const {
        int n = 0;
        for (const auto& o : frame["objects"]) n += o["name"] == name && o["active"].get<bool>();
        return n;
    }
    // Looks at the interactable flag alone, not at whether the object is active; use shown for
    // that.
    bool pressable(const std::string& path) const {
        const auto* o = object(path);
        return o && o->contains("interactable") && (*o)["interactable"].get<bool>();
    }
};

class Online : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Network::pin(true);
    }
    void TearDown() override {
        // The pin is set through a static call and is not tied to the fixture, so it is cleared
        // here to keep a test that ends offline from affecting the next one.
        Network::pin(std::nullopt);
        MenuFixture::TearDown();
    }
    OnlineFrame frame() const { return {app::dumpScene(*engine)}; }
    void openRooms() {
        startHome();
        tap("Online");
        run(1.0f);
    }
    std::int64_t coins() const { return ProgressService::instance().coins(); }
    FindingOpponent* finding() const { return hub()->findingOpponentView->getComponent<FindingOpponent>(); }
    // Steps the clock until the search has found its opponent (at most 13 s).
    void untilFound() {
        // The title is read before each tick, so the clock stops on the very tick that finds the
        // opponent, before the fee's coins have flown. If 780 ticks pass without a find the loop
        // just ends, and the caller's own checks must notice.
        for (int i = 0; i < 13 * 60 && finding()->title->text != "OPPONENT FOUND"; ++i) engine->tick(kFrame);
    }
    Statistics stats() const { return ProgressService::instance().statistics(); }
};

}  // namespace

TEST_F(Online, TheRoomsShowTheirFeesPrizesAndNewPlayersOnlineFiguresOnEveryVisit) {
    openRooms();
    OnlineFrame f = frame();
    ASSERT_TRUE(f.shown("MainCanvas/OnlineRoomsView"));
    // The order matters: row i is checked against the card named Room i.
    const struct {
        const char* name;
        const char* fee;
        const char* prize;
    } rooms[] = {{"MUMBAI", "Entry: 400", "Winning: 1,000"},
                 {"MOSCOW", "Entry: 1,000", "Winning: 2,000"},
                 {"WASHINGTON", "Entry: 3,000", "Winning: 6,000"},
                 {"THAILAND", "Entry: 10,000", "Winning: 20,000"}};
    std::vector<std::string> firstVisit;
    for (int i = 0; i < 4; ++i) {
        const std::string card = kRooms + "Room" + std::to_string(i) + "/";
        EXPECT_EQ(f.text(card + "Name"), rooms[i].name);
        EXPECT_EQ(f.text(card + "Fee"), rooms[i].fee);
        EXPECT_EQ(f.text(card + "Prize"), rooms[i].prize);
        const std::string players = f.text(card + "Players");
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. It is fatal because the digits are cut at a fixed offset next.
        ASSERT_EQ(players.rfind("Players Online: ", 0), 0u) << players;
        // The prefix is 16 characters long, so "Players Online: 12,345" leaves "12,345", and 12345
        // once the comma is gone.
        std::string digits = players.substr(16);
        std::erase(digits, ',');  // thousands marked, as every figure of the menus
        const int n = std::stoi(digits);
        EXPECT_GE(n, 1);
        EXPECT_LT(n, 20000);
        firstVisit.push_back(players);
    }
    // The freestyle mark is lit on the first visit.
    EXPECT_TRUE(f.shown(kRooms + "GameModeMenu/FreestyleButton/Selected"));
    EXPECT_FALSE(f.shown(kRooms + "GameModeMenu/BlackWhiteButton/Selected"));

    // The rooms' own chooser, over the home view's.
    tapAt(hub()->onlineRoomsView->getComponent<MultiplayerScript>()->blackwhiteSelected->transform()->parent()->gameObject());
    // The choice has to outlast the visit: the screen is left and opened again, and the new frame
    // must light the other mark.
    EXPECT_FALSE(ls().isFreeStyle);
    hub()->backButtonAction();
    run(0.5f);
    tap("Online");
    run(1.0f);
    f = frame();
    EXPECT_TRUE(f.shown(kRooms + "GameModeMenu/BlackWhiteButton/Selected"));
    std::vector<std::string> secondVisit;
    for (int i = 0; i < 4; ++i) secondVisit.push_back(f.text(kRooms + "Room" + std::to_string(i) + "/Players"));
    // The four figures are compared as one list, so a single room that happens to draw the same
    // number twice does not fail the test.
    EXPECT_NE(firstVisit, secondVisit);
}

TEST_F(Online, TheFeeIsComparedWithTheBalanceAndNotTakenWhenTheRoomIsEntered) {
    struct Case {
        // Keeps the stored type along with the amount, so that a whole and a fractional balance
        // can both be put in the store.
        PrefValue balance;
        bool enters;
    };
    // 399.5 coins, as an earlier version kept a balance, is 399 whole coins: short of 400.
    const Case cases[] = {{PrefValue::ofInt64(400), true}, {PrefValue::ofFloat(399.5f), false},
                          {PrefValue::ofInt64(0), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enters ? "enters" : "locked");
        Prefs::setAll({{ProgressService::KEY_COINS, c.balance}});
        // Cleared so that the check after the tap speaks of this case; the first case enters and
        // would leave a room selected.
        ls().roomSelected.reset();
        openRooms();
        const std::int64_t before = coins();
        tap("MUMBAI");
        run(0.5f);
        OnlineFrame f = frame();
        EXPECT_EQ(f.shown("MainCanvas/FindingOpponentView"), c.enters);
        EXPECT_EQ(ls().roomSelected.has_value(), c.enters);
        EXPECT_EQ(coins(), before);
        if (!c.enters) {
            EXPECT_EQ(f.text("OverlayCanvas/MessagePopup/Bg/Title"), "Locked") ;
            EXPECT_TRUE(f.shown("MainCanvas/OnlineRoomsView"));
        }
        restartGame();
    }
}

TEST_F(Online, TheFeeIsTakenOnceWhenTheOpponentIsFoundAndTheMatchStartsThreeSecondsLater) {
    openRooms();
    tap("MOSCOW");
    // Reading this after the tap is sound because entering a room takes nothing.
    const std::int64_t start = coins();
    // The search runs 20 to 49 steps of 0.2 s after the cards slide in.
    untilFound();
    OnlineFrame f = frame();
    ASSERT_EQ(f.text(kFinding + "Title"), "OPPONENT FOUND");
    EXPECT_EQ(coins(), start - 1000);
    EXPECT_EQ(stats().losses, 1000);
    // The balance shown moves when the first of the fee's coins reaches the pile, not before.
    const std::string balance = "TopBarCanvas/TopBar/Coins/Value";
    // The saved balance is already 1,000 here while the bar still shows the 2,000 from before the
    // fee.
    EXPECT_EQ(f.text(balance), "2,000");
    int most = 0;
    bool landed = false;
    for (int i = 0; i < 50; ++i) {
        run(3 * kFrame);  // a sample every three frames
        const OnlineFrame now = frame();
        const int flying = now.named("CoinFlyer");
        most = std::max(most, flying);
        // A count below the highest seen so far means a coin has arrived. This is worked out
        // before the figure is looked at, so a landing and a change within the same sample still
        // pass.
        landed = landed || (most > 0 && flying < most);
        if (now.text(balance) != "2,000") break;
    }
    EXPECT_EQ(most, 40);  // the player's fee and the opponent's
    EXPECT_TRUE(landed) << "the figure moved before a coin landed";
    run(0.85f);
    EXPECT_EQ(frame().text(balance), "1,000");
    // The opponent's name is the picture's or, for a picture with a "1", a generated one.
    const std::string name = f.text(kFinding + "Player2Card/Name");
    EXPECT_EQ(hub()->onlinePlayerName, name);
    EXPECT_EQ(name.find(' '), std::string::npos);
    EXPECT_EQ(name.find('.'), std::string::npos);
    // A negative index turns into a huge one, and the checked access then throws instead of
    // reading outside the list.
    const std::string face = hub()->usersList.at(size_t(hub()->foundPlayerIndex));
    if (face.find('1') == std::string::npos) {
        EXPECT_EQ(face, "opponents/" + name);
    }
    EXPECT_EQ(seen.starts, 0);

    // Even counted from here, 3.2 s outlasts the three-second wait.
    run(3.2f);
    EXPECT_EQ(seen.starts, 1);
    EXPECT_EQ(seen.mode, GAME_MODE::CPU);
    EXPECT_TRUE(ls().isOnlineMatch);
    EXPECT_EQ(coins(), start - 1000);  // once
    EXPECT_EQ(stats().losses, 1000);
}

TEST_F(Online, ADisconnectBeforeTheOpponentIsFoundCostsNothingAndOneAfterItCostsTheFeeAndStartsNoMatch) {
    for (bool afterFound : {false, true}) {
        SCOPED_TRACE(afterFound ? "after found" : "before found");
        openRooms();
        tap("MUMBAI");
        const std::int64_t start = coins();
        if (afterFound) {
            untilFound();
            run(1.5f);  // the fees are flying
        } else {
            // The shortest search takes 20 x 0.2 = 4 s, so after 1.5 s no opponent can have been
            // found.
            run(1.5f);
        }
        Network::pin(false);
        run(0.2f);
        OnlineFrame f = frame();
        EXPECT_FALSE(f.shown("MainCanvas/FindingOpponentView"));
        EXPECT_EQ(hub()->screen_type, SCREEN_TYPE::HOME);
        EXPECT_EQ(f.text("OverlayCanvas/AlertBanner/Text"),
                  "Matchmaking interrupted!! Please check you internet connection & try again.");
        EXPECT_TRUE(f.shown("OverlayCanvas/DisconnectedChecker/DisconnectedView"));
        EXPECT_EQ(coins(), afterFound ? start - 400 : start);
        // Longer than the wait before a match, so a start still pending after the disconnect would
        // show up.
        run(4.0f);
        EXPECT_EQ(seen.starts, 0);
        Network::pin(true);
        restartGame();
    }
}

TEST_F(Online, TheNetworkPanelFollowsTheNetworkAndTheOnlineEntriesArePressableOnlyWhileConnected) {
    startHome();
    const std::string online = "MainCanvas/MainMenu/Column/Play/OnlineButtonRow/OnlineButton";
    const std::string panel = "OverlayCanvas/DisconnectedChecker/DisconnectedView";
    EXPECT_TRUE(frame().pressable(online));
    Network::pin(false);
    engine->tick(kFrame);
    EXPECT_TRUE(frame().shown(panel));
    // The button is checked one tick after the panel, so it may follow the network a frame later.
    engine->tick(kFrame);
    EXPECT_FALSE(frame().pressable(online));
    Network::pin(true);
    engine->tick(kFrame);
    EXPECT_FALSE(frame().shown(panel));
    engine->tick(kFrame);
    EXPECT_TRUE(frame().pressable(online));

    // Playing offline hides the panel and keeps the entries shut, whatever the network does.
    Network::pin(false);
    // The panel needs this tick to appear before its button can be tapped.
    engine->tick(kFrame);
    tap("Play Offline");
    Network::pin(true);
    run(0.5f);
    EXPECT_FALSE(frame().shown(panel));
    EXPECT_FALSE(frame().pressable(online));
    EXPECT_EQ(frame().text("OverlayCanvas/NetworkToast/Text"), "Internet Available, Connect?");
}

TEST_F(Online, TheResultShowsTheWinnerAndARematchTakesNoFee) {
    openRooms();
    tap("MUMBAI");
    untilFound();
    run(3.2f);
    ASSERT_EQ(seen.starts, 1);
    const std::int64_t afterFee = coins();

    // The match ended in a win: the prize came with its result; the screen shows it.
    struct Case {
        TURN won;
        const char* status;
        const char* crown;
    };
    for (const Case& c : {Case{TURN::PLAYER_1, "YOU WON!", "Player1Card/Crown"},
                          Case{TURN::PLAYER_2, "YOU LOST..", "Player2Card/Crown"}}) {
        ls().lastGameInfo = LastGameInfo{};
        ls().lastGameInfo->wonIndex = c.won;
        // Going home first makes each pass open the result afresh, with the winner just set.
        UI_Manager::showHomeScreen();
        hub()->showMultiplayerGameOver();
        run(2.0f);
        OnlineFrame f = frame();
        EXPECT_EQ(f.text(kFinding + "Status"), c.status);
        EXPECT_EQ(f.text(kFinding + "Title"), "GAME COMPLETE");
        EXPECT_EQ(f.text(kFinding + "CoinPile/Value"), "1,000");
        const auto* crown = f.object(kFinding + c.crown);
        ASSERT_NE(crown, nullptr);
        EXPECT_GT((*crown)["scale"][0].get<float>(), 0.9f);
        EXPECT_EQ(coins(), afterFee);  // the screen pays nothing itself

        const int starts = seen.starts;
        tap("Re-match");
        run(2.5f);
        f = frame();
        // The opponent may accept or decline, so both outcomes are allowed, each with its own
        // checks; neither may touch the coins or the losses.
        if (seen.starts > starts) {
            EXPECT_TRUE(ls().isOnlineMatch);
        } else {
            EXPECT_EQ(f.text(kFinding + "Title"), "Re-match Declined by Opponent");
            EXPECT_FALSE(f.pressable(kFinding + "ResultButtons/RematchButton"));
        }
        EXPECT_EQ(coins(), afterFee);
        EXPECT_EQ(stats().losses, 400);
    }
}
