// The profile view and the profile popup.
#include "MenuTestSupport.h"

#include <set>

#include "account/FbController.h"
#include "menus/profile/ProfileManager.h"
#include "progress/PlayerStats.h"

using namespace engine;
using namespace menutest;

namespace {

// Drives the profile view and its edit popup with taps and simulated time, then compares what the
// widgets show with the stored preferences and the shared player data. A fixture test brings up
// the home scene with startHome(); those about the view or popup go on through openProfile() and,
// for editing, openPopup(), in that order because each taps a button on the screen before it. Two
// plain tests run without the fixture: they call the number formatting and the opponent's avatar
// draw directly.
class Profile : public MenuFixture {
protected:
    ProfileManager* pm() const { return hub()->profileManager; }
    void openProfile() {
        tap("Profile");
        run(0.5f);
    }
    void openPopup() {
        tap("Edit");
        run(0.5f);
    }
    // The list is indexed by the avatar's own number, so tickOf(7) looks at entry 7. The number
    // must be a valid index and the button must have a child named Tick, because the result of
    // find() is dereferenced at once.
    GameObject* tickOf(int avatar) const {
        return hub()->profileManager->avatarBtnsList[size_t(avatar)]->transform()->find("Tick")->gameObject();
    }
};

}  // namespace

TEST_F(Profile, ShowsTheStatisticsReadAfreshEachTimeItOpens) {
    startHome();
    openProfile();
    EXPECT_EQ(hub()->screen_type, SCREEN_TYPE::PROFILE);
    EXPECT_EQ(hub()->global_Topbar->noHomeText->text, "Profile");
    // With no match played the win rate would divide by zero, and the view still has to print 0%.
    EXPECT_EQ(pm()->row_4.txt_gamesWon->text, "0 out of 0");
    EXPECT_EQ(pm()->row_4.txt_winRate->text, "0%");
    EXPECT_EQ(pm()->row_1.txt_Name->text, hub()->playerData.playerName);
    EXPECT_EQ(pm()->row_1.txt_currentXp->text, "0/100");
    // The shop's striker and puck set in use: item 0 of each on a fresh install.
    EXPECT_EQ(pm()->row_2A.strikerImage->sprite, "shop/striker/0");
    EXPECT_EQ(pm()->row_2B.coinsImageList[0]->sprite, "shop/pucks/0/queen");
    EXPECT_EQ(pm()->row_2B.coinsImageList[1]->sprite, "shop/pucks/0/black");
    EXPECT_EQ(pm()->row_2B.coinsImageList[2]->sprite, "shop/pucks/0/white");

    // Four matches started, three won: counted elsewhere while the view is closed.
    PlayerStats stats;
    for (int i = 0; i < 4; ++i) stats.addGamesPlayed();
    for (int i = 0; i < 3; ++i) stats.addGamesWon();
    // Leaving and opening again is the point here: figures kept from the first opening would still
    // read "0 out of 0".
    key("escape");
    run(0.3f);
    openProfile();
    EXPECT_EQ(pm()->row_4.txt_gamesWon->text, "3 out of 4");
    EXPECT_EQ(pm()->row_4.txt_winRate->text, "75%");
    // No loss is recorded between the three wins, so the current and the best streak both come to
    // 3.
    EXPECT_EQ(pm()->row_4.txt_winStreak->text, "3");
    EXPECT_EQ(pm()->row_4.txt_bestStreak->text, "3");
}

TEST(ProfileNumbers, WinRateAndFiguresInPlainDecimal) {
    struct Case {
        float value;
        // At most seven significant digits appear, with no trailing zeros or bare decimal point.
        // The last case shows float rounding: 1/7 * 100 comes to about 14.2857151 as a float, just
        // past the halfway point, so it prints 14.28572, although the exact 14.2857142... would
        // give 14.28571.
        const char* text;
    } cases[] = {{75.0f, "75"}, {0.0f, "0"}, {100.0f, "100"}, {2.0f / 3.0f * 100.0f, "66.66667"}, {12.5f, "12.5"},
                 {1.0f / 7.0f * 100.0f, "14.28572"}};
    for (const Case& c : cases) EXPECT_EQ(ProfileManager::plainDecimal(c.value), c.text) << c.value;
}

