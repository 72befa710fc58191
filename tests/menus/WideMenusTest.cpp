// On a landscape screen the menus use the width: what a screen shows reaches across most of it
// (not a phone's column in the middle), and nothing leaves the screen or runs into anything.
#include "tests/menus/MenuTestSupport.h"

#include "app/Dump.h"
#include "levels/LevelSet.h"
#include "progress/Constants.h"
#include "platform/AdsSdk.h"
#include "platform/PhoneAdsSdk.h"
#include "platform/Platform.h"
#include "tests/game/ScreenFit.h"

using namespace menutest;

namespace {

struct Shape {
    int w, h;
    bool android;
};
const Shape kWide[] = {{1280, 720, false}, {2340, 1080, false}, {1280, 720, true}, {2340, 1080, true}};

class WideMenus : public MenuFixture {
protected:
    engine::PhoneAdsSdk phone;

    void TearDown() override {
        for (const std::string& list : {LevelSet::CHALLENGE_RESOURCE, LevelSet::SKILL_SHOT_RESOURCE})
            engine::Resources::instance().addText(list, "");
        LevelSet::reload(LEVEL_FROM::ORIGINAL);
        LevelSet::reload(LEVEL_FROM::SKILL_SHOT);
        MenuFixture::TearDown();
        engine::AdsSdk::install(nullptr);
        engine::Platform::set(engine::RuntimePlatform::Desktop);
    }
    // Each wide shape: `open` shows the screen from the home menu, then what lies under `prefix`
    // must reach across `share` of the width. The ticker, the winner's turning shine and the colour wheel's prizes move by design.
    template <typename Open>
    void everyWideShape(const std::string& screen, const std::string& prefix, Open open, float share = 0.6f,
                        bool pictures = false) {
        for (const Shape& s : kWide) {
            const std::string what = screen + " at " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                     (s.android ? " on a phone" : " on the desktop");
            SCOPED_TRACE(what);
            engine::Platform::set(s.android ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Desktop);
            engine::AdsSdk::install(s.android ? &phone : nullptr);
            restartGame();
            engine->setScreenSize(s.w, s.h);
            startHome();
            open();
            const auto frame = app::dumpScene(*engine);
            EXPECT_GE(screenfit::reach(frame, prefix, pictures), share * float(s.w)) << what;
            for (const std::string& f : screenfit::faults(frame, s.w, s.h, engine->bottomInset(), {"/Ticker/", "/Shine", "/Wheel/Item"}))
                ADD_FAILURE() << what << ": " << f;
        }
    }
};

}  // namespace

TEST_F(WideMenus, TheHomeMenuStandsInTwoColumns) {
    everyWideShape("the home menu", "MainCanvas/MainMenu/Column/", [] {});
}

TEST_F(WideMenus, TheProfileAndTheLevelListsStandSideBySide) {
    // Pages of levels on both sides of the one the player has reached.
    std::string levels = "0.0:3.6:0.0:1\n";
    for (int i = 1; i <= 40; ++i) levels += "-0.6:3.6:0.8:1\n";
    for (const std::string& list : {LevelSet::CHALLENGE_RESOURCE, LevelSet::SKILL_SHOT_RESOURCE})
        engine::Resources::instance().addText(list, levels);
    LevelSet::reload(LEVEL_FROM::ORIGINAL);
    LevelSet::reload(LEVEL_FROM::SKILL_SHOT);
    for (const std::string& key : {Constants::LEVEL_ON_KEY, Constants::SK_LEVEL_ON_KEY}) engine::Prefs::setInt(key, 20);
    everyWideShape("the profile", "MainCanvas/ProfileView/Content/", [&] {
        tap("Profile");
        run(1.5f);
    });
    everyWideShape("the levels", "MainCanvas/ChallengeLevelsView/Content/", [&] {
        tap("Levels");
        run(1.5f);
    });
    everyWideShape("the skill shots", "MainCanvas/SkillShotLevelsView/Content/", [&] {
        tap("New Levels");
        run(1.5f);
    });
}

TEST_F(WideMenus, TheShopsTiersStandSideBySide) {
    // Two tiers of puck sets fill two of the three columns on the widest screens.
    const struct {
        const char* tab;
        float share;
    } tabs[] = {{"Strikers", 0.6f}, {"Pucks", 0.4f}, {"Boards", 0.6f}};
    for (const auto& t : tabs)
        everyWideShape(std::string("the shop's ") + t.tab, "MainCanvas/ShopView/", [&] {
            hub()->showShopView(0);
            run(1.0f);
            tap(t.tab);
            run(1.0f);
        }, t.share);
}

TEST_F(WideMenus, TheRewardCardsAndTheWheelsStandAcrossTheScreen) {
    const struct {
        const char* name;
        std::vector<std::string> taps;
        std::string prefix;
        bool pictures;  // the wheel counts: it is most of what the screen shows
    } screens[] = {{"the reward cards", {"Rewards"}, "MainCanvas/RewardsView/", false},
                   {"the lucky wheel", {"Rewards", "Lucky Wheel"}, "MainCanvas/RewardWheelView/Bg/", true},
                   {"the colour wheel", {"Rewards", "Colour Wheel"}, "MainCanvas/ColourWheelPopup/Bg/", true}};
    for (const auto& screen : screens)
        everyWideShape(
            screen.name, screen.prefix,
            [&] {
                for (const std::string& t : screen.taps) {
                    tap(t);
                    run(1.0f);
                }
            },
            0.6f, screen.pictures);
}

TEST_F(WideMenus, TheResultsStandBesideTheirFigures) {
    for (const ResultCase& r : resultCases()) everyWideShape(r.name, "SceneOverCanvas/Column/", [&] { showResults(r); });
}

TEST_F(WideMenus, TheMatchViewsAndTheSettingsStandInTwoColumns) {
    const struct {
        const char* name;
        void (DataManager::*open)();
        std::string prefix;
    } views[] = {{"the computer's match", &DataManager::showCpuView, "MainCanvas/CpuView/Content/"},
                 {"two people at one device", &DataManager::showLocalView, "MainCanvas/LocalView/Content/"},
                 {"the settings", &DataManager::showSettingsView, "MainCanvas/SettingsView/Content/"}};
    for (const auto& v : views)
        everyWideShape(v.name, v.prefix, [&] {
            (hub()->*v.open)();
            run(1.5f);
        });
}
