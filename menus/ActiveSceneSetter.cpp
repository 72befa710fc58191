/*
 * Looks up the object named "DataManager" at start and, if present, records thisScene there.
 */
#include "menus/ActiveSceneSetter.h"

#include "menus/DataManager.h"

using namespace engine;

void ActiveSceneSetter::start() {
    GameObject* g = GameObject::find("DataManager");
    dataManager = g ? g->getComponent<DataManager>() : nullptr;
    if (dataManager) dataManager->currentActiveScene = thisScene;
}
