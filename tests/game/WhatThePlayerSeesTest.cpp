// What the screen shows after real shots: the striker pulled back by a scripted drag through the
// real input path, the engine's clock stepped, and the tallies, the turn banner, the results and
// the balance read from the frame's dump, as a player would read them off the screen.
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <sstream>

#include "app/Dump.h"
#include "ai/ChampionSearch.h"
#include "app/Script.h"
#include "progress/ComputerLevel.h"
#include "progress/PlayerRating.h"
#include "progress/ProgressService.h"
#include "rules/BoardDimensions.h"
#include "scenes/SceneHelpers.h"

using namespace testing_game;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kWhite = CoinController::COIN_WHITE, kBlack = CoinController::COIN_BLACK;

struct Screen {
    Json frame;
    const Json* object(const std::string& path) const {
        for (const Json& o : frame["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    std::string text(const std::string& path) const {
        const Json* o = object(path);
        return o && o->contains("text") ? (*o)["text"].get<std::string>() : "<no " + path + ">";
    }
    bool shown(const std::string& path) const {
        const Json* o = object(path);
        return o && (*o)["active"].get<bool>();
    }
    // The path of the man lying at (x, z) on the board.
    std::string manAt(float x, float z) const {
        for (const Json& o : frame["objects"])
            if (o["tag"] == "Coin" && o["active"].get<bool>() && std::abs(o["pos"][0].get<float>() - x) < 0.01f &&
                std::abs(o["pos"][2].get<float>() - z) < 0.01f)
                return o["path"];
        return "<no man at " + std::to_string(x) + ", " + std::to_string(z) + ">";
    }
    engine::Vec2 at(const std::string& path) const {
        const Json* o = object(path);
        return o ? engine::Vec2{(*o)["screen"][0].get<float>(), (*o)["screen"][1].get<float>()} : engine::Vec2{};
    }
    // A panel's tally of one colour, as its count reads.
    std::string tally(int player, const char* colour) const {
        const std::string p = "Player" + std::to_string(player);
        return text("GameCanvas/MainPanel/" + p + "Panel/" + p + colour + "/Count");
    }
    std::string banner() const {
        return shown("GameCanvas/MainPanel/GameInfoBanner") ? text("GameCanvas/MainPanel/GameInfoBanner/Text") : "";
    }
};

struct WhatThePlayerSees : GameFixture {
    Screen screen() { return {app::dumpScene(*engine)}; }

    // Runs the commands against the game clock as --script does, to their end.
    void play(const std::string& commands) {
        app::Script script;
        std::string error;
        ASSERT_TRUE(app::parseScript(commands, "shot", script, error)) << error;
        app::ScriptRunner runner(std::move(script), "shot", {});
        for (int f = 0; f < 60 * 60 && !runner.finished(); ++f) {
            ASSERT_TRUE(runner.beforeFrame(*engine, error)) << error;
            engine->tick(kFrame);
        }
        ASSERT_TRUE(runner.finished());
    }
    // The player pulls the striker back from the man at (x, z), `pull` pixels, and lets go: the
    // striker runs at the man as seen on the screen.
    void shootAt(const std::string& striker, float x, float z, float pull) {
        Screen s = screen();
        const std::string target = s.manAt(x, z);
        engine::Vec2 from = s.at(striker), to = s.at(target);
        engine::Vec2 d{to.x - from.x, to.y - from.y};
        float n = std::sqrt(d.x * d.x + d.y * d.y);
        ASSERT_GT(n, 1.0f) << striker << " and " << target << " must be on the screen";
        play("drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " + std::to_string(from.x - d.x / n * pull) +
             " " + std::to_string(from.y - d.y / n * pull) + " 0.4\n");
    }
    // Steps the clock until the screen shows what is asked, at most `seconds` of game time.
    Screen until(const std::function<bool(const Screen&)>& shows, double seconds) {
        Screen s = screen();
        for (int f = 0; f < int(seconds * 60) && !shows(s); f += 6) {
            frames(6);
            s = screen();
        }
        return s;
    }
};

// Each man lies halfway between a striker on the middle of its baseline and a corner pocket, so
// a straight shot at it sinks it and leaves the striker short of the hole.
std::vector<scenes::LayoutEntry> oneForEachPlayer() { return layoutOf({{1.41f, 0.315f, kWhite}, {-1.41f, -0.315f, kBlack}}); }

}  // namespace

TEST_F(WhatThePlayerSees, EachPanelTalliesItsOwnPlayersMenAndTheBannerNamesWhoseTurnItIs) {
    MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
    m.layout = oneForEachPlayer();
    startMatch(m);
    play("wait 1\ntap-text \"Opposite, no turning\"\nwait 3\n");
    Screen s = screen();
    const std::string one = s.text("GameCanvas/MainPanel/Player1Panel/Player1Name");
    const std::string two = s.text("GameCanvas/MainPanel/Player2Panel/Player2Name");
    ASSERT_EQ(two, "Player 2");

    // Player 1 sinks the white man and plays again.
    shootAt("Striker1", 1.41f, 0.315f, 55);
    s = until([&](const Screen& now) { return now.banner() == one + " wins another turn"; }, 10);
    EXPECT_EQ(s.banner(), one + " wins another turn");
    EXPECT_EQ(s.tally(1, "White"), "1");
    EXPECT_EQ(s.tally(1, "Black"), "0");
    EXPECT_EQ(s.tally(2, "White"), "0");
    EXPECT_EQ(s.tally(2, "Black"), "0");

    // A shot up the middle sinks nothing: the turn passes.
    s = until([&](const Screen& now) { return now.banner().empty(); }, 5);
    const engine::Vec2 striker = s.at("Striker1");
    play("drag " + std::to_string(striker.x) + " " + std::to_string(striker.y) + " " + std::to_string(striker.x) + " " +
         std::to_string(striker.y + 40) + " 0.4\n");
    s = until([&](const Screen& now) { return now.banner() == two + " is playing now"; }, 12);
    EXPECT_EQ(s.banner(), two + " is playing now");

    // Player 2 sinks the black man: it is counted on player 2's panel, and player 1's stays.
    play("wait 1\n");
    shootAt("Striker2", -1.41f, -0.315f, 55);
    s = until([&](const Screen& now) { return now.tally(2, "Black") == "1"; }, 10);
    EXPECT_EQ(s.tally(2, "Black"), "1");
    EXPECT_EQ(s.tally(2, "White"), "0");
    EXPECT_EQ(s.tally(1, "White"), "1");
    EXPECT_EQ(s.tally(1, "Black"), "0");
}

TEST_F(WhatThePlayerSees, AMatchWonWithAShotShowsTheWinnerAndTheMenOnTheResults) {
    MatchSetup m = MatchSetup::of(GAME_MODE::CPU);
    m.layout = layoutOf({{1.41f, 0.315f, kWhite}});
    startMatch(m);
    play("wait 3\n");
    shootAt("Striker1", 1.41f, 0.315f, 55);
    Screen s = until([](const Screen& now) { return now.frame["scene"] == "SceneOver"; }, 15);
    ASSERT_EQ(s.frame["scene"], "SceneOver");
    play("wait 2\n");
    s = screen();
    EXPECT_EQ(s.text("SceneOverCanvas/Column/Header"), "You won!");
    EXPECT_EQ(s.text("SceneOverCanvas/Column/ScoreBoard/P1Whites/Count"), "1");
    EXPECT_EQ(s.text("SceneOverCanvas/Column/ScoreBoard/P2Whites/Count"), "0");
    EXPECT_EQ(s.text("SceneOverCanvas/Column/ScoreBoard/P2Name"), "CPU");
}

TEST_F(WhatThePlayerSees, AClearedLevelPaysItsCoinsOnceAndTheResultsAndTheTopBarShowTheNewBalance) {
    // Level 1 is one black man on the line to the top-right hole: three strikes, three stars for a
    // clear with the first, 3 x 1 x 10 coins.
    useLevels("0:3.6:0:1\n1.41:3.6:0.315:1\n", "");
    startMatch(MatchSetup::ofLevel(1));
    play("wait 2\n");
    Screen s = screen();
    ASSERT_EQ(s.text("GameCanvas/MainPanel/ChallengeTopBar/Target"), "1");
    shootAt("Striker1", 1.41f, 0.315f, 55);
    // The player's very first match: online play is offered, and "Yes" shows the level's results
    // first.
    s = until([&](const Screen& now) { return now.shown("GameCanvas/PopupManager/PlayOnlinePopup"); }, 15);
    ASSERT_TRUE(s.shown("GameCanvas/PopupManager/PlayOnlinePopup"));
    play("tap-text \"Yes\"\n");
    s = until([&](const Screen& now) { return now.frame["scene"] == "SceneOver"; }, 5);
    play("wait 2\n");  // the reward counts up
    s = screen();
    ASSERT_EQ(s.frame["scene"], "SceneOver");
    s = screen();
    EXPECT_EQ(s.text("SceneOverCanvas/Column/RewardCard/Reward"), "+30");
    EXPECT_EQ(s.text("SceneOverCanvas/Column/RewardCard/Balance"), "2,030");  // as the top bar writes it
    EXPECT_EQ(s.text("TopBarCanvas/TopBar/Coins/Value"), "2,030");
    // From the results home, and straight into the cheapest room's search.
    play("tap-text \"Home\"\nwait 1.5\n");
    s = screen();
    EXPECT_EQ(s.frame["scene"], "Home2");
    bool searching = false;
    for (const Json& o : s.frame["objects"])
        searching = searching || (o["active"].get<bool>() && o["path"].get<std::string>().find("FindingOpponent") != std::string::npos);
    EXPECT_TRUE(searching);
}

TEST_F(WhatThePlayerSees, TheSliderTakesTheStrikerFromOneCircleOfItsBaselineToTheOther) {
    startMatch(MatchSetup::of(GAME_MODE::PRACTICE));
    play("wait 3\n");
    Screen s = screen();
    std::string slider;
    for (const Json& o : s.frame["objects"])
        if (o["name"] == "Slider1") slider = o["path"];
    ASSERT_FALSE(slider.empty());
    auto rectOf = [&](const Screen& now, const std::string& path) {
        const Json& r = (*now.object(path))["rect"];
        return std::array<float, 4>{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    };
    const float middle = s.at("Striker1").x;  // the striker starts mid-baseline
    const auto track = rectOf(s, slider + "/Track");
    float reach[2] = {};
    for (int side = 0; side < 2; ++side) {
        const engine::Vec2 knob = screen().at(slider + "/Handle");
        const float past = side == 0 ? track[0] - 100 : track[0] + track[2] + 100;  // the finger runs off the end
        play("drag " + std::to_string(knob.x) + " " + std::to_string(knob.y) + " " + std::to_string(past) + " " +
             std::to_string(knob.y) + " 0.4\nwait 0.2\n");
        s = screen();
        const float x = (*s.object("Striker1"))["pos"][0].get<float>();
        EXPECT_NEAR(x, side == 0 ? board::kPlayerSliderMinX : board::kPlayerSliderMaxX, 1e-3f) << "side " << side;
        EXPECT_NEAR(std::abs(x), 1.9f, 1e-3f) << "the drawn circles' centres";
        reach[side] = s.at("Striker1").x - middle;
        // The knob stays on its track at the ends.
        const auto k = rectOf(s, slider + "/Handle"), t = rectOf(s, slider + "/Track");
        EXPECT_GE(k[0], t[0] - 1) << "side " << side;
        EXPECT_LE(k[0] + k[2], t[0] + t[2] + 1) << "side " << side;
    }
    EXPECT_LT(reach[0], 0.0f);
    EXPECT_NEAR(reach[0], -reach[1], 1.5f) << "as far to the left on the screen as to the right";
}

TEST_F(WhatThePlayerSees, AWinAgainstTheComputerRaisesTheRatingTheProfileShows) {
    MatchSetup m = MatchSetup::of(GAME_MODE::CPU);
    m.layout = layoutOf({{1.41f, 0.315f, kWhite}});
    startMatch(m);
    const AI_LEVEL level = gm->computer(2)->level;
    play("wait 3\n");
    shootAt("Striker1", 1.41f, 0.315f, 55);
    Screen s = until([](const Screen& now) { return now.frame["scene"] == "SceneOver"; }, 15);
    ASSERT_EQ(s.frame["scene"], "SceneOver");
    const int raised = PlayerRating::after(PlayerRating::initial(), ComputerLevel::ratingOf(level), true);
    ASSERT_GT(raised, PlayerRating::initial());
    play("wait 2\ntap-text \"Home\"\nwait 2\n");
    s = until([](const Screen& now) { return now.frame["scene"] == "Home2"; }, 10);
    play("wait 1\ntap-text \"Profile\"\nwait 1\n");
    s = screen();
    std::string shown = "<no rating>";
    for (const Json& o : s.frame["objects"])
        if (o["name"] == "Rating Value" && o["active"].get<bool>()) shown = o["text"];
    EXPECT_EQ(shown, std::to_string(raised));
}

TEST_F(WhatThePlayerSees, AnInternationalBoardWonShowsItsPointsOnTheBannerAndThePanels) {
    MatchSetup m = MatchSetup::of(GAME_MODE::CPU, false);
    m.international = true;
    m.layout = layoutOf({{1.41f, 0.315f, kWhite}, {-1.41f, -0.315f, kBlack}});
    startMatch(m);
    play("wait 3\n");
    Screen s = screen();
    const std::string one = s.text("GameCanvas/MainPanel/Player1Panel/Player1Name");
    const std::string chip1 = "GameCanvas/MainPanel/Player1Panel/Player1Colour/AsWhite/Text";
    const std::string chip2 = "GameCanvas/MainPanel/Player2Panel/Player2Colour/AsBlack/Text";
    EXPECT_EQ(s.text(chip1), "White 0/25");
    EXPECT_EQ(s.text(chip2), "Black 0/25");
    // Player 1 sinks the last white man, the queen not on this board: the board is player 1's, worth
    // the one black man left.
    shootAt("Striker1", 1.41f, 0.315f, 55);
    const std::string summary = one + " wins board 1, 1 point - 1 to 0";
    s = until([&](const Screen& now) { return now.banner() == summary; }, 10);
    EXPECT_EQ(s.banner(), summary);
    EXPECT_EQ(s.text(chip1), "White 1/25");
    EXPECT_EQ(s.text(chip2), "Black 0/25");
    EXPECT_EQ(s.frame["scene"], "Game2") << "the game goes on to 25";
}

TEST_F(WhatThePlayerSees, AGameOfBoardsBetweenTwoRungsEndsOnResultsThatShowEachBoardsPointsAndTheTotal) {
    // Beginner against Learner on a small board (two men each and the queen), so that the game
    // takes several boards; it plays itself to the results screen.
    MatchSetup m = MatchSetup::of(GAME_MODE::CPU, false);
    m.international = true;
    m.layout = layoutOf({{-0.6f, 0.4f, kWhite},
                         {0.7f, -0.5f, kWhite},
                         {0.5f, 0.6f, kBlack},
                         {-0.4f, -0.7f, kBlack},
                         {0.0f, 0.0f, CoinController::COIN_QUEEN}});
    startMatch(m);
    ComputerLevel::setForRun(AI_LEVEL::BEGINNER, AI_LEVEL::LEARNER);
    scenes::gameSceneOptions().autoplay = true;
    std::vector<scenes::MatchReport> reports;
    scenes::gameSceneOptions().onMatchEnd = [&](const scenes::MatchReport& r) {
        reports.push_back(r);
        return false;  // on to the results, as after a match played by hand
    };
    gm->resetGame();
    frames(2);
    gm = engine->findObject("GameManager")->getComponent<GameManager>();
    ASSERT_TRUE(gm->match().international);
    // The rungs' own hands, on a short list of candidates: a slow build plays each one in time.
    ai::ChampionSettings few;
    few.candidatesPerWorker = 4;
    few.refinesPerWorker = 1;
    few.seconds = 60;
    for (int p = 1; p <= 2; ++p) gm->computer(p)->championSettings = few;
    // The scene's name alone is read while the game goes on: a dump a frame would cost more than the game.
    for (int f = 0; f < 4 * 3600 * 60 && engine->activeScene()->name() != "SceneOver"; f += 6) frames(6);
    ComputerLevel::setForRun(std::nullopt, std::nullopt);
    frames(120);  // the results come up
    Screen s = screen();
    ASSERT_EQ(s.frame["scene"], "SceneOver");
    ASSERT_EQ(reports.size(), 1u);
    const scenes::MatchReport& r = reports[0];
    EXPECT_FALSE(r.stuck);
    ASSERT_GT(r.winner, 0);
    EXPECT_GE(r.points[r.winner - 1], 25);
    EXPECT_LT(r.points[2 - r.winner], 25);
    EXPECT_GE(r.boards, 5);  // at most 2 + 3 points a board
    const std::string card = "SceneOverCanvas/Column/ScoreBoard/";
    EXPECT_EQ(s.text(card + "MenCaption"), "Boards");
    EXPECT_EQ(s.text(card + "QueenCaption"), "Points to 25");
    EXPECT_FALSE(s.shown(card + "P1Queen"));
    EXPECT_FALSE(s.shown(card + "P1Whites"));
    // Each column lists what every board brought its player, in order: only the board's winner
    // scores, and the boards add up to the total shown.
    std::vector<int> by[2];
    for (int p = 0; p < 2; ++p) {
        const std::string col = card + "P" + std::to_string(p + 1);
        ASSERT_TRUE(s.shown(col + "Boards"));
        EXPECT_EQ(s.text(col + "Points"), std::to_string(r.points[p]));
        std::string line = s.text(col + "Boards");
        std::erase(line, ' ');
        std::stringstream in(line);
        int total = 0;
        for (std::string part; std::getline(in, part, ',');) {
            by[p].push_back(std::stoi(part));
            total += by[p].back();
        }
        EXPECT_EQ(total, r.points[p]) << line;
        EXPECT_EQ(int(by[p].size()), r.boards) << line;
    }
    for (size_t b = 0; b < by[0].size() && b < by[1].size(); ++b) {
        EXPECT_FALSE(by[0][b] > 0 && by[1][b] > 0) << "board " << b + 1;
        EXPECT_LE(by[0][b] + by[1][b], 2 + 3) << "board " << b + 1;
    }
}

TEST_F(WhatThePlayerSees, UndoTakesBackOnlyTheLastShotOfThePlayerOnTurnOnceAndLeavesTheClockRunning) {
    MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
    m.layout = oneForEachPlayer();
    startMatch(m);
    play("wait 1\ntap-text \"Opposite, no turning\"\nwait 3\n");
    const std::string undo = "GameCanvas/MainPanel/UndoButton";
    auto lit = [&](const Screen& s) { return s.object(undo) && (*s.object(undo))["interactable"].get<bool>(); };
    EXPECT_FALSE(lit(screen()));  // nothing to take back at the first turn
    play("tap UndoButton\nwait 0.5\n");
    EXPECT_EQ(gm->movesSaved(), 1u);

    // Player 1 sinks the white man and plays again; then takes the shot back.
    shootAt("Striker1", 1.41f, 0.315f, 55);
    Screen s = until([&](const Screen& now) { return now.tally(1, "White") == "1" && lit(now); }, 10);
    ASSERT_TRUE(lit(s));
    play("wait 2\n");
    const float clock = players()->timeLeft;
    ASSERT_LT(clock, PlayerManager::TIME_FOR_TURN - 1.0f);
    play("tap UndoButton\nwait 3\n");
    s = screen();
    EXPECT_EQ(s.tally(1, "White"), "0");
    EXPECT_EQ(s.manAt(1.41f, 0.315f).rfind("<no man", 0), std::string::npos);  // back on its spot
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_1);
    EXPECT_NEAR(players()->timeLeft, clock - 3.0f, 0.1f);  // the clock ran on
    EXPECT_EQ(s.banner().find("wins another turn"), std::string::npos);
    EXPECT_FALSE(lit(s));  // once a turn

    // A second tap in the same turn walks back no further.
    const size_t snapshots = gm->movesSaved();
    play("tap UndoButton\nwait 1\n");
    EXPECT_EQ(gm->movesSaved(), snapshots);
    EXPECT_EQ(screen().manAt(1.41f, 0.315f).rfind("<no man", 0), std::string::npos);

    // The board is in play again: the same shot sinks the man again.
    shootAt("Striker1", 1.41f, 0.315f, 55);
    s = until([&](const Screen& now) { return now.tally(1, "White") == "1"; }, 10);
    EXPECT_EQ(s.tally(1, "White"), "1");

    // A shot that sinks nothing hands the turn over: player 2 has no shot of their own to take
    // back, and player 1's is out of reach.
    s = until([&](const Screen& now) { return lit(now) && gm->match().phase == rules::TurnPhase::Aiming; }, 5);
    const engine::Vec2 striker = s.at("Striker1");
    play("drag " + std::to_string(striker.x) + " " + std::to_string(striker.y) + " " + std::to_string(striker.x) + " " +
         std::to_string(striker.y + 40) + " 0.4\n");
    s = until([&](const Screen& now) { return gm->currentPlayerTurn() == TURN::PLAYER_2 && now.banner().size() > 0; }, 12);
    ASSERT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
    play("wait 1\n");
    EXPECT_FALSE(lit(screen()));
    play("tap UndoButton\nwait 2\n");
    s = screen();
    EXPECT_EQ(s.tally(1, "White"), "1");
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
}

TEST_F(WhatThePlayerSees, UndoAfterTheCoverPutsTheQueenBackWaitingForItsCover) {
    // Player 1 sinks the queen, then covers it with the white man, and takes the cover back.
    MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
    m.layout = layoutOf({{1.41f, 0.315f, CoinController::COIN_QUEEN}, {-1.41f, 0.315f, kWhite}, {-1.41f, -0.315f, kBlack}});
    startMatch(m);
    auto queen = [](const Screen& s) { return s.shown("GameCanvas/MainPanel/Player1Panel/Player1Queen"); };
    play("wait 1\ntap-text \"Opposite, no turning\"\nwait 3\n");
    shootAt("Striker1", 1.41f, 0.315f, 55);
    Screen s = until([&](const Screen&) { return gm->isQueenHolding() && gm->match().phase == rules::TurnPhase::Aiming; }, 10);
    ASSERT_TRUE(gm->isQueenHolding());
    shootAt("Striker1", -1.41f, 0.315f, 55);
    s = until([&](const Screen& now) { return queen(now) && gm->match().phase == rules::TurnPhase::Aiming; }, 10);
    ASSERT_TRUE(queen(s));
    ASSERT_EQ(s.tally(1, "White"), "1");
    play("tap UndoButton\nwait 3\n");
    s = screen();
    EXPECT_TRUE(gm->isQueenHolding());
    EXPECT_FALSE(queen(s));
    EXPECT_EQ(s.tally(1, "White"), "0");
    EXPECT_EQ(s.manAt(-1.41f, 0.315f).rfind("<no man", 0), std::string::npos);
    EXPECT_EQ(s.manAt(1.41f, 0.315f).rfind("<no man", 0), 0u);  // the queen is not on the board
    // The cover shot again covers it.
    shootAt("Striker1", -1.41f, 0.315f, 55);
    s = until([&](const Screen& now) { return queen(now); }, 10);
    EXPECT_TRUE(queen(s));
    EXPECT_FALSE(gm->isQueenHolding());
}

TEST_F(WhatThePlayerSees, AfterATimeOutTheNextTurnsBannerIsStillRead) {
    startMatch(MatchSetup::of(GAME_MODE::LOCAL));
    play("wait 1\ntap-text \"Opposite, no turning\"\nwait 3\n");
    const std::string two = screen().text("GameCanvas/MainPanel/Player2Panel/Player2Name");
    Screen s = until([](const Screen& now) { return now.banner() == "Time's up! Turn Skipped"; }, 60);
    ASSERT_EQ(s.banner(), "Time's up! Turn Skipped");
    s = until([&](const Screen& now) { return now.banner() == two + " is playing now"; }, 5);
    EXPECT_EQ(s.banner(), two + " is playing now");
}

TEST_F(WhatThePlayerSees, AFoulIsReadBeforeWhoseTurnItIsAndTheQueenSentHomeNeedsNoCover) {
    // Player 1 plays white: two whites (the combo bubble up), then the queen and a black man in
    // the same shot, a foul that sends the queen home.
    MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
    m.freestyle = false;
    startMatch(m);
    openLocalMatch();
    run(3.0);  // the opening's banners are gone
    const std::string two = screen().text("GameCanvas/MainPanel/Player2Panel/Player2Name");
    pocket(firstOfType(kWhite));
    pocket(firstOfType(kWhite, 1));
    pocket(firstOfType(CoinController::COIN_QUEEN));
    pocket(firstOfType(kBlack));
    run(0.6);
    endShot();
    std::vector<std::string> read;
    std::vector<std::string> toasts;
    for (int f = 0; f < 60 * 8; f += 3) {
        Screen now = screen();
        std::vector<std::string> up;
        for (const char* b : {"GameInfoBanner", "ErrorInfoBanner", "TipInfoBanner", "Cheers/Foul"})
            if (now.shown(std::string("GameCanvas/MainPanel/") + b))
                up.push_back(now.text(std::string("GameCanvas/MainPanel/") + b + "/Text"));
        ASSERT_LE(up.size(), 1u) << "two banners at once: " << up[0] << ", " << up[1];
        if (!up.empty() && (read.empty() || read.back() != up[0])) read.push_back(up[0]);
        if (now.shown("GameCanvas/MainPanel/Toast/ToastBg")) {
            const std::string t = now.text("GameCanvas/MainPanel/Toast/ToastBg/ToastText");
            if (toasts.empty() || toasts.back() != t) toasts.push_back(t);
        }
        if (now.shown("GameCanvas/MainPanel/Cheers/Combo")) {
            EXPECT_NE(now.text("GameCanvas/MainPanel/Cheers/Combo/Text"), "0") << "the combo bubble reads 0";
        }
        frames(3);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"Wrong Color Potted", two + " is playing now"}));
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "Queen Potted, Needs Cover"), 0);
    EXPECT_EQ(cheers()->comboText->text, "0");  // the counter itself starts again
}

