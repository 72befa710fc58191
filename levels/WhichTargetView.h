#pragma once
// The preview of a level before it starts: its number, the men to pocket, the lives, and a small
// picture of the board as the level sets it up.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/UI.h"
#include "rules/GameTypes.h"

struct LevelLayout;

class WhichTargetView : public engine::Component {
public:
    engine::Text* title = nullptr;
    engine::GameObject* targetBlack = nullptr;
    engine::Text* targetBlackText = nullptr;
    engine::GameObject* targetWhite = nullptr;
    engine::Text* targetWhiteText = nullptr;
    engine::GameObject* lives = nullptr;
    engine::Text* livesText = nullptr;

    // The board picture (7.2 world units across, frame included) and the pieces drawn on it, made
    // by the scene; pictures by piece type 0 to 8.
    engine::RectTransform* board = nullptr;
    std::vector<engine::Image*> pieceImages;
    std::vector<std::string> pieceSprites;

    // Fills the view for the level of LocalStorage::selectedLevelTemp from that family's layouts.
    void setWhichTargetView(LEVEL_FROM levelIsFrom);
    // The lives the preview shows: the number the level starts with.
    static int livesFor(LEVEL_FROM levelIsFrom, int level, int men);

private:
    void showBoard(const LevelLayout* layout);
};
