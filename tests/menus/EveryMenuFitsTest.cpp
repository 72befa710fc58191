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
        for (const std::string& f :
             screenfit::faults(app::dumpScene(*engine), s.w, s.h, engine->bottomInset(), {"/Ticker/"}))
            ADD_FAILURE() << what << ": " << f;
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
