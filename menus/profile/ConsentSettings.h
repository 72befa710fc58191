#pragma once
// The consent panel's two answers in the settings view, to change later: the usage log on this
// device and ads chosen for the player. Each change is stored at once and told to its owner.
#include <functional>

#include "platform/Object.h"

class ConsentSettings : public engine::Component {
public:
    engine::GameObject* analyticsOff = nullptr;    // the "OFF" cover of each switch
    engine::GameObject* personalAdsOff = nullptr;
    std::function<void(bool)> analyticsChanged;    // the analytics log records, or not
    std::function<void(bool)> personalAdsChanged;  // the ads hub asks for personalised ads, or not

    void start() override;
    void onEnable() override;
    void toggleAnalytics();
    void togglePersonalAds();

private:
    void show();
};
