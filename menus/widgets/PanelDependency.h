#pragma once
// Panels that come and go together with this one.
#include <vector>

#include "platform/Object.h"

class PanelDependency : public engine::Component {
public:
    std::vector<engine::GameObject*> otherPanels;
    void onEnable() override;
    void onDisable() override;
};