TEST_F(Profile, ANameIsSavedOnlyWhenLongerThanThreeCharacters) {
    startHome();
    const std::string original = hub()->playerData.playerName;
    // Length counts characters, not UTF-8 bytes. The second name takes four bytes but has three
    // characters, so it is refused; the fourth has five characters in six bytes and is kept.
    struct Case {
        const char* typed;
        bool kept;
    } cases[] = {{"Ann", false}, {"Zo\xC3\xAB", false}, {"Anna", true}, {"\xC3\x89mile", true}, {"", false}};
    // Carries the last accepted name from case to case: after the fourth case, the empty input
    // must leave that fourth name in place, not the original.
    std::string expected = original;
    openProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        openPopup();
        hub()->profileManager->profilePopupName->setText(c.typed);
        tap("Save");
        run(0.5f);
        if (c.kept) expected = c.typed;
        EXPECT_EQ(Prefs::getString("PlayerName", "-"), expected);
        EXPECT_EQ(hub()->playerData.playerName, expected);
        EXPECT_EQ(pm()->row_1.txt_Name->text, expected);
        EXPECT_EQ(hub()->global_Topbar->txt_Name->text, expected);
        // The popup closes after Save even when the name was refused.
        EXPECT_FALSE(shown("ProfilePopup"));
    }
}

TEST_F(Profile, ThePickedAvatarIsTickedAndSavedAndShowsEverywhere) {
    Prefs::setString("PlayerAvatar", "2");
    startHome();
    openProfile();
    openPopup();
    EXPECT_TRUE(shown(tickOf(2)));
    tapAt(hub()->profileManager->avatarBtnsList[7]);
    // Picking 7 must also take the tick off 2, the avatar saved before, so all nine drawn avatars
    // are checked.
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(shown(tickOf(i)), i == 7) << i;
    EXPECT_EQ(hub()->profileManager->profilePopupMainImg->sprite, "avatars/7");
    EXPECT_EQ(Prefs::getString("PlayerAvatar", "-"), "2");  // not yet saved
    tap("Save");
    run(0.5f);
    EXPECT_EQ(Prefs::getString("PlayerAvatar", "-"), "7");
    EXPECT_EQ(hub()->global_Topbar->avatarProfile->sprite, "avatars/7");
    EXPECT_EQ(pm()->row_1.profileImage->sprite, "avatars/7");

    // Closing without saving shows the saved avatar again.
    openPopup();
    tapAt(hub()->profileManager->avatarBtnsList[3]);
    key("escape");
    run(0.5f);
    EXPECT_FALSE(shown("ProfilePopup"));
    EXPECT_EQ(hub()->global_Topbar->avatarProfile->sprite, "avatars/7");
}

TEST_F(Profile, SavingWithoutAPickOrWithAnIndexBelowZeroKeepsTheAvatar) {
    Prefs::setString("PlayerAvatar", "5");
    startHome();
    openProfile();
    openPopup();
    tap("Save");
    run(0.5f);
    EXPECT_EQ(Prefs::getString("PlayerAvatar", "-"), "5");

    openPopup();
    // Set after the popup has opened, so nothing done on opening can overwrite the value before
    // Enter saves.
    hub()->profileManager->avatarTempIndex = -1;  // as the social login leaves it
    key("return");                // Enter saves the popup
    run(0.5f);
    EXPECT_FALSE(shown("ProfilePopup"));
    EXPECT_EQ(Prefs::getString("PlayerAvatar", "-"), "5");
    EXPECT_EQ(hub()->playerData.playerAvatar, "5");
}

TEST_F(Profile, AvatarPicturesByIndex) {
    startHome();
    DataManager* dm = hub();
    EXPECT_EQ(dm->getAvatarImageForIndex(1), "avatars/1");
    EXPECT_EQ(dm->getAvatarImageForIndex(9), "avatars/9");
    EXPECT_EQ(dm->getAvatarImageForIndex(0), "avatars/social");
    // Logged in with the social network, before the photo has arrived: the placeholder.
    auto* social = engine->persistentScene().createObject("FbController")->addComponent<FbController>();
    social->isLoggedIn = true;
    // The lookup for index 0 depends on this controller's login state; the drawn avatars, such as
    // 4 below, must come out the same either way.
    dm->fbController = social;
    EXPECT_EQ(dm->getAvatarImageForIndex(0), "avatars/placeholder");
    EXPECT_EQ(dm->getAvatarImageForIndex(4), "avatars/4");
}

TEST(Opponents, TheOpponentNeverWearsThePlayersFace) {
    engine::Random::seed(5);
    DataManager::PlayerData d;
    for (int mine = 1; mine <= 9; ++mine) {
        d.playerAvatar = std::to_string(mine);
        std::set<std::string> seenFaces;
        for (int i = 0; i < 200; ++i) {
            std::string face = d.GetGuestAvatar();
            EXPECT_NE(face, d.playerAvatar);
            seenFaces.insert(face);
        }
        // Nine faces less the player's own leave eight. With even draws, the chance of missing one
        // of them in 200 tries is about 8 * (7/8)^200, or 2 in 100 billion, and the fixed seed
        // makes the draws repeat from run to run.
        EXPECT_EQ(seenFaces.size(), 8u) << "every other face can come up";
    }
}
