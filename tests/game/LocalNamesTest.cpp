// Names typed for a local match, from the menu through the real match and back to the profile.
#include "tests/menus/MenuTestSupport.h"

#include "app/Backends.h"
#include "match/GameManager.h"
#include "match/PlayerManager.h"
#include "menus/profile/ProfileManager.h"
#include "platform/Time.h"
#include "scenes/GameSceneOptions.h"

using namespace engine;
using namespace menutest;

namespace {

class LocalNames : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Resources::instance().setClipSamplesNeeded(false);
        // The real match scene in place of the stand-in.
        engine->setPhysicsFactory(app::makePhysicsWorld);
        scenes::configureEngine(*engine);
        scenes::registerAll(*engine);
    }
    void TearDown() override {
        MenuFixture::TearDown();
        Time::reset();
        Resources::instance().setClipSamplesNeeded(true);
        scenes::gameSceneOptions() = {};
    }
    GameManager* match() const {
        GameObject* g = find("GameManager");
        return g ? g->getComponent<GameManager>() : nullptr;
    }
};

}  // namespace

TEST_F(LocalNames, ATypedNameShowsInThatMatchOnlyAndNeverReplacesThePlayersOwn) {
    Prefs::setString("PlayerName", "Meenakshi");
    startHome();
    tap("Local Match");
    run(1.0f);
    ASSERT_EQ(ui()->input_p1->text(), "Meenakshi");
    ui()->input_p1->setText("Ann");
    ui()->input_p2->setText("Bob");
    tap("Play");
    run(1.0f);
    ASSERT_EQ(sceneName(), "Game2");
    GameManager* gm = match();
    ASSERT_NE(gm, nullptr);
    gm->setOppositeNoRotation();
    run(2.0f);
    EXPECT_EQ(find("PlayerManager")->getComponent<PlayerManager>()->p1Name->text, "Ann");
    EXPECT_EQ(find("PlayerManager")->getComponent<PlayerManager>()->p2Name->text, "Bob");

    tapAt(find("PauseButton"));
    run(0.5f);
    tap("Leave match");
    run(2.0f);
    ASSERT_EQ(sceneName(), "Home2");
    tap("Profile");
    run(0.5f);
    EXPECT_EQ(hub()->profileManager->row_1.txt_Name->text, "Meenakshi");
    EXPECT_EQ(hub()->global_Topbar->txt_Name->text, "Meenakshi");
    // Saving the profile as it opens keeps the player's own name.
    tap("Edit");
    run(0.5f);
    EXPECT_EQ(hub()->profileManager->profilePopupName->text(), "Meenakshi");
    tap("Save");
    run(0.5f);
    EXPECT_EQ(Prefs::getString("PlayerName", "-"), "Meenakshi");

    // The next match against the computer is the player's own again.
    key("escape");
    run(0.5f);
    tap("Play vs Computer");
    run(0.8f);
    tap("Play");
    run(2.0f);
    ASSERT_EQ(sceneName(), "Game2");
    ASSERT_NE(match(), nullptr);
    EXPECT_EQ(find("PlayerManager")->getComponent<PlayerManager>()->p1Name->text, "Meenakshi");
}
