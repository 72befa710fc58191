#pragma once
// How two players sit at one device, and the view turned for the player on turn.
#include "platform/Math.h"
#include "rules/GameTypes.h"

class GameManager;

class MatchSeating {
public:
    explicit MatchSeating(GameManager& gm) : gm_(gm) {}
    SITTING_TYPE sitting_type = SITTING_TYPE::OPPOSITE_SIDE;
    engine::Vec3 originalCamEularAngles{};

    void showWhichSide();
    void hideWhichSide();
    void setSameSide();
    void setOppositeSide();
    void setOppositeNoRotation();
    void fixView();

private:
    GameManager& gm_;
};
