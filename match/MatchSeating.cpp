/*
 * Asks the players of a local match where they sit and turns the view to suit. Each setter stores
 * the seating before calling hideWhichSide, because that closes the popup and at once applies the
 * choice through fixView. fixView reads the current turn, so it has to run again whenever the turn
 * changes.
 */
#include "match/MatchSeating.h"

#include "match/GameInfoBanner.h"
#include "match/GameManager.h"
#include "menus/PopupManager.h"
#include "progress/LocalStorage.h"

using namespace engine;

void MatchSeating::showWhichSide() {
    if (!gm_.whichSidePopup) return;
    if (PopupManager* p = gm_.popups())
        p->animateGameInfoTowardsScreen(gm_.whichSidePopup);
    else
        gm_.whichSidePopup->setActive(true);
}

void MatchSeating::hideWhichSide() {
    if (gm_.whichSidePopup) {
        if (PopupManager* p = gm_.popups())
            p->animatePopupAwayFromScreen(gm_.whichSidePopup);
        else
            gm_.whichSidePopup->setActive(false);
    }
    // Choosing a seat also releases the striker and ends the opening.
    gm_.isGamePaused = false;
    gm_.isGameStarting = false;
    fixView();
    if (gm_.gameInfoBanner) gm_.gameInfoBanner->showInfoBannerWithText(gm_.playerName() + " will start the game");
}

void MatchSeating::setSameSide() {
    sitting_type = SITTING_TYPE::SAME_SIDE;
    hideWhichSide();
}

void MatchSeating::setOppositeSide() {
    sitting_type = SITTING_TYPE::OPPOSITE_SIDE;
    hideWhichSide();
}

void MatchSeating::setOppositeNoRotation() {
    sitting_type = SITTING_TYPE::OPPOSITE_NO_ROTATION;
    hideWhichSide();
}

void MatchSeating::fixView() {
    if (LocalStorage::getInstance().game_Mode != GAME_MODE::LOCAL) return;
    bool p2 = gm_.currentPlayerTurn() == TURN::PLAYER_2;
    switch (sitting_type) {
        case SITTING_TYPE::OPPOSITE_SIDE:
            // Players facing each other get the panel turned half round for player 2; the camera
            // stays put.
            if (gm_.mainPanel) gm_.mainPanel->transform()->setEulerAngles({0, 0, p2 ? 180.0f : 0.0f});
            break;
        case SITTING_TYPE::SAME_SIDE:
            if (p2) {
                if (gm_.mainCamera) {
                    // Sharing a side, the camera itself rolls to 180 for player 2, keeping its x
                    // and y angles. Player 1's turn puts back originalCamEularAngles.
                    Vec3 e = gm_.mainCamera->transform()->eulerAngles();
                    gm_.mainCamera->transform()->setEulerAngles({e.x, e.y, 180});
                }
                if (gm_.slider2Parent) gm_.slider2Parent->transform()->setEulerAngles({0, 0, 180});
            } else {
                if (gm_.mainCamera) gm_.mainCamera->transform()->setEulerAngles(originalCamEularAngles);
                if (gm_.slider1Parent) gm_.slider1Parent->transform()->setEulerAngles({0, 0, 0});
            }
            break;
        case SITTING_TYPE::OPPOSITE_NO_ROTATION: break;
    }
}
