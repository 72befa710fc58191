// Every screen at the four shapes a player brings (two phones, a tablet, a landscape window), on
// the desktop and on a phone with its banner advert, read from the frame's dump: no control or text
// outside the screen or under the banner's strip, no text wider than its box or over another text
// or the edge of a picture beside it.
#include "tests/game/GameFixture.h"

#include "app/Dump.h"
#include "menus/home/DataManager.h"
#include "menus/popups/PopupManager.h"
#include "platform/AdsSdk.h"
#include "platform/PhoneAdsSdk.h"
#include "platform/Network.h"
#include "platform/Platform.h"
#include "tests/game/ScreenFit.h"

using namespace testing_game;

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{540, 960}, {1080, 2340}, {1536, 2048}, {1280, 720}};

// A challenge file whose level N holds two black men: enough lines for the long level numbers.
std::string manyLevels(int count) {
    std::string out = "0.0:3.6:0.0:1\n";
    for (int i = 1; i <= count; ++i) out += "-0.6:3.6:0.8:1,0.6:3.6:0.8:1\n";
    return out;
}

class EveryScreen : public GameFixture {
protected:
    engine::PhoneAdsSdk phone;

    void TearDown() override {
        GameFixture::TearDown();
        engine::AdsSdk::install(nullptr);
        engine::Platform::set(engine::RuntimePlatform::Desktop);
        engine::Network::pin(std::nullopt);
    }
    void onDevice(bool android) {
        engine::Platform::set(android ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Desktop);
        engine::AdsSdk::install(android ? &phone : nullptr);
    }
    // Each shape on each device: `show` opens the screen, then its frame is checked.
    template <typename Show>
    void everyShape(const std::string& screen, Show show, bool online = false) {
        for (bool android : {false, true})
            for (const Size& s : kSizes) {
                const std::string what = screen + " at " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                         (android ? " on a phone" : " on the desktop");
                SCOPED_TRACE(what);
                onDevice(android);
                show(s);
                ASSERT_TRUE(engine);
                const int strip = engine->bottomInset();
                if (android) {
                    EXPECT_GT(strip, 0) << "the banner's strip is kept";
                }
                const auto frame = app::dumpScene(*engine);
                // The glow behind the players (a faint light, not a picture) is left out with the ticker.
                for (const std::string& f : screenfit::faults(frame, s.w, s.h, strip, {"/Ticker/", "/Rays"}))
                    ADD_FAILURE() << what << ": " << f;
                // Only an online match shows its chat.
                bool chatShown = false;
                for (const auto& o : frame["objects"])
                    if (o["active"].get<bool>() && o["path"].get<std::string>().find("ChatButton") != std::string::npos)
                        chatShown = true;
                EXPECT_EQ(chatShown, online) << what << ": the chat's buttons";
                GameFixture::TearDown();
                engine::AdsSdk::install(nullptr);
            }
    }
    void match(MatchSetup m, const Size& s) {
        m.width = s.w;
        m.height = s.h;
        prefs.set("tutorialShown", engine::PrefValue::ofString("1"));
        startMatch(m);
        if (m.mode == GAME_MODE::LOCAL) gm->setOppositeNoRotation();
        run(3.0);
    }
};

}  // namespace

TEST_F(EveryScreen, MatchesAgainstTheComputerAndAtOneDevice) {
    everyShape("freestyle against the computer", [&](const Size& s) { match(MatchSetup::of(GAME_MODE::CPU), s); });
    everyShape("black and white against the computer",
               [&](const Size& s) { match(MatchSetup::of(GAME_MODE::CPU, false), s); });
    everyShape("two people at one device", [&](const Size& s) { match(MatchSetup::of(GAME_MODE::LOCAL), s); });
}

TEST_F(EveryScreen, AnOnlineMatchWithItsChatButtons) {
    for (bool freestyle : {true, false})
        everyShape(freestyle ? "a freestyle online match" : "a black and white online match",
                   [&](const Size& s) {
                       MatchSetup m = MatchSetup::of(GAME_MODE::CPU, freestyle);
                       m.onlineRoom = OnlineRoomInfo{0, 400, 1000, 0};
                       match(m, s);
                       if (!freestyle) {
                           // The widest row the panel holds: the owned colour, its badge and the queen.
                           players()->colourBadge1.root->setActive(true);
                           players()->colourBadge1.asBlack->setActive(true);
                           players()->queenCoinScore1->setActive(true);
                           run(0.1);
                       }
                       // The buttons stand clear of everything else the panel shows.
                       const auto frame = app::dumpScene(*engine);
                       const std::string panel = "GameCanvas/MainPanel/Player1Panel/";
                       std::vector<std::pair<std::string, screenfit::Box>> buttons, parts;
                       for (const auto& o : frame["objects"]) {
                           const std::string path = o["path"];
                           if (!o["active"].get<bool>() || !o.contains("rect") || path.rfind(panel, 0) != 0) continue;
                           const std::string part = path.substr(panel.size());
                           const screenfit::Box box = *screenfit::boxOf(o, "rect");
                           if (part == "ChatButton" || part == "ChatLinesButton")
                               buttons.push_back({part, box});
                           else if (part.rfind("Chat", 0) != 0 && part != "Player1Complete")  // the glow round the panel
                               parts.push_back({part, box});
                       }
                       ASSERT_EQ(buttons.size(), 2u);
                       for (const auto& [b, box] : buttons)
                           for (const auto& [p, other] : parts)
                               EXPECT_FALSE(box.meets(other, 0.5f)) << b << " " << screenfit::str(box) << " over " << p
                                                                    << " " << screenfit::str(other);
                   },
                   true);
}

