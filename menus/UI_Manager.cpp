/*
 * Loads the results, home and match scenes by name. Going home also clears the online flag, and
 * falls back to "Game2" where there is no "Home2" scene.
 */
#include "menus/UI_Manager.h"

#include "platform/Engine.h"
#include "progress/LocalStorage.h"

using namespace engine;

UI_Manager* UI_Manager::find() {
    GameObject* g = GameObject::find("UI_Manager");
    return g ? g->getComponent<UI_Manager>() : nullptr;
}

void UI_Manager::showGameOverScreen() { Engine::current().loadScene("SceneOver"); }

void UI_Manager::showHomeScreen() {
    LocalStorage::getInstance().isOnlineMatch = false;
    Engine& e = Engine::current();
    e.loadScene(e.hasScene("Home2") ? "Home2" : "Game2");
}

void UI_Manager::showGameScreen() { Engine::current().loadScene("Game2"); }
