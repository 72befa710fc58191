// The home menu left alone, stepped as a window steps it: a frame, then a sleep until anything is
// due (at most half a second). Only the decorations keep it awake, at their lower rate, only the
// frames that changed are drawn, and a minute without input lets it sleep.
#include "tests/menus/MenuTestSupport.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "menus/widgets/Decoration.h"
#include "menus/widgets/MarqueController.h"

using namespace engine;
using namespace menutest;

namespace {

constexpr double kLongestSleep = 0.5;

class HomeIdle : public MenuFixture {
protected:
    struct Frames {
        int stepped = 0;  // frames the loop ran
        int drawn = 0;    // of them, those whose picture differed from the one before
    };
    Frames leaveAlone(double seconds) {
        Frames f;
        DrawList shown = engine->buildDrawList();
        for (double t = 0; t < seconds;) {
            const float step = float(std::clamp(engine->idleFor(), double(kFrame), kLongestSleep));
            engine->tick(step);
            t += step;
            ++f.stepped;
            DrawList now = engine->buildDrawList();
            if (!(now == shown)) ++f.drawn;
            shown = std::move(now);
        }
        return f;
    }
    std::set<std::string> awake() const {
        std::set<std::string> names;
        for (Component* c : engine->animating()) names.insert(c->gameObject()->name());
        return names;
    }
    float tickerX() const { return find("Tips")->rect()->anchoredPosition.x; }
};

}  // namespace

TEST_F(HomeIdle, TheDecorationsAloneKeepItAwakeThirtyFramesASecondUntilAMinuteWithoutInput) {
    startHome();
    run(3.0f);  // the rows have come in
    EXPECT_EQ(awake(), (std::set<std::string>{"CoinIcon", "RewardsButton", "Tips"}));
    const Frames going = leaveAlone(10.0);
    EXPECT_NEAR(going.stepped, 300, 10);
    EXPECT_EQ(going.drawn, going.stepped);  // the ticker moves in every one

    leaveAlone(kDecorationRestAfter);
    EXPECT_TRUE(awake().empty());
    const float stopped = tickerX();
    const Frames resting = leaveAlone(10.0);
    EXPECT_LE(resting.stepped, 21);  // the loop's longest sleeps
    EXPECT_EQ(resting.drawn, 0);
    EXPECT_EQ(tickerX(), stopped);

    // The mouse over the window sets them going from where they stopped, without a jump.
    engine->handleEvent(InputEvent::pointer(InputEvent::Kind::PointerMove, 10, 10));
    const Frames again = leaveAlone(1.0);
    EXPECT_NEAR(again.stepped, 30, 2);
    EXPECT_EQ(again.drawn, again.stepped);
    const float width = find("Tips")->getComponent<MarqueController>()->width();
    EXPECT_NEAR(std::fmod(stopped - tickerX() + width, width), 200.0f, 12.0f);  // a second of scrolling
}
