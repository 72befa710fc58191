/*
 * Asks how two players sit and turns the view to suit whoever is on turn. Each answer stores the
 * sitting type, closes the popup and calls seated; fixView then applies that type at each call,
 * and does nothing unless wire was told to turn the view. captureView has to run before the camera
 * is first turned, since player 1's view is restored from it.
 */
#include "match/MatchSeating.h"

#include "menus/popups/PopupManager.h"

using namespace engine;

void MatchSeating::wire(const SeatingViews& views, PopupManager* popups, bool turnsTheView) {
    v_ = views;
    popups_ = popups;
    turnsTheView_ = turnsTheView;
}

void MatchSeating::captureView() { originalCamEularAngles = v_.camera->transform()->eulerAngles(); }

void MatchSeating::showWhichSide() { popups_->animateGameInfoTowardsScreen(v_.whichSidePopup); }

void MatchSeating::hideWhichSide() {
    popups_->animatePopupAwayFromScreen(v_.whichSidePopup);
    if (seated) seated();
}

void MatchSeating::setSameSide() {
    // Stored before hideWhichSide, because the seated callback may already need the answer.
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

void MatchSeating::fixView(TURN onTurn) {
    if (!turnsTheView_) return;
    bool p2 = onTurn == TURN::PLAYER_2;
    switch (sitting_type) {
        case SITTING_TYPE::OPPOSITE_SIDE:
            v_.mainPanel->transform()->setEulerAngles({0, 0, p2 ? 180.0f : 0.0f});
            break;
        case SITTING_TYPE::SAME_SIDE:
            if (p2) {
                // Only the roll is set, so the camera keeps its x and y angles for player 2.
                Vec3 e = v_.camera->transform()->eulerAngles();
                v_.camera->transform()->setEulerAngles({e.x, e.y, 180});
                v_.slider2Parent->transform()->setEulerAngles({0, 0, 180});
            } else {
                v_.camera->transform()->setEulerAngles(originalCamEularAngles);
                v_.slider1Parent->transform()->setEulerAngles({0, 0, 0});
            }
            break;
        case SITTING_TYPE::OPPOSITE_NO_ROTATION: break;
    }
}
