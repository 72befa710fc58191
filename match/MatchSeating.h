#pragma once
// How two players sit at one device, and the view turned for the player on turn.
#include <functional>

#include "match/MatchContext.h"
#include "platform/Math.h"
#include "rules/GameTypes.h"

class PopupManager;

class MatchSeating {
public:
    SITTING_TYPE sitting_type = SITTING_TYPE::OPPOSITE_SIDE;
    engine::Vec3 originalCamEularAngles{};

    // `turnsTheView`: a local match, whose view follows the player on turn.
    void wire(const SeatingViews& views, PopupManager* popups, bool turnsTheView);
    // Notes the view as the match starts, to turn back to for player 1.
    void captureView();
    // The players have sat down: the match may go on.
    std::function<void()> seated;

    void showWhichSide();
    void hideWhichSide();
    void setSameSide();
    void setOppositeSide();
    void setOppositeNoRotation();
    void fixView(TURN onTurn);

private:
    SeatingViews v_;
    PopupManager* popups_ = nullptr;
    bool turnsTheView_ = false;
};
