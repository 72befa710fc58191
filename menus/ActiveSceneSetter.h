#pragma once
// Tells the data hub which scene is running, once the scene starts.
#include "menus/MenuTypes.h"
#include "platform/Object.h"

class DataManager;

class ActiveSceneSetter : public engine::Component {
public:
    DataManager* dataManager = nullptr;
    SCENE_ON thisScene = SCENE_ON::HOME;
    void start() override;
};
