/*
 * Hides the game view by tweening the camera down to y -1 and switching off the players and the
 * canvas; showing it again moves only the camera.
 */
#include "match/GameScreenHandler.h"

#include "platform/Tween.h"

using namespace engine;

void GameScreenHandler::hideView() {
    if (cameraObj) {
        Vec3 p = cameraObj->transform()->position();
        Tweens::move(cameraObj->transform(), {p.x, -1, p.z}, 0.1f);
    }
    for (GameObject* g : {player1, player2, mainCanvas})
        if (g) g->setActive(false);
}

void GameScreenHandler::showView() {
    if (!cameraObj) return;
    Vec3 p = cameraObj->transform()->position();
    Tweens::move(cameraObj->transform(), {p.x, 5.35f, p.z}, 0.3f);
}