TEST_F(WhatThePlayerSees, AWinAgainstTheComputerPaysByItsLevelAndTheResultsCountUpToTheTopBarsBalance) {
    struct Case {
        AI_LEVEL level;
        const char* reward;
        const char* balance;
    } cases[] = {{AI_LEVEL::CLASSIC, "+50", "2,050"}, {AI_LEVEL::CLUB, "+100", "2,100"}, {AI_LEVEL::CHAMPION, "+200", "2,200"}};
    for (const Case& c : cases) {
        engine.reset();
        prefs.set(ProgressService::KEY_COINS, engine::PrefValue::ofInt64(2000));
        ComputerLevel::store(c.level);
        MatchSetup m = MatchSetup::of(GAME_MODE::CPU);
        m.layout = layoutOf({{0.5f, 0.5f, kWhite}});
        startMatch(m);
        run(3.0);
        const int won = ProgressService::instance().statistics().won;
        pocket(firstOfType(kWhite));
        run(0.6);
        endShot();
        Screen s = until([](const Screen& now) { return now.frame["scene"] == "SceneOver"; }, 10);
        ASSERT_EQ(s.frame["scene"], "SceneOver");
        // Counting up: the balance starts below and never passes what the top bar shows.
        run(0.3);
        s = screen();
        EXPECT_NE(s.text("SceneOverCanvas/Column/RewardCard/Balance"), c.balance) << ComputerLevel::nameOf(c.level);
        // The top bar counts alongside, rather than showing the new balance before the results do.
        EXPECT_NE(s.text("TopBarCanvas/TopBar/Coins/Value"), c.balance) << ComputerLevel::nameOf(c.level);
        play("wait 2\n");
        s = screen();
        EXPECT_EQ(s.text("SceneOverCanvas/Column/RewardCard/Reward"), c.reward);
        EXPECT_EQ(s.text("SceneOverCanvas/Column/RewardCard/Balance"), c.balance);
        EXPECT_EQ(s.text("TopBarCanvas/TopBar/Coins/Value"), c.balance);
        EXPECT_EQ(ProgressService::instance().statistics().won, won + 1);
    }
}