TEST_F(EveryScreen, LevelsWithLongNumbersAndASkillShot) {
    useLevels(manyLevels(1002), "0.0:3.6:0.0:1\n0.5:3.6:0.5:1,0.0:3.6:1.5:4\n");
    for (int level : {100, 1002})
        everyShape("level " + std::to_string(level), [&](const Size& s) { match(MatchSetup::ofLevel(level), s); });
    // A skill shot shows its coins on the far frame as well.
    everyShape("a skill shot", [&](const Size& s) { match(MatchSetup::ofLevel(1, LEVEL_FROM::SKILL_SHOT), s); });
}

TEST_F(EveryScreen, ThePausedMatch) {
    everyShape("the pause popup", [&](const Size& s) {
        match(MatchSetup::of(GAME_MODE::CPU), s);
        gm->showGamePaused();
        run(1.0);
    });
}

TEST_F(EveryScreen, TheMatchsPopupsHideTheBoardBehindThem) {
    // The seating question of two people at one device, and the pause popup.
    MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
    startMatch(m);
    run(0.5);
    auto cardAlpha = [&](const std::string& path) {
        const nlohmann::ordered_json dump = app::dumpScene(*engine);
        for (const auto& o : dump["objects"])
            if (o["path"] == path && o["active"].get<bool>()) return o.value("alpha", 1.0f);  // given only when faded
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(cardAlpha("GameCanvas/PopupManager/WhichSidePopup/Bg"), 1.0f);
    gm->setOppositeNoRotation();
    run(1.0);
    gm->showGamePaused();
    run(1.0);
    EXPECT_FLOAT_EQ(cardAlpha("GameCanvas/PopupManager/GamePausedPanel/Bg"), 1.0f);
}

TEST_F(EveryScreen, TheMatchsPopups) {
    everyShape("the seating question", [&](const Size& s) {
        MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
        m.width = s.w;
        m.height = s.h;
        startMatch(m);
        run(1.0);
        ASSERT_TRUE(object("WhichSidePopup")->activeInHierarchy());
    });
    everyShape("the revive offer", [&](const Size& s) {
        useLevels(manyLevels(2), "");  // (each shape's tear-down puts the levels away)
        match(MatchSetup::ofLevel(2), s);
        ASSERT_NE(matchController(), nullptr);
        gm->arrangeForTests().level.lives = 0;
        gm->showGameOverChallenges();
        run(0.5);
        ASSERT_TRUE(object("LoseReviveBg")->activeInHierarchy());
    });
    everyShape("the online question after a first clear", [&](const Size& s) {
        useLevels(manyLevels(2), "");
        match(MatchSetup::ofLevel(2), s);
        view<PopupManager>("PopupManager")->animatePopupTowardsScreen(object("PlayOnlinePopup"));
        run(1.0);
    });
}

TEST_F(EveryScreen, TheOnlinePanels) {
    auto menu = [&](const Size& s, bool online) {
        MatchSetup m = MatchSetup::of(GAME_MODE::CPU);
        m.width = s.w;
        m.height = s.h;
        m.scene = "Home2";
        if (online) m.onlineRoom = OnlineRoomInfo{0, 400, 1000, 0};
        prefs.set("tutorialShown", engine::PrefValue::ofString("1"));
        startMatch(m);
        run(1.0);
    };
    everyShape("the search for an opponent", [&](const Size& s) {
        engine::Network::pin(true);
        menu(s, false);
        DataManager::instance->showFindingOpponent(0);
        run(2.0);
        ASSERT_TRUE(object("FindingOpponentView")->activeInHierarchy());
    });
    everyShape("an online match's result", [&](const Size& s) {
        engine::Network::pin(true);
        menu(s, true);
        LastGameInfo won;
        won.gameMode = GAME_MODE::CPU;
        LocalStorage::getInstance().lastGameInfo = won;
        DataManager::instance->showMultiplayerGameOver();
        run(3.0);
        ASSERT_TRUE(object("FindingOpponentView")->activeInHierarchy());
    });
    everyShape("the disconnected panel of an online match", [&](const Size& s) {
        engine::Network::pin(true);
        menu(s, true);
        DataManager::instance->startOnlineMatchF();
        run(2.0);
        ASSERT_EQ(engine->activeScene()->name(), "Game2");
        engine::Network::pin(false);
        run(1.0);
        ASSERT_TRUE(object("DisconnectedView")->activeInHierarchy());
    }, true);
}
