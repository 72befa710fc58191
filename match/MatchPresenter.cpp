/*
 * Turns the rules' decisions into toasts, banners, cheers and moving men, and decides nothing
 * about the game itself. While a shot runs, sendToTray and showStrikerFoul tell single events;
 * showOutcome then tells the rest and skips a striker foul already told. Men are addressed by
 * their index in the match, which must match the order of the views given to wire.
 */
#include "match/MatchPresenter.h"

#include <array>

#include "match/CheersManager.h"
#include "match/CoinController.h"
#include "match/GameInfoBanner.h"
#include "match/PlayerManager.h"
#include "menus/popups/ToastController.h"
#include "platform/Debug.h"
#include "platform/Random.h"

using namespace engine;

void showLevelUp(ToastController* toast, const PlayerLevel& before, const PlayerLevel& after) {
    // One toast covers a jump of several levels: from level 2 to 4 it says "Level 4" once.
    if (after.level > before.level) toast->showToastWithText("Level Up! Level " + std::to_string(after.level), TOAST_TYPE::AWESOME);
}

CoinController* MatchPresenter::man(int i) const {
    // Callers test for null, so an index without a view is skipped.
    if (i < 0 || size_t(i) >= v_.men.size()) return nullptr;
    return v_.men[size_t(i)];
}

void MatchPresenter::comboText(const std::string& text) {
    v_.cheers->setComboCount(text);
}

void MatchPresenter::showDrop(int cheer, int combo) {
    // A positive cheer is shown in place of the counter text, and combo is not used then.
    if (cheer > 0) {
        v_.cheers->showCheer(std::to_string(cheer), CHEER_TYPE::COMBO);
        return;
    }
    comboText(std::to_string(combo));
}

void MatchPresenter::showHappyMessage(const std::string& message) { v_.cheers->showCheer(message, CHEER_TYPE::HAPPY_WORD); }

void MatchPresenter::showOutcome(const rules::ShotOutcome& o, TURN shooter) {
    auto toast = [&](const std::string& t, TOAST_TYPE type) { v_.toast->showToastWithText(t, type); };
    // A foul in the same shot sends the queen straight home: it needs no cover then.
    bool queenHome = false;
    for (int m : o.sentHome)
        queenHome = queenHome || (m >= 0 && size_t(m) < o.state.men.size() && o.state.men[size_t(m)].type == rules::QUEEN);
    if (o.queenPocketed && !queenHome) toast("Queen Potted, Needs Cover", TOAST_TYPE::QUEEN_POTTED);
    if (o.queenCovered) toast("Queen Covered", TOAST_TYPE::QUEEN_COVERED);

    size_t dropped = o.credited.size() + o.sentHome.size();
    Debug::log("Shot outcome: player " + std::to_string(int(shooter)) + ", pocketed " + std::to_string(dropped) +
               (o.foul == rules::Foul::Striker ? ", striker potted" : "") +
               (o.foul == rules::Foul::WrongColour || o.foul == rules::Foul::LastMan ? ", foul" : ""));
    // The mark is cleared on every outcome, whatever the foul, so it cannot silence a striker foul
    // in a later shot.
    const bool toldAlready = o.foul == rules::Foul::Striker && strikerFoulShown_;
    strikerFoulShown_ = false;
    if (toldAlready) {
    } else if (o.foul == rules::Foul::Striker) {
        toast("Striker Potted", TOAST_TYPE::FOUL);
    } else if (o.foul != rules::Foul::None) {
        // Colour fouls have their own banner, while a potted striker gets a toast; both share the
        // "Foul" cheer below.
        v_.foulBanner->showInfoBannerWithText(o.foul == rules::Foul::LastMan ? "Queen Must Be Claimed First"
                                                                             : "Wrong Color Potted");
    }
    if (o.foul != rules::Foul::None && !toldAlready) v_.cheers->showCheer("Foul", CHEER_TYPE::FOUL);

    // credited and creditedTo run in parallel: entry k of one names the man, entry k of the other
    // the player who gets him.
    for (size_t k = 0; k < o.credited.size(); ++k)
        if (CoinController* c = man(o.credited[k])) c->moveToPlayer(o.creditedTo[k]);
    for (int m : o.sentHome)
        if (CoinController* c = man(m)) c->resetCoinToPos();
    if (o.praise) {
        static const std::array<const char*, 6> words = {"GREAT", "AWESOME", "AMAZING", "WELL DONE", "SPLENDID", "LUCKY SHOT!!"};
        // The index stays inside the six words only because the upper bound of range is exclusive.
        showHappyMessage(words[size_t(Random::range(0, int(words.size())))]);
    }
    if (o.failedToCover) toast("Failed to Cover Queen", TOAST_TYPE::FOUL);
    if (!o.sameTurn) comboText("0");
    // The panels read the live match and not `o`, so the match must already hold this outcome for
    // the new tallies to show.
    updatePanels(false);
}

void MatchPresenter::sendToTray(int index, TURN player) {
    if (CoinController* c = man(index)) c->flyWhenPocketed(player);
}

void MatchPresenter::showStrikerFoul() {
    if (strikerFoulShown_) return;
    strikerFoulShown_ = true;
    v_.toast->showToastWithText("Striker Potted", TOAST_TYPE::FOUL);
    v_.cheers->showCheer("Foul", CHEER_TYPE::FOUL);
}

void MatchPresenter::showTurnBanner(TURN player, bool kept, bool opening) {
    const std::string& name = nameOf(player);
    if (kept) {
        // A kept turn during the opening shows no banner at all.
        if (!opening) v_.turnBanner->showInfoBannerWithText(name + " wins another turn");
    } else {
        v_.turnBanner->showInfoBannerWithText(name + " is playing now");
    }
}

void MatchPresenter::showBoardOver(const rules::ShotOutcome& o) {
    const rules::Game& g = o.state.game;
    // The score is player 1's points first, whoever won: "Ben wins board 2, 5 points - 3 to 9"
    // when Ben is player 2.
    const std::string points = std::to_string(o.boardPoints) + (o.boardPoints == 1 ? " point" : " points");
    v_.turnBanner->showInfoBannerWithText(nameOf(o.boardWinner) + " wins board " + std::to_string(g.board) + ", " + points +
                                          " - " + std::to_string(g.points[0]) + " to " + std::to_string(g.points[1]));
}

void MatchPresenter::showQueenHighlight(const rules::MatchState& m) {
    if (!rules::queenMustBeClaimed(m)) return;
    // The shorter of the two lists bounds the search, and it ends at the first queen. This only
    // lights the ring; nothing here puts it out.
    for (size_t i = 0; i < v_.men.size() && i < m.men.size(); ++i)
        if (m.men[i].type == rules::QUEEN) {
            if (CoinController* c = man(int(i))) c->showHighlight(true);
            return;
        }
}

void MatchPresenter::updatePanels(bool isLaunch) { v_.players->UI_Update(isLaunch); }
