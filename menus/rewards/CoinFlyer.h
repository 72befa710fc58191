#pragma once
// One coin of a coin flight across a menu screen, made from a coin template by the caller, who
// sets its source, destination and type right after making it. It flies when it starts and then
// destroys itself.
#include <functional>

#include "platform/Object.h"

enum class COIN_FLYER_TYPE { FINDING_OPPONENT = 0, COLLECTING_REWARD = 1 };

class CoinFlyer : public engine::Component {
public:
    engine::GameObject* source = nullptr;
    engine::GameObject* destination = nullptr;
    COIN_FLYER_TYPE flyerType = COIN_FLYER_TYPE::COLLECTING_REWARD;
    std::function<void()> onLanded;  // told when the coin reaches its destination

    void start() override { startAnimation(); }
    void startAnimation();
};
