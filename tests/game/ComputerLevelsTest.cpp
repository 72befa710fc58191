// The computer's levels in the match: Club aims with the board's mechanics and keeps its striker
// out of the holes, Champion plans on the physics and plays what it planned; the level is a
// setting and shows on the computer's panel.
#include "tests/game/GameFixture.h"

#include "ai/ChampionSearch.h"
#include "match/PlayerManager.h"
#include "platform/Time.h"
#include "progress/ComputerLevel.h"
#include "board/BoardGeometry.h"
#include "striker/StrikerBaseMover.h"

using namespace testing_game;
using engine::Vec3;

namespace {
constexpr int kBlackMan = CoinController::COIN_BLACK, kWhiteMan = CoinController::COIN_WHITE;

// A man on the straight line from a spot of the computer's baseline (at the top) through the
// bottom-left hole, `along` from that spot: struck straight, the striker follows it.
scenes::LayoutEntry straightBefore(float x, float along, int type) {
    Vec3 s{x, 0, board::kPlayer2BaselineZ};
    Vec3 hole{-board::kPocketCentre, 0, -board::kPocketCentre};
    Vec3 p = s + (hole - s).normalized() * along;
    return {{p.x, 0.25f, p.z}, type};
}

struct Levels : GameFixture {
    StrikerController* cpu = nullptr;
    void cpuMatch(std::vector<scenes::LayoutEntry> layout, AI_LEVEL level, bool freestyle = true) {
        MatchSetup m = MatchSetup::of(GAME_MODE::CPU, freestyle);
        m.layout = std::move(layout);
        startMatch(m);
        run(3.0);
        cpu = striker(2);
        computerOf(cpu)->level = level;
        // Thinking enough to play every candidate even in a slow build, and no more.
        ai::ChampionSettings s;
        s.workers = 2;
        s.candidatesPerWorker = 30;
        s.refinesPerWorker = 6;
        s.seconds = 60;
        computerOf(cpu)->championSettings = s;
        computerOf(cpu)->clubHand = {0, 0};
    }
    // Player 1 lets the turn go; the computer's turn is handed out and played to its end.
    void computersTurn() {
        gm->arrangeForTests().turn = TURN::PLAYER_1;
        endShot();
        for (int i = 0; i < 60 * 5 && gm->match().phase != rules::TurnPhase::Shooting; ++i) frames(1);
        ASSERT_EQ(gm->match().phase, rules::TurnPhase::Shooting);
        ASSERT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
        while (gm->match().phase == rules::TurnPhase::Shooting) {
            dropped = gm->match().shot.dropped;
            strikerFoul = gm->match().shot.strikerPocketed;
            frames(1);
        }
    }
    std::vector<int> dropped;
    bool strikerFoul = false;
};

}  // namespace

TEST_F(Levels, ClubKeepsItsStrikerOutOfTheHoleThatClassicFollowsInto) {
    for (AI_LEVEL level : {AI_LEVEL::CLASSIC, AI_LEVEL::CLUB}) {
        // Black and white: the computer owns black, so the black man is its only target.
        cpuMatch({straightBefore(0.25f, 2.2f, kBlackMan), {{2.0f, 0.25f, -0.5f}, kWhiteMan}}, level, false);
        computersTurn();
        if (level == AI_LEVEL::CLASSIC) {
            // The power of the distance, not of the need: the striker runs in after the man.
            EXPECT_TRUE(strikerFoul) << "from " << cpu->strikerBaseMover->baseMoverSlider->value();
        } else {
            // A power that only just carries a man to its hole, and a line that leaves no hole
            // in the striker's way.
            EXPECT_FALSE(strikerFoul);
            ASSERT_EQ(dropped.size(), 1u);
            EXPECT_EQ(gm->match().p2.blacks, 1);
        }
        TearDown();
    }
}

TEST_F(Levels, ChampionCutsAManInAndPlaysExactlyWhatItPlanned) {
    // A white man off the straight lines, to be cut into the top-right hole; a black one to spare.
    cpuMatch({{{2.1f, 0.25f, -1.6f}, kWhiteMan}, {{-1.7f, 0.25f, 0.6f}, kBlackMan}}, AI_LEVEL::CHAMPION);
    gm->arrangeForTests().turn = TURN::PLAYER_1;
    endShot();
    // The turn is handed out 1 s after the shot; the computer thinks from then on, and shoots 2 s
    // after its striker has settled, as the first search does.
    for (int i = 0; i < 60 * 3 && gm->match().phase != rules::TurnPhase::HandedOut; ++i) frames(1);
    const double handedOut = engine::Time::time;
    for (int i = 0; i < 60 * 5 && gm->match().phase != rules::TurnPhase::Shooting; ++i) frames(1);
    EXPECT_NEAR(engine::Time::time - handedOut, 3.0, 0.1);
    ASSERT_TRUE(computerOf(cpu)->plan.found);
    EXPECT_FALSE(computerOf(cpu)->plan.cut);
    const ai::Plan planned = computerOf(cpu)->plan;
    while (gm->match().phase == rules::TurnPhase::Shooting) {
        dropped = gm->match().shot.dropped;
        strikerFoul = gm->match().shot.strikerPocketed;
        frames(1);
    }
    EXPECT_EQ(dropped, planned.dropped);
    EXPECT_EQ(strikerFoul, planned.strikerFoul);
    EXPECT_FALSE(strikerFoul);
    EXPECT_GE(dropped.size(), 1u);
    EXPECT_EQ(gm->match().p2.whites + gm->match().p2.blacks, int(dropped.size()));
}

TEST_F(Levels, TheLevelComesFromTheSettingAndShowsOnTheComputersPanel) {
    struct Case {
        const char* stored;  // nullptr: a fresh install
        AI_LEVEL level;
        const char* panel;
    } cases[] = {{nullptr, AI_LEVEL::CLUB_BEGINNER, "CPU - Club Beginner"},  // a new player's rung
                 {"Classic", AI_LEVEL::CLASSIC, "CPU - Classic"},
                 {"Champion", AI_LEVEL::CHAMPION, "CPU - Champion"},
                 {"Club", AI_LEVEL::CLUB, "CPU - Club"},
                 {"County", AI_LEVEL::COUNTY, "CPU - County"},
                 {"grandmaster", AI_LEVEL::CLUB_BEGINNER, "CPU - Club Beginner"}};
    for (const Case& c : cases) {
        prefs = {};
        if (c.stored) prefs.set(ComputerLevel::KEY, engine::PrefValue::ofString(c.stored));
        startMatch(MatchSetup::of(GAME_MODE::CPU));
        EXPECT_EQ(computerOf(striker(2))->level, c.level) << (c.stored ? c.stored : "fresh");
        EXPECT_EQ(players()->p2Name->text, c.panel);
        EXPECT_FALSE(striker(1)->isControllerAI);
        TearDown();
    }
}
