// On a landscape screen the menus use the width: what a screen shows reaches across most of it
// (not a phone's column in the middle), and nothing leaves the screen or runs into anything.
#include "tests/menus/MenuTestSupport.h"

#include "app/Dump.h"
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
        MenuFixture::TearDown();
        engine::AdsSdk::install(nullptr);
        engine::Platform::set(engine::RuntimePlatform::Desktop);
    }
    // Each wide shape: `open` shows the screen from the home menu, then what lies under `prefix`
    // must reach across `share` of the width.
    template <typename Open>
    void everyWideShape(const std::string& screen, const std::string& prefix, Open open, float share = 0.6f) {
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
            EXPECT_GE(screenfit::reach(frame, prefix), share * float(s.w)) << what;
            for (const std::string& f : screenfit::faults(frame, s.w, s.h, engine->bottomInset(), {"/Ticker/"}))
                ADD_FAILURE() << what << ": " << f;
        }
    }
};

}  // namespace

TEST_F(WideMenus, TheHomeMenuStandsInTwoColumns) {
    everyWideShape("the home menu", "MainCanvas/MainMenu/Column/", [] {});
}
