// A match dressed by what the player has in use: the striker, the puck set on the board and on
// every tally, the random board, background colour and slider backing.
#include <set>

#include "../game/GameFixture.h"

#include "match/ColorManager.h"
#include "match/PocketController.h"
#include "menus/shop/BoardRender.h"

using namespace engine;
using namespace testing_game;

namespace {

class MatchTheme : public GameFixture {
protected:
    ColorManager* cm() { return view<ColorManager>("ColorManager"); }
    // Takes the first object of that name in the engine's order and reads its sprite renderer, or
    // failing that its image. No such object, or one with neither, gives an empty text, which
    // matches no expected picture.
    std::string pictureOf(const std::string& name) const {
        GameObject* g = nullptr;  // shown or not: the queen's tally waits hidden until she is won
        for (GameObject* o : engine->allObjects())
            if (o->name() == name && !g) g = o;
        if (!g) return "";
        if (auto* sr = g->getComponent<SpriteRenderer>()) return sr->picture;
        if (auto* img = g->getComponent<Image>()) return img->sprite;
        return "";
    }
};

}  // namespace

TEST_F(MatchTheme, TheMenAndEveryTallyShowThePuckSetInUse) {
    // The choices are stored before the match starts, because the dressing reads them as it
    // begins.
    prefs.set("puckEquipped", PrefValue::ofInt(3));
    prefs.set("strikerEquipped", PrefValue::ofInt(9));
    startMatch(testing_game::MatchSetup::of(GAME_MODE::CPU));
    ASSERT_NE(cm(), nullptr);
    int black = 0, white = 0, queen = 0;
    for (GameObject* g : gm->coinList()) {
        const std::string pic = g->getComponent<SpriteRenderer>()->picture;
        const int type = g->getComponent<CoinController>()->coinType;
        // Adds one only when the picture is right, so the totals below check the number of men and
        // their pictures together: one black man with a wrong picture would leave 8.
        if (type == CoinController::COIN_BLACK) black += pic == "shop/pucks/3/black";
        if (type == CoinController::COIN_WHITE) white += pic == "shop/pucks/3/white";
        if (type == CoinController::COIN_QUEEN) queen += pic == "shop/pucks/3/queen";
    }
    EXPECT_EQ(black, 9);
    EXPECT_EQ(white, 9);
    EXPECT_EQ(queen, 1);
    for (const char* p : {"Player1", "Player2"}) {
        EXPECT_EQ(pictureOf(std::string(p) + "Black"), "shop/pucks/3/black") << p;
        EXPECT_EQ(pictureOf(std::string(p) + "White"), "shop/pucks/3/white") << p;
        EXPECT_EQ(pictureOf(std::string(p) + "Queen"), "shop/pucks/3/queen") << p;
    }
    EXPECT_EQ(cm()->challengeTarget_Black->sprite, "shop/pucks/3/black");
    EXPECT_EQ(cm()->challengeTarget_White->sprite, "shop/pucks/3/white");
    // Offline the opponent's striker is the player's.
    EXPECT_EQ(pictureOf("Striker1"), "shop/striker/9");
    EXPECT_EQ(pictureOf("Striker2"), "shop/striker/9");
}

TEST_F(MatchTheme, EveryBackgroundColourCanComeAndThePocketStarsAndSliderGlowsTakeIt) {
    startMatch(testing_game::MatchSetup::of(GAME_MODE::LOCAL));
    std::set<std::string> seen;
    // The colours come at random, so it takes many draws to meet them all; a longer colour list
    // may need more than 60.
    for (int i = 0; i < 60; ++i) {
        cm()->setRandomBoardColor();
        const Color c = cm()->bg->getComponent<SpriteRenderer>()->color;
        for (PocketController* p : {cm()->pocket1, cm()->pocket2, cm()->pocket3, cm()->pocket4}) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->pStars->startColor, c);
        }
        EXPECT_EQ(cm()->sliderGlow1->color, c);
        EXPECT_EQ(cm()->sliderGlow2->color, c);
        EXPECT_EQ(cm()->challengeBarOutLine->color, c);
        // Looks the drawn colour up in the list and notes the text at the same place in the other
        // list. The set reaches the list's length only if every colour came up and no two share a
        // text.
        for (size_t k = 0; k < cm()->boardBgColors.size(); ++k)
            if (cm()->boardBgColors[k] == c) seen.insert(cm()->boardBgColor[k]);
    }
    EXPECT_EQ(seen.size(), cm()->boardBgColors.size());
    // The hexadecimal list names the same colours.
    for (size_t k = 0; k < cm()->boardBgColor.size(); ++k) {
        Color c;
        // The list holds bare digits, and the parser demands the leading "#", so it is added here.
        ASSERT_TRUE(ColorManager::parseHtmlColour("#" + cm()->boardBgColor[k], c));
        EXPECT_EQ(c, cm()->boardBgColors[k]);
    }
}

