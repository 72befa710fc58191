// The two level lists of the home menu: pages of cards, locks and stars, the preview and the start
// of a level, over layouts given to the game as its level resources.
#include "../menus/MenuTestSupport.h"

#include "levels/LevelCardBtn.h"
#include "levels/LevelCardHolder.h"
#include "levels/LevelManager.h"
#include "levels/LevelSet.h"
#include "levels/SkillShotManager.h"
#include "levels/WhichTargetView.h"
#include "app/Dump.h"

using namespace engine;
using namespace menutest;

namespace {

// `count` layouts; layout n holds n % 4 + 1 black men and n % 3 white men (codes 1 and 0), and on
// skill-shot lines one obstacle.
std::string layouts(int count, bool obstacles = false) {
    // Layout 5, for example, has 5 % 4 + 1 = 2 black men at x -2.0 and -1.5 and 5 % 3 = 2 white
    // men at the same x on the other side, z -1.0. There is always at least one black man, so no
    // line is empty. Lines without an obstacle end in a comma, which the loader has to accept.
    std::string text;
    for (int n = 0; n < count; ++n) {
        std::string line;
        for (int b = 0; b < n % 4 + 1; ++b) line += std::to_string(-2.0f + 0.5f * float(b)) + ":3.6:1.0:1,";
        for (int w = 0; w < n % 3; ++w) line += std::to_string(-2.0f + 0.5f * float(w)) + ":3.6:-1.0:0,";
        if (obstacles) line += "0.5:3.6:0.5:7";
        text += line + "\n";
    }
    return text;
}

// Gives every test 31 challenge and 25 skill-shot layouts, which make 30 and 24 levels. A test
// that needs other lists calls useLayouts or useText before it opens the list, or closes and
// reopens the list afterwards.
class LevelLists : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        useLayouts(31, 25);
    }
    void TearDown() override {
        // Other tests see no levels, as in a build without them.
        useText("", "");
        MenuFixture::TearDown();
    }
    void useLayouts(int challenge, int skillShots) { useText(layouts(challenge), layouts(skillShots, true)); }
    void useText(const std::string& challenge, const std::string& skillShots) {
        Resources::instance().addText(LevelSet::CHALLENGE_RESOURCE, challenge);
        Resources::instance().addText(LevelSet::SKILL_SHOT_RESOURCE, skillShots);
        // Both families are read again after the texts change, so that the lists show the new
        // layouts and not those of the test before.
        LevelSet::reload(LEVEL_FROM::ORIGINAL);
        LevelSet::reload(LEVEL_FROM::SKILL_SHOT);
    }

    LevelManager* levels() const { return hub()->challengeLevelsView->getComponent<LevelManager>(); }
    SkillShotManager* skillShots() const { return hub()->skillShotLevelsView->getComponent<SkillShotManager>(); }
    void open(const std::string& list) {
        startHome();
        tap(list);
        run(0.5f);
    }

    // What a card tells the player, worked out from what it shows: a lock means Locked, no lock
    // and no stars means Next, and no lock with stars means Cleared.
    enum class Card { Hidden, Locked, Next, Cleared };
    struct Shown {
        Card state;
        int number;
        int stars;
    };
    static Shown shownCard(LevelManager* lm, int i) {
        LevelCardBtn* c = lm->levelCardHolder->levelCardsList[size_t(i)];
        Shown s{Card::Hidden, c->number(), 0};
        // A hidden card is reported without looking at its stars or lock, which may still be set
        // from another page.
        if (!c->gameObject()->activeInHierarchy()) return s;
        for (GameObject* star : {c->star1, c->star2, c->star3}) s.stars += star->activeSelf() ? 1 : 0;
        const bool locked = c->lockImage->activeSelf();
        // Every card read through here is also checked for agreement between picture and button: a
        // lock that can be pressed, or an open card that can't, fails whichever test is running.
        EXPECT_EQ(c->button->interactable, !locked);
        s.state = locked ? Card::Locked : s.stars == 0 ? Card::Next : Card::Cleared;
        return s;
    }
    // Checks one whole page. The first `shown` cards count up from firstNumber and the rest are
    // hidden. nextIndex is the place on this page of the level to play next: cards before it are
    // cleared and cards after it locked. So -1 means that the whole page is locked, and a number
    // at or past `shown` that it is all cleared.
    void expectCards(LevelManager* lm, int firstNumber, int shown, int nextIndex) {
        for (int i = 0; i < LevelManager::CARDS_PER_PAGE; ++i) {
            SCOPED_TRACE("card " + std::to_string(i));
            Shown s = shownCard(lm, i);
            if (i >= shown) {
                EXPECT_EQ(s.state, Card::Hidden);
                continue;
            }
            EXPECT_EQ(s.number, firstNumber + i);
            Card want = i < nextIndex ? Card::Cleared : i == nextIndex ? Card::Next : Card::Locked;
            EXPECT_EQ(s.state, want);
        }
    }
};

}  // namespace

