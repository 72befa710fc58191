// A remembered window placement against the displays there are now.
#include <gtest/gtest.h>

#include "platform/Window.h"

using engine::DisplayArea;
using engine::WindowPlacement;

namespace {
// Sets keepOnDisplay in each asked placement, so fitSize alone decides whether the size may shrink
// as well as the position move.
WindowPlacement remembered(int x, int y, int w, int h, bool fitSize = true) {
    WindowPlacement p;
    p.x = x;
    p.y = y;
    p.width = w;
    p.height = h;
    p.keepOnDisplay = true;
    p.fitDisplay = fitSize;
    return p;
}
}  // namespace

// Shrinking keeps the asked proportions: 1080x2340 on the 1048-high laptop area becomes 1080 *
// 1048 / 2340 = 483.7, rounded to 484 wide. A lost window that fits moves just far enough to show
// whole: 540x960 asked at 9000,5000 ends at 1920 - 540 = 1380 and 1080 - 960 = 120.
TEST(WindowPlacement, FitsTheDisplayItLandsOnAndComesBackWhenLost) {
    // A laptop screen with a panel on top, and a second screen to its right.
    const std::vector<DisplayArea> two{{0, 32, 1920, 1048}, {1920, 0, 2560, 1440}};
    struct Case {
        const char* what;
        WindowPlacement asked;
        // The vertical cases sit on both sides of a limit: at y = 1060 just 20 rows remain above
        // the laptop's bottom edge at 1080 and the window is brought back, while at y = 1000 there
        // are 80 and it stays.
        int x, y, width, height;
    } cases[] = {
        {"fine as it is", remembered(100, 100, 540, 960), 100, 100, 540, 960},
        {"huge: shrinks onto the screen showing most of it", remembered(0, 0, 8192, 8192), 1920, 0, 1440, 1440},
        {"too tall for the laptop", remembered(200, 40, 1080, 2340), 200, 32, 484, 1048},
        {"on the second screen, which is taller", remembered(2000, 100, 1080, 1400), 2000, 100, 1080, 1400},
        {"across both screens", remembered(1800, 500, 540, 960), 1800, 500, 540, 960},
        {"off every screen: onto the main one", remembered(9000, 5000, 540, 960), 1380, 120, 540, 960},
        {"its title bar above the top", remembered(300, 0, 540, 900), 300, 32, 540, 900},
        {"a sliver left showing", remembered(1000, 1060, 540, 960), 1000, 120, 540, 960},
        {"mostly off yet grippable", remembered(100, 1000, 540, 960), 100, 1000, 540, 960},
        {"a size asked for is kept", remembered(9000, 100, 3000, 3000, false), 0, 32, 3000, 3000},
        {"no position: the system places it", remembered(-1, 300, 8192, 600), -1, -1, 1920, 141},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPlacement p = engine::fitToDisplays(c.asked, two);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
}

// An empty display list leaves the placement as asked even with both flags set, and clearing both
// flags does the same when a display is present.
TEST(WindowPlacement, WithoutFlagsOrDisplaysNothingMoves) {
    WindowPlacement asked = remembered(9000, 9000, 8192, 8192);
    WindowPlacement same = engine::fitToDisplays(asked, {});
    EXPECT_EQ(same.x, 9000);
    EXPECT_EQ(same.width, 8192);
    asked.keepOnDisplay = asked.fitDisplay = false;
    same = engine::fitToDisplays(asked, {{0, 0, 1024, 768}});
    EXPECT_EQ(same.x, 9000);
    EXPECT_EQ(same.height, 8192);
}