TEST_F(WhatThePlayerSees, AfterAClearPlayAgainReplaysTheLevelAndNextLevelPlaysTheNextOne) {
    useLevels("0:3.6:0:1\n0.5:3.6:0.5:1\n-0.5:3.6:-0.5:0\n", "");
    prefs.set("tutorialShown", engine::PrefValue::ofString("1"));
    struct Case {
        const char* button;
        int plays;
    } cases[] = {{"Play again", 1}, {"Next level", 2}};
    for (const Case& c : cases) {
        engine.reset();
        prefs.set("P", engine::PrefValue::ofInt(5));  // not the first match: no play-online prompt
        startMatch(MatchSetup::ofLevel(1));
        run(2.0);
        EXPECT_NE(screen().text("GameCanvas/MainPanel/Player1Panel/Player1Name"), "");  // the player's own name
        pocket(firstOfType(kBlack));
        run(0.6);
        endShot();
        Screen s = until([](const Screen& now) { return now.frame["scene"] == "SceneOver"; }, 10);
        ASSERT_EQ(s.frame["scene"], "SceneOver");
        play("wait 3\n");
        s = screen();
        EXPECT_TRUE(s.shown("SceneOverCanvas/Column/LevelWin/NextLevelButton"));
        EXPECT_TRUE(s.shown("SceneOverCanvas/Column/PlayAgainButton"));
        play(std::string("tap-text \"") + c.button + "\"\nwait 3\n");
        ASSERT_EQ(screen().frame["scene"], "Game2") << c.button;
        gm = engine->findObject("GameManager")->getComponent<GameManager>();
        EXPECT_EQ(gm->match().level.number, c.plays) << c.button;
    }
}

