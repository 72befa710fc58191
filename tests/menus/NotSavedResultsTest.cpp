// The results of a match whose result the disk refused: the reward reads "Not saved" and the
// balance stays what the record holds, read from the frame's dump.
#include "MenuTestSupport.h"

#include "app/Dump.h"
#include "menus/home/SceneOverController.h"

using namespace engine;
using namespace menutest;

namespace {

std::string textAt(const nlohmann::ordered_json& frame, const std::string& path) {
    for (const auto& o : frame["objects"])
        if (o["path"] == path && o["active"].get<bool>() && o.contains("text")) return o["text"];
    return "<no " + path + ">";
}

}  // namespace

TEST_F(MenuFixture, AResultTheDiskRefusedReadsNotSavedAndTheBalanceStaysAsStored) {
    struct Case {
        bool refused;
        const char* reward;
        const char* balance;
    };
    for (const Case c : {Case{true, "Not saved", "2,000"}, Case{false, "+0", "2,000"}}) {
        SCOPED_TRACE(c.reward);
        restartGame();
        startHome();
        ui()->startQuickMatch();
        run(0.2f);
        ls().setGameoverParams(GAME_MODE::CPU, TURN::PLAYER_1, 0, 0, 0, 0, 0, 0);
        ls().lastGameInfo->resultNotSaved = c.refused;
        UI_Manager::showGameOverScreen();
        run(2.0f);
        ASSERT_EQ(sceneName(), "SceneOver");
        const auto frame = app::dumpScene(*engine);
        EXPECT_EQ(textAt(frame, "SceneOverCanvas/Column/RewardCard/Reward"), c.reward);
        EXPECT_EQ(textAt(frame, "SceneOverCanvas/Column/RewardCard/Balance"), c.balance);
    }
}