TEST_F(LevelLists, AFreshPlayerSeesLevelOneOpenAndTheRestOfThePageLocked) {
    open("Levels");
    LevelManager* lm = levels();
    EXPECT_EQ(lm->currentSetSelectedTxt->text, "Current Page: 01");
    EXPECT_EQ(lm->currentSetOnTxt->text, "Last Page: 01");
    // With nothing stored, no level is cleared and card 0, level 1, is the one to play.
    expectCards(lm, 1, 12, 0);
    EXPECT_FALSE(shown(lm->prevBtn));
    EXPECT_TRUE(shown(lm->nextBtn));
    // A locked card does not open.
    EXPECT_EQ(control("2"), nullptr);
    EXPECT_NE(control("1"), nullptr);
}

TEST_F(LevelLists, ThirteenLevelsClearedOpensOnTheSecondPage) {
    // levelOn counts cleared levels, so level 14 is next. 13 / 12 = 1 full page, which puts it on
    // the second page at index 1.
    Prefs::setInt("levelOn", 13);
    // The star keys count from 0 while the cards count from 1: stars_0 belongs to level 1 and
    // stars_12 to level 13.
    Prefs::setInt("stars_0", 3);
    Prefs::setInt("stars_1", 2);
    Prefs::setInt("stars_2", 7);  // not a star count: shows one
    Prefs::setInt("stars_12", 2);
    open("Levels");
    LevelManager* lm = levels();
    EXPECT_EQ(lm->currentSetSelectedTxt->text, "Current Page: 02");
    EXPECT_EQ(lm->currentSetOnTxt->text, "Last Page: 02");
    expectCards(lm, 13, 12, 1);
    EXPECT_EQ(shownCard(lm, 0).stars, 2);

    tap("Previous");
    run(0.7f);
    EXPECT_EQ(lm->currentSetSelectedTxt->text, "Current Page: 01");
    // "Last Page" follows the player's progress, not the page in view, so it stays at 02 after
    // turning back.
    EXPECT_EQ(lm->currentSetOnTxt->text, "Last Page: 02");
    // Index 13 lies past the twelve cards: every level on the first page is cleared.
    expectCards(lm, 1, 12, 13);
    EXPECT_EQ(shownCard(lm, 0).stars, 3);
    EXPECT_EQ(shownCard(lm, 1).stars, 2);
    EXPECT_EQ(shownCard(lm, 2).stars, 1);
    EXPECT_EQ(shownCard(lm, 3).stars, 1);  // no stars stored: a cleared level still shows one
    // The holder is back in its place after the page turn.
    EXPECT_FLOAT_EQ(lm->levelCardHolder->gameObject()->rect()->anchoredPosition.x, 0);
}

TEST_F(LevelLists, TheLastPageHoldsOnlyLevelsThatHaveALayout) {
    // 31 layouts: layout 0 is never played, so 30 levels: pages of 12, 12 and 6.
    open("Levels");
    LevelManager* lm = levels();
    EXPECT_EQ(lm->levelCount(), 30);
    tap("Next");
    run(0.7f);
    tap("Next");
    run(0.7f);
    EXPECT_EQ(lm->currentSetSelectedTxt->text, "Current Page: 03");
    // Nothing is cleared, so the level to play is on page 1 and all six cards here are locked.
    expectCards(lm, 25, 6, -1);
    EXPECT_FALSE(shown(lm->nextBtn));
    EXPECT_TRUE(shown(lm->prevBtn));

    // 25 layouts: 24 levels fill two pages, and there is no empty third page to turn to.
    useLayouts(25, 25);
    // The list is closed and opened again to take up the new layouts. It starts from page 1, so a
    // single turn reaches levels 13 to 24.
    hub()->backButtonAction();
    tap("Levels");
    run(0.5f);
    tap("Next");
    run(0.7f);
    expectCards(lm, 13, 12, -1);
    EXPECT_FALSE(shown(lm->nextBtn));
}

