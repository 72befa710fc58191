/*
 * Passes two tutorial page actions on to the tutorial manager held by the data hub, looking the
 * hub up afresh on each call.
 */
#include "menus/DataManagerHooks.h"

#include "menus/TutorialManager.h"
#include "platform/Engine.h"
#include "menus/DataManager.h"

using namespace engine;

namespace {
TutorialManager* tutorial() {
    // Without an engine the lookup is skipped and the hooks do nothing.
    if (!Engine::exists()) return nullptr;
    GameObject* g = GameObject::find("DataManager");
    DataManager* dm = g ? g->getComponent<DataManager>() : nullptr;
    return dm ? dm->tutorialManager : nullptr;
}
}  // namespace

void DataManagerHooks::tutorialPage3Action() {
    if (TutorialManager* t = tutorial()) t->page3Action();
}

void DataManagerHooks::tutorialPage4Action() {
    if (TutorialManager* t = tutorial()) t->page4Action();
}
