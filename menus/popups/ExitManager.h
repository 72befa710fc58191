#pragma once
// The exit dialog of the home view.
#include "platform/Object.h"

class PopupManager;

class ExitManager : public engine::Component {
public:
    bool isQuit = false;
    PopupManager* popups = nullptr;  // the menu's
    void Show();
    void Hide();
    void Click_Okay();
    // Shown and not on its way out.
    bool isShown() const { return shown_; }

private:
    bool shown_ = false;
};