TEST_F(WhatThePlayerSees, AFailedLevelNamesItsLevelOnce) {
    useLevels("0:3.6:0:1\n0.5:3.6:0.5:1\n", "");
    prefs.set("tutorialShown", engine::PrefValue::ofString("1"));
    startMatch(MatchSetup::ofLevel(1));
    run(2.0);
    for (int i = 0; i < 3; ++i) {
        run(0.6);
        endShot();
        run(1.5);
    }
    gm->reviveFailedGameover();
    Screen s = until([](const Screen& now) { return now.frame["scene"] == "SceneOver"; }, 10);
    ASSERT_EQ(s.frame["scene"], "SceneOver");
    play("wait 1\n");
    s = screen();
    int named = 0;
    for (const Json& o : s.frame["objects"])
        if (o["active"].get<bool>() && o.contains("text") && o["text"].get<std::string>().find("Level 1") != std::string::npos)
            ++named;
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(s.shown("SceneOverCanvas/Column/LevelLose"));
}

TEST_F(WhatThePlayerSees, AResultThatPassesALevelsTargetShowsTheLevelUpAndTheNewLevel) {
    useLevels("0:3.6:0:1\n0.5:3.6:0.5:1\n", "");
    prefs.set("tutorialShown", engine::PrefValue::ofString("1"));
    prefs.set("P", engine::PrefValue::ofInt(5));  // not the first match: no play-online prompt
    prefs.set(ProgressService::KEY_PLAYER_LEVEL, engine::PrefValue::ofInt(1));
    prefs.set(ProgressService::KEY_PLAYER_EXP, engine::PrefValue::ofInt(95));
    startMatch(MatchSetup::ofLevel(1));
    run(2.0);
    pocket(firstOfType(kBlack));
    run(0.6);
    endShot();
    std::vector<std::string> toasts;
    Screen s = screen();
    for (int f = 0; f < 60 * 8 && s.frame["scene"] != "SceneOver"; f += 3) {
        if (s.shown("GameCanvas/MainPanel/Toast/ToastBg")) {
            const std::string t = s.text("GameCanvas/MainPanel/Toast/ToastBg/ToastText");
            if (toasts.empty() || toasts.back() != t) toasts.push_back(t);
        }
        frames(3);
        s = screen();
    }
    // The results come up before a second toast has its turn: they say it instead.
    EXPECT_EQ(toasts, (std::vector<std::string>{"Level Completed..."}));
    ASSERT_EQ(s.frame["scene"], "SceneOver");
    play("wait 2\n");
    s = screen();
    EXPECT_EQ(s.text("SceneOverCanvas/Column/RewardCard/PlayerLevel"), "2");
    EXPECT_EQ(s.text("SceneOverCanvas/Column/RewardCard/PlayerLevelCaption"), "Level Up!");
    EXPECT_EQ(ProgressService::instance().playerLevel().level, 2);
    // Home: the top bar shows the new level.
    play("tap-text \"Home\"\nwait 2\n");
    s = screen();
    std::string topLevel;
    for (const Json& o : s.frame["objects"]) {
        const std::string p = o["path"];
        if (p.find("TopBar") != std::string::npos && p.size() > 6 && p.compare(p.size() - 6, 6, "/Level") == 0 && o["active"].get<bool>())
            topLevel = o["text"];
    }
    EXPECT_EQ(topLevel, "2");
}

TEST_F(WhatThePlayerSees, TheOpeningNamesWhoStartsAndNoTurnIsWonBeforeAShot) {
    for (GAME_MODE mode : {GAME_MODE::CPU, GAME_MODE::LOCAL}) {
        engine.reset();
        startMatch(MatchSetup::of(mode));
        if (mode == GAME_MODE::LOCAL) play("wait 1\ntap-text \"Opposite, no turning\"\n");
        std::vector<std::string> read;
        for (int f = 0; f < 60 * 6; f += 3) {
            const std::string b = screen().banner();
            if (!b.empty() && (read.empty() || read.back() != b)) read.push_back(b);
            frames(3);
        }
        ASSERT_FALSE(read.empty()) << int(mode);
        EXPECT_NE(read[0].find(" will start the game"), std::string::npos) << read[0];
        for (const std::string& b : read) EXPECT_EQ(b.find("wins another turn"), std::string::npos) << int(mode) << ": " << b;
    }
}
