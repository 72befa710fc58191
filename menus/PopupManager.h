#pragma once
// Popups of the menus and the match: their animations, the loading cover and the message popup.
#include "platform/Object.h"

class PopupManager : public engine::Component {
public:
    // Scale 0, then 1.3 over 0.1 s and back to 1 over 0.1 s.
    static void bounceAnimation(engine::GameObject* obj, int type);
};