TEST_F(MatchTheme, ABoardInUseIsTheOnePlayedOnTheFreeBoardIncluded) {
    // Board 4 bought and in use, then the free board put back in use.
    for (int board : {4, 0}) {
        prefs.set("boardEquipped", PrefValue::ofInt(board));
        startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
        // One match could show the right board by luck, a chance of 1 in 12 with the shop's twelve
        // boards; twenty in a row could not.
        for (int match = 0; match < 20; ++match) {
            // Starting the match has already dressed it once, so the first round only looks.
            if (match > 0) cm()->colorManagerUpdate();  // the next match's dressing, a fresh draw
            EXPECT_EQ(pictureOf("Board"), "shop/board/" + std::to_string(board)) << "match " << match;
        }
        // Ends this round's match so that the next board starts afresh. The framework calls
        // TearDown once more after the test, so it has to bear running twice.
        TearDown();
    }
}

TEST_F(MatchTheme, WithTheFreeBoardTheBoardIsDrawnAtRandomFromTheShopsBoards) {
    startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
    std::set<std::string> boards;
    for (int i = 0; i < 80; ++i) {
        // The draw is called directly, because a match's own dressing keeps the free board when
        // that is the one stored as in use.
        cm()->setRandomBoard();
        boards.insert(pictureOf("Board"));
    }
    // The set keeps each picture once, so this fails both when a board never comes up and when a
    // thirteenth does.
    EXPECT_EQ(boards.size(), 12u);
    for (const std::string& b : boards) EXPECT_EQ(b.rfind("shop/board/", 0), 0u) << b;
    prefs.set("boardEquipped", PrefValue::ofInt(4));
    cm()->setSelectedBoard();  // offered to the scene: the board in use
    EXPECT_EQ(pictureOf("Board"), "shop/board/4");
}

TEST_F(MatchTheme, ABackgroundColourTextThatDoesNotParseChangesNothing) {
    startMatch(testing_game::MatchSetup::of(GAME_MODE::LOCAL));
    const Color before = cm()->bg->getComponent<SpriteRenderer>()->color;
    // A list of one entry leaves the draw no choice but index 0.
    cm()->boardBgColor = {"zz00zz"};
    cm()->lastBgColor = 5;  // so the draw (always 0 here) is not taken for a repeat
    cm()->changeBackgroundColor();
    EXPECT_EQ(cm()->bg->getComponent<SpriteRenderer>()->color, before);
    // The draw itself still counts: the index is recorded even though its text gave no colour.
    EXPECT_EQ(cm()->currentBgColor, 0);
    // What parses is a "#" and exactly six hexadecimal digits in either case. Five digits, a G
    // among them, no "#" or no text at all are refused.
    const std::pair<const char*, bool> texts[] = {{"#1F6F7F", true}, {"#1f6f7f", true}, {"1F6F7F", false},
                                                  {"#1F6F7", false}, {"#1F6F7G", false}, {"", false}};
    for (auto [text, ok] : texts) {
        Color c;
        EXPECT_EQ(ColorManager::parseHtmlColour(text, c), ok) << text;
    }
}

TEST_F(MatchTheme, EachMatchIsDressedOnceAndTheLayeredBoardWaitsHidden) {
    startMatch(testing_game::MatchSetup::of(GAME_MODE::CPU));
    EXPECT_TRUE(cm()->isDressed());
    // Both are drawn at random, so a second dressing during the second that follows would most
    // likely show as a change.
    const std::string board = pictureOf("Board"), backing = cm()->sliderBg1->sprite;
    run(1.0);
    EXPECT_EQ(pictureOf("Board"), board);
    EXPECT_EQ(cm()->sliderBg1->sprite, backing);
    BoardRender* layered = view<BoardRender>("BoardRenderer");
    ASSERT_NE(layered, nullptr);
    // The layered board is in the scene with its pictures set, but switched off, so it does not
    // draw over the plain one.
    EXPECT_FALSE(layered->gameObject()->activeSelf());
    EXPECT_EQ(layered->boardHoles.picture(), "composer/holes");
}

TEST_F(MatchTheme, TheBackdropJustCoversTheViewWhateverTheWindowsShape) {
    // Upright, wide, very tall and nearly square: the view's height comes from the camera and its
    // width from the window's shape.
    for (auto [w, h] : {std::pair{540, 960}, {1280, 720}, {1080, 2340}, {1536, 2048}}) {
        testing_game::MatchSetup m = testing_game::MatchSetup::of(GAME_MODE::CPU);
        m.width = w;
        m.height = h;
        // Destroys the last round's engine before the next is made. Pointers into it die with it,
        // which is why the camera and the colour manager are looked up anew in each round.
        engine.reset();
        startMatch(m);
        frames(2);
        Camera* cam = engine->mainCamera();
        // The camera's size is half the view's height. With 5 and a window of 540x960, half the
        // width is 5 * 540 / 960 = 2.8125.
        const float halfH = cam->orthographicSize, halfW = halfH * float(w) / float(h);
        const Vec2 size = cm()->bg->getComponent<SpriteRenderer>()->size;
        EXPECT_GE(size.x, 2 * halfW) << w << "x" << h;
        EXPECT_GE(size.y, 2 * halfH) << w << "x" << h;
        // Bounds the area by a view two units wider and taller. For a view of 5.625 by 10 that is
        // 7.625 * 12 = 91.5, so a backdrop simply made huge would fail.
        EXPECT_LE(size.x * size.y, (2 * halfW + 2) * (2 * halfH + 2)) << w << "x" << h;
    }
}
