#pragma once
// Components that only mark scene objects of the menus, so code and tools can find them.
#include "platform/UI.h"

// Switches itself off as soon as it is shown.
class AnimationRect : public engine::Component {
public:
    void onEnable() override { setEnabled(false); }
};

class Callout : public engine::Component {};
class MascotManager : public engine::Component {};
class AboutUs : public engine::Component {};
class AudioManager : public engine::Component {};
class BottomBar : public engine::Component {};
class ButtonClickManager : public engine::Component {};
class TextSaver : public engine::Component {};
class Popup_LuckySpin : public engine::Component {};

// The local match view, with its two player pictures.
class LocalScript : public engine::Component {
public:
    engine::Image* p1Img = nullptr;
    engine::Image* p2Img = nullptr;
};

// The computer match view, with the player's and the computer's pictures.
class CpuScript : public engine::Component {
public:
    engine::Image* p1Img = nullptr;
    engine::Image* p2Img = nullptr;
    engine::Text* p1Name = nullptr;
};
