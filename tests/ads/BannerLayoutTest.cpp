// The bottom banner takes its own strip of the screen: the board, the baseline slider and the
// player's panel are laid out above it, never under it.
#include "tests/ads/AdsFixture.h"

using namespace engine;
using namespace adstest;

namespace {
struct Banner : AdsFixture, ::testing::WithParamInterface<std::pair<int, int>> {};

float bottomOf(GameObject* g) {
    ScreenRect r = g->rect()->screenRect();
    return r.y + r.h;
}
}  // namespace

TEST_P(Banner, TheGameIsLaidOutAboveTheBanner) {
    as(RuntimePlatform::Android);
    testing_game::MatchSetup m = testing_game::MatchSetup::of(GAME_MODE::PRACTICE);
    m.width = GetParam().first;
    m.height = GetParam().second;
    startMatch(m);
    EXPECT_EQ(engine->bottomInset(), 0) << "nothing is kept before the banner has loaded";
    run(2.0);
    GameObject* strip = engine->findObject("BannerAd");
    ASSERT_NE(strip, nullptr);
    const int inset = engine->bottomInset();
    EXPECT_GT(inset, 0);
    const float top = float(m.height - inset);
    ScreenRect banner = strip->rect()->screenRect();
    EXPECT_NEAR(banner.y, top, 1.0f);
    EXPECT_NEAR(banner.h, float(inset), 1.0f);
    EXPECT_NEAR(banner.w, float(m.width), 1.0f);

    // The board's outer edge and the slider of player 1 end above the strip.
    Camera* cam = engine->mainCamera();
    const float boardBottom = cam->worldToScreenPoint({0, 0, -3.6f}).y;
    EXPECT_LT(boardBottom, top);
    EXPECT_GT(boardBottom, top * 0.5f);
    EXPECT_LT(bottomOf(object("Slider1")), top);
    EXPECT_LT(bottomOf(engine->findObject("Player1Panel")), top + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, Banner,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 2340}, std::pair{1536, 2048}));

TEST_F(AdsFixture, OnTheDesktopNoBannerShowsAndNothingIsKept) {
    startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
    run(3.0);
    EXPECT_EQ(engine->bottomInset(), 0);
    EXPECT_FALSE(engine->findObject("BannerAd"));
}
