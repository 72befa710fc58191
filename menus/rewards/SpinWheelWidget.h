#pragma once
// One colour of the colour wheel: its picture and the amount it shows.
#include <string>
#include <vector>

#include "menus/rewards/SpinWheelTypes.h"
#include "platform/UI.h"

class SpinWheelWidget : public engine::Component {
public:
    std::vector<std::string> itemSprites;
    engine::Image* itemImage = nullptr;
    engine::Text* amountText = nullptr;

    void SetInfo(const SpinWheelItem& item);
};
