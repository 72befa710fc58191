#pragma once
// Shows what the rules decided: toasts, banners and cheers, men flying to the trays or gliding
// home, the panels' tallies and the queen's ring.
#include <array>
#include <string>
#include <vector>

#include "progress/Experience.h"
#include "rules/Shot.h"

class CheersManager;
class CoinController;
class GameInfoBanner;
class PlayerManager;
class ToastController;

// "Level Up! Level 3" when a result took the player past a level.
void showLevelUp(ToastController* toast, const PlayerLevel& before, const PlayerLevel& after);

class MatchPresenter {
public:
    struct Views {
        ToastController* toast = nullptr;
        GameInfoBanner* turnBanner = nullptr;
        GameInfoBanner* foulBanner = nullptr;
        CheersManager* cheers = nullptr;
        PlayerManager* players = nullptr;
        std::vector<CoinController*> men;  // by their index in the match
    };

    void wire(Views views) { v_ = std::move(views); }
    // The names the banners give the players, once the opening has seated them.
    void setNames(const std::string& player1, const std::string& player2) { names_ = {player1, player2}; }
    const std::string& nameOf(TURN player) const { return names_[player == TURN::PLAYER_2 ? 1 : 0]; }

    void showOutcome(const rules::ShotOutcome& o, TURN shooter);
    // While the shot still runs: a man it credits flies to its tally once it has sunk, and a
    // striker that falls is told as a foul at once (the outcome does not tell it again).
    void sendToTray(int man, TURN player);
    void showStrikerFoul();
    // A man dropped: the combo counter and, from the second man in a row, its cheer.
    void showDrop(int cheer, int combo);
    void comboText(const std::string& text);
    void showHappyMessage(const std::string& message);
    // `opening`: the first turn of the match, which wins no "another turn".
    void showTurnBanner(TURN player, bool kept, bool opening);
    // International: a board is won; the banner tells by whom, its points and the game's score.
    void showBoardOver(const rules::ShotOutcome& o);
    void showQueenHighlight(const rules::MatchState& m);
    void updatePanels(bool isLaunch);

private:
    CoinController* man(int index) const;
    Views v_;
    std::array<std::string, 2> names_;
    bool strikerFoulShown_ = false;
};
