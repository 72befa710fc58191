#pragma once
// One numbered card of a level list: locked, the next level, or cleared with one to three stars.
#include "platform/Object.h"
#include "platform/UI.h"

class LevelCardBtn : public engine::Component {
public:
    engine::Text* levelNumber = nullptr;
    engine::GameObject* star1 = nullptr;
    engine::GameObject* star2 = nullptr;
    engine::GameObject* star3 = nullptr;
    engine::GameObject* lockImage = nullptr;
    engine::GameObject* specialBg = nullptr;
    engine::GameObject* specialImg = nullptr;
    engine::GameObject* star1Holder = nullptr;
    engine::GameObject* star2Holder = nullptr;
    engine::GameObject* star3Holder = nullptr;
    engine::Button* button = nullptr;
    // The card's face: the next level stands out in its own colour.
    engine::Image* background = nullptr;
    engine::Color idleColor{1, 1, 1, 1};
    engine::Color nextColor{1, 1, 1, 1};
    engine::Color idleTextColor{1, 1, 1, 1};
    engine::Color nextTextColor{1, 1, 1, 1};

    // The number shown, 0 when the text is not a number.
    int number() const;
    void setLocked();
    void setNext();
    // Cleared: 3 or 2 show that many stars, any other value one.
    void setCleared(int stars);

private:
    void showStars(int n);
    void setFace(bool next);
};
