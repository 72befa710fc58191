#pragma once
// The exit dialog of the home view.
#include "platform/Object.h"

class ExitManager : public engine::Component {
public:
    bool isQuit = false;
    void Show();
    void Hide();
    void Click_Okay();
    // Shown and not on its way out.
    bool isShown() const { return shown_; }

private:
    bool shown_ = false;
};