TEST_F(LevelLists, ProgressBeyondTheLevelsOpensTheLastPage) {
    Prefs::setInt("levelOn", 500);
    open("Levels");
    EXPECT_EQ(levels()->currentSetSelectedTxt->text, "Current Page: 03");
    // The two texts part here: the page in view is held to the three that exist, while the other
    // comes from progress alone, 500 / 12 + 1 = 42.
    EXPECT_EQ(levels()->currentSetOnTxt->text, "Last Page: 42");
    // Every level is cleared.
    expectCards(levels(), 25, 6, 6);
}

TEST_F(LevelLists, ThePreviewShowsTheTargetsAndLivesAndPlayStartsTheLevel) {
    // Five levels cleared makes level 6 the next one; with less progress its card would be locked
    // and the tap would open nothing.
    Prefs::setInt("levelOn", 5);
    open("Levels");
    tap("6");  // layout 6: 3 black men and no white ones
    run(0.5f);
    WhichTargetView* v = levels()->whichTargetView;
    ASSERT_TRUE(shown(v->gameObject()));
    EXPECT_EQ(ls().selectedLevelTemp, 6);
    EXPECT_EQ(v->title->text, "Challenge #6");
    EXPECT_TRUE(shown(v->targetBlack));
    EXPECT_EQ(v->targetBlackText->text, "3");
    EXPECT_FALSE(shown(v->targetWhite));
    EXPECT_EQ(v->livesText->text, "3");  // 3 / 2 + 2
    // Only active images are counted, as the preview keeps images it does not need switched off.
    int pieces = 0;
    for (Image* p : v->pieceImages) pieces += p->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(pieces, 3);
    // The men are seen on the preview's board, not specks: each at least 4 % of its width.
    {
        const nlohmann::ordered_json dump = app::dumpScene(*engine);
        float board = 0;
        std::vector<float> men;
        for (const auto& o : dump["objects"]) {
            const std::string path = o["path"];
            // The path keeps out boards and pieces that belong to other parts of the scene, and
            // inactive images are passed over.
            if (!o["active"].get<bool>() || path.find("Preview/Bg/Board") == std::string::npos) continue;
            if (o["name"] == "Board") board = o["rect"][2].get<float>();
            if (o["name"] == "Piece") men.push_back(o["rect"][2].get<float>());
        }
        // Without this a board of zero width would let men of any size pass the 4 % check.
        ASSERT_GT(board, 0);
        ASSERT_EQ(men.size(), 3u);
        for (float w : men) EXPECT_GE(w, 0.04f * board);
    }

    // Set before the tap so that the check after the start can tell whether Play changes it.
    ls().isFreeStyle = false;
    tap("Play");
    run(0.2f);
    EXPECT_EQ(sceneName(), "Game2");
    EXPECT_EQ(seen.starts, 1);
    EXPECT_EQ(seen.mode, GAME_MODE::CHALLENGE);
    EXPECT_EQ(seen.selectedLevel, 6);
    EXPECT_EQ(ls().levelFrom, LEVEL_FROM::ORIGINAL);
    // -1 stands for no level chosen. The choice is handed over to the game and then dropped, so it
    // can't linger into the next visit to the menu.
    EXPECT_EQ(ls().selectedLevelTemp, -1);
    EXPECT_FALSE(ls().isFreeStyle);  // the variant is left as chosen
    EXPECT_EQ(hub()->screen_type, SCREEN_TYPE::HOME);
}

