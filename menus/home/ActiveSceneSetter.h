#pragma once
// Tells the data hub which scene is running, once the scene starts.
#include <functional>

#include "menus/widgets/MenuTypes.h"
#include "platform/Object.h"

class ActiveSceneSetter : public engine::Component {
public:
    SCENE_ON thisScene = SCENE_ON::HOME;
    std::function<void(SCENE_ON)> tell;  // the hub hears it: the scene wires it
    void start() override;
};
