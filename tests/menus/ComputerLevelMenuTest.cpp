// The computer's level on the menu: three buttons on the computer's view, the choice kept.
#include "tests/menus/MenuTestSupport.h"

#include "menus/home/ComputerLevelSwitch.h"
#include "progress/ComputerLevel.h"

using namespace menutest;
using engine::Prefs;

namespace {
bool lit(engine::GameObject* button) {
    auto* sw = button->transform()->parent()->gameObject()->getComponent<ComputerLevelSwitch>();
    return sw && button->getComponent<engine::Image>()->color == sw->selectedColor;
}
}  // namespace

TEST_F(MenuFixture, TheComputersLevelIsChosenBesideTheGameTypeAndKept) {
    startHome();
    tap("Play vs Computer");
    run(1.0f);
    // A fresh install plays as the game always did.
    ASSERT_NE(find("ClassicButton"), nullptr);
    EXPECT_TRUE(lit(find("ClassicButton")));
    EXPECT_FALSE(lit(find("ChampionButton")));
    tap("Champion");
    run(0.1f);
    EXPECT_EQ(Prefs::getString(ComputerLevel::KEY, ""), "Champion");
    EXPECT_TRUE(lit(find("ChampionButton")));
    EXPECT_FALSE(lit(find("ClassicButton")));
    tap("Play");
    run(0.2f);
    EXPECT_EQ(seen.mode, GAME_MODE::CPU);
    EXPECT_EQ(ComputerLevel::forComputer(), AI_LEVEL::CHAMPION);

    // The next start remembers it; Club is a tap away.
    restartGame();
    startHome();
    tap("Play vs Computer");
    run(1.0f);
    EXPECT_TRUE(lit(find("ChampionButton")));
    tap("Club");
    run(0.1f);
    EXPECT_EQ(Prefs::getString(ComputerLevel::KEY, ""), "Club");
    EXPECT_TRUE(lit(find("ClubButton")));
}

TEST(ComputerLevelSetting, NamesReadInAnyCaseAndAnUnknownStoredTextIsClassic) {
    engine::MemoryPreferenceStore store;
    Prefs::install(&store);
    EXPECT_EQ(ComputerLevel::stored(), AI_LEVEL::CLASSIC);
    for (AI_LEVEL l : {AI_LEVEL::CLASSIC, AI_LEVEL::CLUB, AI_LEVEL::CHAMPION})
        EXPECT_EQ(ComputerLevel::parse(ComputerLevel::nameOf(l)), l);
    EXPECT_EQ(ComputerLevel::parse("CHAMPION"), AI_LEVEL::CHAMPION);
    EXPECT_FALSE(ComputerLevel::parse("expert").has_value());
    Prefs::setString(ComputerLevel::KEY, "expert");
    EXPECT_EQ(ComputerLevel::stored(), AI_LEVEL::CLASSIC);
    // A run's own levels stand over the stored one until the player picks one.
    ComputerLevel::store(AI_LEVEL::CLUB);
    ComputerLevel::setForRun(AI_LEVEL::CHAMPION, AI_LEVEL::CLASSIC);
    EXPECT_EQ(ComputerLevel::forComputer(), AI_LEVEL::CHAMPION);
    EXPECT_EQ(ComputerLevel::forSelfPlayer(), AI_LEVEL::CLASSIC);
    ComputerLevel::store(AI_LEVEL::CLUB);
    EXPECT_EQ(ComputerLevel::forComputer(), AI_LEVEL::CLUB);
    EXPECT_EQ(ComputerLevel::stored(), AI_LEVEL::CLUB);
    ComputerLevel::setForRun(std::nullopt, std::nullopt);
    EXPECT_EQ(ComputerLevel::forSelfPlayer(), AI_LEVEL::CLUB);
    Prefs::install(nullptr);
}
