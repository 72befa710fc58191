#pragma once
// Shows what the rules decided: toasts, banners and cheers, men flying to the trays or gliding
// home, the panels' tallies and the queen's ring.
#include <string>

#include "rules/Shot.h"

class GameManager;

class MatchPresenter {
public:
    explicit MatchPresenter(GameManager& gm) : gm_(gm) {}
    void showOutcome(const rules::ShotOutcome& o, TURN shooter);
    // A man dropped: the combo counter and, from the second man in a row, its cheer.
    void showDrop(int cheer, int combo);
    void comboText(const std::string& text);
    void showHappyMessage(const std::string& message);
    void showTurnBanner(TURN player, bool kept);
    void showQueenHighlight();
    void updatePanels(bool isLaunch);

private:
    GameManager& gm_;
};