TEST_F(LevelLists, ClosingThePreviewForgetsTheLevel) {
    open("Levels");
    tap("1");
    run(0.5f);
    tapAt(find("CloseButton"));
    run(0.5f);
    EXPECT_FALSE(shown(levels()->whichTargetView->gameObject()));
    EXPECT_EQ(ls().selectedLevelTemp, -1);
    EXPECT_EQ(sceneName(), "Home2");

    // Going back from the list closes an open preview with it.
    tap("1");
    run(0.5f);
    // One key press has to close both the preview and the list under it.
    key("escape");
    run(0.5f);
    EXPECT_FALSE(shown(levels()->whichTargetView->gameObject()));
    EXPECT_FALSE(shown(hub()->challengeLevelsView));
}

TEST_F(LevelLists, NewLevelsAreSkillShotsWithTheirOwnProgressAndLives) {
    // The challenge progress is set to mislead: if the skill shots read it, they would open on
    // page 2 instead of page 1.
    Prefs::setInt("levelOn", 20);
    Prefs::setInt("SklevelOn", 1);
    Prefs::setInt("skstars_0", 3);
    open("New Levels");
    SkillShotManager* sm = skillShots();
    EXPECT_EQ(sm->currentSetSelectedTxt->text, "Current Page: 01");
    expectCards(sm, 1, 12, 1);
    EXPECT_EQ(shownCard(sm, 0).stars, 3);

    tap("2");  // layout 2: 3 black men, 2 white men and an obstacle
    run(0.5f);
    WhichTargetView* v = sm->whichTargetView;
    EXPECT_EQ(v->targetBlackText->text, "3");
    EXPECT_EQ(v->targetWhiteText->text, "2");
    EXPECT_EQ(v->livesText->text, "7");  // what the level gives: 4 + (int)(5 / 1.5)
    int obstacles = 0;
    for (Image* p : v->pieceImages)
        obstacles += p->gameObject()->activeSelf() && p->sprite == "board/obstacle_square" ? 1 : 0;
    EXPECT_EQ(obstacles, 1);
    tap("Play");
    run(0.2f);
    EXPECT_EQ(seen.mode, GAME_MODE::CHALLENGE);
    EXPECT_EQ(seen.selectedLevel, 2);
    // Both lists start the game in CHALLENGE mode, so levelFrom is all that tells the game which
    // family level 2 belongs to.
    EXPECT_EQ(ls().levelFrom, LEVEL_FROM::SKILL_SHOT);
}

TEST_F(LevelLists, TheSkillShotsExplainThemselves) {
    open("New Levels");
    tap("How it works");
    run(0.5f);
    ASSERT_TRUE(shown(skillShots()->infoView));
    tap("Got it");
    run(0.5f);
    EXPECT_FALSE(shown(skillShots()->infoView));
}

TEST_F(LevelLists, WithoutLevelResourcesTheListsShowNoCards) {
    useText("", "");
    open("Levels");
    expectCards(levels(), 1, 0, -1);
    EXPECT_FALSE(shown(levels()->nextBtn));
    // With no levels at all the page number must still be 01, not 00.
    EXPECT_EQ(levels()->currentSetSelectedTxt->text, "Current Page: 01");
}

TEST_F(LevelLists, AMalformedFileKeepsTheLevelsBeforeTheBadLine) {
    useText(layouts(15) + "1:2:3\n" + layouts(10), "");
    open("Levels");
    EXPECT_EQ(levels()->levelCount(), 14);
    EXPECT_NE(LevelSet::get(LEVEL_FROM::ORIGINAL).error().find("line 16, entry 1"), std::string::npos);
    tap("Next");
    run(0.7f);
    // Levels 13 and 14 are all that the second page has left.
    expectCards(levels(), 13, 2, -1);
}

TEST_F(LevelLists, TheTutorialStartsLevelOne) {
    startHome();
    // Called directly, with the level list never opened: the tutorial must not depend on a card
    // having been chosen first.
    levels()->launchTutorialLevel();
    run(0.2f);
    EXPECT_EQ(seen.mode, GAME_MODE::CHALLENGE);
    EXPECT_EQ(seen.selectedLevel, 1);
    EXPECT_EQ(ls().levelFrom, LEVEL_FROM::ORIGINAL);
}
