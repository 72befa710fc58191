#pragma once
// Scenes and music of the menus, and the match launchers.
#include "platform/Object.h"

class DataManager;

class UI_Manager : public engine::Component {
public:
    DataManager* dataManager = nullptr;
    static UI_Manager* find();
    // Loading the scenes works without a menu too (a match started from the command line).
    static void showGameOverScreen();
    static void showHomeScreen();
    static void showGameScreen();
};
