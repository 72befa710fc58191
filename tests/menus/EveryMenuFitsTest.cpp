// The menus at the four shapes a player brings, on the desktop and on a phone with its banner
// advert, read from the frame's dump the way the match screens are: no control or text outside
// the screen or under the banner's strip, no text wider than its box or over another.
#include "tests/menus/MenuTestSupport.h"

#include "app/Dump.h"
#include "levels/LevelSet.h"
#include "platform/AdsSdk.h"
#include "platform/PhoneAdsSdk.h"
#include "platform/Platform.h"
#include "tests/game/ScreenFit.h"

using namespace menutest;

namespace {

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{540, 960}, {1080, 2340}, {1536, 2048}, {1280, 720}};

class EveryMenu : public MenuFixture {
protected:
    engine::PhoneAdsSdk phone;

    void TearDown() override {
        engine::Resources::instance().addText(LevelSet::CHALLENGE_RESOURCE, "");
        LevelSet::reload(LEVEL_FROM::ORIGINAL);
        MenuFixture::TearDown();
        engine::AdsSdk::install(nullptr);
        engine::Platform::set(engine::RuntimePlatform::Desktop);
    }
    void check(const std::string& what, const Shape& s) {
        SCOPED_TRACE(what);
        // The ticker, the winner's turning shine and the colour wheel's prizes move by design.
        for (const std::string& f :
             screenfit::faults(app::dumpScene(*engine), s.w, s.h, engine->bottomInset(), {"/Ticker/", "/Shine", "/Wheel/Item"}))
            ADD_FAILURE() << what << ": " << f;
    }
    // Each shape on each device: the game starts on the home menu, `open` shows the screen, and
    // its frame is checked.
    template <typename Open>
    void everyShape(const std::string& screen, Open open) {
        for (bool android : {false, true})
            for (const Shape& s : kShapes) {
                const std::string at = " at " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                       (android ? " on a phone" : " on the desktop");
                engine::Platform::set(android ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Desktop);
                engine::AdsSdk::install(android ? &phone : nullptr);
                restartGame();
                engine->setScreenSize(s.w, s.h);
                startHome();
                open();
                check(screen + at, s);
            }
    }
};

}  // namespace

TEST_F(EveryMenu, TheHomeMenuAndTheLevelsWithFourFigureNumbers) {
    // Enough levels for cards 1000 and up, and a player who has reached them.
    std::string levels = "0.0:3.6:0.0:1\n";
    for (int i = 1; i <= 1002; ++i) levels += "-0.6:3.6:0.8:1\n";
    engine::Resources::instance().addText(LevelSet::CHALLENGE_RESOURCE, levels);
    LevelSet::reload(LEVEL_FROM::ORIGINAL);
    for (bool android : {false, true})
        for (const Shape& s : kShapes) {
            const std::string at = " at " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                   (android ? " on a phone" : " on the desktop");
            engine::Platform::set(android ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Desktop);
            engine::AdsSdk::install(android ? &phone : nullptr);
            restartGame();
            engine->setScreenSize(s.w, s.h);
            engine::Prefs::setInt("levelOn", 1000);
            startHome();
            run(1.0f);
            if (android) {
                EXPECT_GT(engine->bottomInset(), 0) << at;
            }
            check("the home menu" + at, s);
            tap("Levels");
            run(2.5f);
            check("the levels' last page" + at, s);
        }
}

TEST_F(EveryMenu, TheShopsTabsTheRewardsAndTheProfile) {
    const struct {
        const char* name;
        std::vector<std::string> taps;
    } screens[] = {{"the shop's strikers", {"Shop", "Strikers"}},
                   {"the shop's pucks", {"Shop", "Pucks"}},
                   {"the shop's boards", {"Shop", "Boards"}},
                   {"the reward cards", {"Rewards"}},
                   {"the lucky wheel", {"Rewards", "Lucky Wheel"}},
                   {"the colour wheel", {"Rewards", "Colour Wheel"}},
                   {"the profile", {"Profile"}},
                   {"the skill shots", {"New Levels"}}};
    for (const auto& screen : screens)
        everyShape(screen.name, [&] {
            for (const std::string& t : screen.taps) {
                if (t == "Shop")
                    hub()->showShopView(0);  // a round button whose caption is beside it
                else
                    tap(t);
                run(1.5f);
            }
        });
}

TEST_F(EveryMenu, TheResultsOfMatchesAndLevels) {
    for (const ResultCase& r : resultCases()) everyShape(r.name, [&] { showResults(r); });
}
