#pragma once
// The bottom tab bar of the menus.
#include <vector>

#include "platform/UI.h"

class ButtonItem : public engine::Component {
public:
    engine::Image* itemBg = nullptr;
    engine::Image* itemIcon = nullptr;
    engine::Text* itemText = nullptr;
    engine::Color activeColor{1, 1, 1, 1};
    engine::Color inactiveColor{0.6f, 0.6f, 0.6f, 1};
    bool isActive = false;
};

class BottomUI : public engine::Component {
public:
    std::vector<ButtonItem*> buttonList;
    // The item at `index` becomes the active one; an index outside the list leaves none active.
    void Click_ButtonForIndex(int index);
    void Show();
    void Hide();
};
