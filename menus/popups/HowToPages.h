#pragma once
// The how-to-play pages of the home menu: a few cards on the rules and the controls, read at the
// player's pace with "Back" and "Next", closed with "Done" or the back key. Unlike the first-start
// tutorial they start no match and change no setting.
#include <vector>

#include "platform/UI.h"

class PopupManager;

class HowToPages : public engine::Component {
public:
    std::vector<engine::GameObject*> pages;
    engine::Text* counter = nullptr;   // "2 / 5"
    engine::Text* nextText = nullptr;  // "Next", and "Done" on the last page
    engine::GameObject* backButton = nullptr;
    PopupManager* popups = nullptr;  // the menu's

    void show();
    void next();
    void back();
    void close();
    bool isShowing() const;
    int page() const { return page_; }

private:
    void showPage(int index);
    int page_ = 0;
};
