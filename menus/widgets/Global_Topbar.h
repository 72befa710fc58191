#pragma once
// The top bar of the menus. Home form: the player's avatar, name and level; titled form: a back
// button and the name of the open view. The coin balance shows in both.
#include <string>

#include "menus/widgets/BalanceCount.h"
#include "platform/UI.h"

class Global_Topbar : public engine::Component {
public:
    engine::GameObject* homeOnly = nullptr;       // shown on the home view only
    engine::GameObject* noHomeTextObj = nullptr;  // the title of other views
    engine::Text* noHomeText = nullptr;
    engine::GameObject* alertIcon = nullptr;
    engine::Image* avatarProfile = nullptr;
    engine::Text* txt_Name = nullptr;
    engine::GameObject* buttonCoin = nullptr;
    engine::GameObject* buttonGems = nullptr;
    engine::Text* txt_CoinValue = nullptr;
    BalanceCount* balanceCount = nullptr;  // writes txt_CoinValue
    engine::Text* txt_GemsValue = nullptr;
    engine::Text* txt_levelOn = nullptr;
    engine::GameObject* downloadUpdate = nullptr;
    engine::GameObject* rateUs = nullptr;
    engine::GameObject* rewardButton = nullptr;

    void showHomeForm();
    void showTitledForm(const std::string& title);
    bool isHomeForm() const;
};
