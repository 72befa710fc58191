#pragma once
#include "platform/Object.h"

// Moves the game view away when an online match ends.
class GameScreenHandler : public engine::Component {
public:
    engine::GameObject* cameraObj = nullptr;
    engine::GameObject* mainCanvas = nullptr;
    engine::GameObject* player1 = nullptr;
    engine::GameObject* player2 = nullptr;
    void hideView();
    void showView();
};
