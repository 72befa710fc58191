#pragma once
// Dresses a match: a board and a background colour drawn at random, the striker and the puck set
// the player has in use on the board and on the panels' tallies, a random backing for the striker
// sliders. The other operations dress the board at random or by the board in use; the game does
// not call them, a scene may bind them to controls. Every field is scene data.
#include <string>
#include <vector>

#include "platform/Components.h"
#include "platform/UI.h"

class PocketController;

class ColorManager : public engine::Component {
public:
    std::vector<std::string> boardImages;
    std::vector<engine::Color> boardBgColors;
    std::vector<std::string> boardBgColor;  // the same colours as "RRGGBB" text, for changeBackgroundColor
    engine::GameObject* bg = nullptr;        // drawn by its sprite renderer
    engine::SpriteRenderer* boardImg = nullptr;
    engine::SpriteRenderer* striker1Img = nullptr;
    engine::SpriteRenderer* striker2Img = nullptr;
    std::vector<std::string> strikerImages;  // by striker index, the shop's order
    std::vector<std::string> blackCoinImages, whiteCoinImages, queenCoinImages;  // by puck-set index
    std::vector<engine::SpriteRenderer*> blackCoinRefList, whiteCoinRefList;
    engine::SpriteRenderer* queenCoinRef = nullptr;
    std::vector<engine::GameObject*> coinList;  // the men
    PocketController* pocket1 = nullptr;
    PocketController* pocket2 = nullptr;
    PocketController* pocket3 = nullptr;
    PocketController* pocket4 = nullptr;
    engine::Image* p1_Black = nullptr;
    engine::Image* p1_White = nullptr;
    engine::Image* p1_Queen = nullptr;
    engine::Image* p2_Black = nullptr;
    engine::Image* p2_White = nullptr;
    engine::Image* p2_Queen = nullptr;
    engine::Image* challengeTarget_Black = nullptr;
    engine::Image* challengeTarget_White = nullptr;
    engine::Image* sliderGlow1 = nullptr;
    engine::Image* sliderGlow2 = nullptr;
    engine::Image* sliderBg1 = nullptr;
    engine::Image* sliderBg2 = nullptr;
    std::vector<std::string> sliderBgList;
    // Shadows and outlines of the challenge top bar: they take the background colour.
    engine::Graphic* challengeTargetShadow = nullptr;
    engine::Graphic* challengeLivesShadow = nullptr;
    engine::Graphic* challengeBarShadow = nullptr;
    engine::Graphic* challengeBarBaseShadow = nullptr;
    engine::Graphic* challengeTargetOutLine = nullptr;
    engine::Graphic* challengeLivesOutLine = nullptr;
    engine::Graphic* challengeBarOutLine = nullptr;
    int lastBgColor = 0;
    int currentBgColor = 0;

    // Dresses the scene at the start of a match.
    void colorManagerUpdate();
    void setRandomBoardColor();
    void setRandomBoard();
    void setSelectedStriker();
    void setSelectedPuckSet();
    void setSelectedUI();
    void setSliderUI();

    // Offered to the scene.
    void setSelectedBoard();
    void setSelectedBoardColor();
    void changeBackgroundColor();
    void setRandomThemeForChallenge();
    void setRandomCoinColor();
    void setRandomBlack();
    void setRandomWhite();
    void setRandomQueen();
    void setRandomStriker();

    bool isDressed() const { return dressed_; }
    // "#RRGGBB" as a colour; false for anything else.
    static bool parseHtmlColour(const std::string& text, engine::Color& out);

private:
    void applyBackgroundColor(engine::Color c, bool withChallengeBar);
    bool dressed_ = false;
};
