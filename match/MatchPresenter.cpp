/*
 * Turns a shot's outcome from the rules into messages and movements on the board. Men arrive as
 * indices into coinList, which coinAt resolves to their controllers. showDrop reacts to a single
 * man falling, while showOutcome handles the whole shot: notices first, then the men's movements,
 * then the panels. Nothing here changes the match state; it is only read.
 */
#include "match/MatchPresenter.h"

#include <array>

#include "match/CheersManager.h"
#include "match/CoinController.h"
#include "match/GameInfoBanner.h"
#include "match/GameManager.h"
#include "match/PlayerManager.h"
#include "menus/ToastController.h"
#include "platform/Debug.h"
#include "platform/Random.h"

using namespace engine;

namespace {
// Returns null for an index outside coinList, so callers can skip a man that has no object on the
// board.
CoinController* coinAt(const GameManager& gm, int i) {
    if (i < 0 || size_t(i) >= gm.coinList.size()) return nullptr;
    return gm.coinList[size_t(i)]->getComponent<CoinController>();
}
}  // namespace

void MatchPresenter::comboText(const std::string& text) {
    if (CheersManager* c = gm_.cheers(); c && c->comboText) c->comboText->text = text;
}

// A cheer above zero replaces the plain counter. With no cheer, or no cheers manager, the combo
// number is written instead.
void MatchPresenter::showDrop(int cheer, int combo) {
    if (cheer > 0) {
        if (CheersManager* c = gm_.cheers()) {
            c->showCheer(std::to_string(cheer), CHEER_TYPE::COMBO);
            return;
        }
    }
    comboText(std::to_string(combo));
}

void MatchPresenter::showHappyMessage(const std::string& message) {
    if (CheersManager* c = gm_.cheers()) c->showCheer(message, CHEER_TYPE::HAPPY_WORD);
}

void MatchPresenter::showOutcome(const rules::ShotOutcome& o, TURN shooter) {
    auto toast = [&](const std::string& t, TOAST_TYPE type) {
        if (gm_.toastController) gm_.toastController->showToastWithText(t, type);
    };
    if (o.queenPocketed) toast("Queen Potted, Needs Cover", TOAST_TYPE::QUEEN_POTTED);
    if (o.queenCovered) toast("Queen Covered", TOAST_TYPE::QUEEN_COVERED);

    // Counts every man that fell, kept or not: two credited and one sent home log as 3.
    size_t dropped = o.credited.size() + o.sentHome.size();
    Debug::log("Shot outcome: player " + std::to_string(int(shooter)) + ", pocketed " + std::to_string(dropped) +
               (o.foul == rules::Foul::Striker ? ", striker potted" : "") +
               (o.foul == rules::Foul::WrongColour || o.foul == rules::Foul::LastMan ? ", foul" : ""));
    // A potted striker gets a toast, the other fouls the error banner. The "Foul" cheer below
    // covers both kinds.
    if (o.foul == rules::Foul::Striker) {
        toast("Striker Potted", TOAST_TYPE::FOUL);
    } else if (o.foul != rules::Foul::None && gm_.errorInfoBanner) {
        gm_.errorInfoBanner->showInfoBannerWithText(o.foul == rules::Foul::LastMan ? "Queen Must Be Claimed First"
                                                                                  : "Wrong Color Potted");
    }
    if (o.foul != rules::Foul::None)
        if (CheersManager* ch = gm_.cheers()) ch->showCheer("Foul", CHEER_TYPE::FOUL);

    // credited and creditedTo run in parallel: entry k of the second names the player whose tray
    // receives man k of the first.
    for (size_t k = 0; k < o.credited.size(); ++k)
        if (CoinController* c = coinAt(gm_, o.credited[k])) c->moveToPlayer(o.creditedTo[k]);
    for (int m : o.sentHome)
        if (CoinController* c = coinAt(gm_, m)) c->resetCoinToPos();
    if (o.praise) {
        static const std::array<const char*, 6> words = {"GREAT", "AWESOME", "AMAZING", "WELL DONE", "SPLENDID", "LUCKY SHOT!!"};
        showHappyMessage(words[size_t(Random::range(0, int(words.size())))]);
    }
    if (o.failedToCover) toast("Failed to Cover Queen", TOAST_TYPE::FOUL);
    // The counter goes back to zero only when the turn passes, so a combo carries on through a
    // kept turn.
    if (!o.sameTurn) comboText("0");
    updatePanels(false);
}

void MatchPresenter::showTurnBanner(TURN player, bool kept) {
    GameInfoBanner* b = gm_.gameInfoBanner;
    if (!b) return;
    std::string name = player == TURN::PLAYER_1 ? gm_.playerName() : gm_.guestName();
    // A kept turn during the opening gets no banner, since nobody has won anything yet.
    if (kept) {
        if (!gm_.isGameStarting) b->showInfoBannerWithText(name + " wins another turn");
    } else {
        b->showInfoBannerWithText(name + " is playing now");
    }
}

void MatchPresenter::showQueenHighlight() {
    if (!rules::queenMustBeClaimed(gm_.match)) return;
    // A man has the same index in both lists, so the loop stops at the end of the shorter one.
    for (size_t i = 0; i < gm_.coinList.size() && i < gm_.match.men.size(); ++i)
        if (gm_.match.men[i].type == rules::QUEEN) {
            if (CoinController* c = coinAt(gm_, int(i))) c->showHighlight(true);
            return;
        }
}

void MatchPresenter::updatePanels(bool isLaunch) {
    if (gm_.playerManager) gm_.playerManager->UI_Update(isLaunch);
}
