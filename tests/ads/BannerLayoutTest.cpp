// The bottom banner takes its own strip of the screen: the board, the baseline slider and the
// player's panel are laid out above it, never under it, from the first frame on, so nothing moves
// when the ad arrives.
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
    EXPECT_EQ(engine->findObject("BannerAd"), nullptr) << "no ad has come yet";
    const int kept = engine->bottomInset();
    EXPECT_GT(kept, 0) << "the strip is kept before the banner has loaded";
    Camera* cam = engine->mainCamera();
    const Vec2 cornerBefore = cam->worldToScreenPoint({-3.6f, 0, -3.6f});
    const float sliderBefore = bottomOf(object("Slider1"));
    run(2.0);
    GameObject* strip = engine->findObject("BannerAd");
    ASSERT_NE(strip, nullptr);
    const int inset = engine->bottomInset();
    EXPECT_EQ(inset, kept);
    const Vec2 cornerAfter = cam->worldToScreenPoint({-3.6f, 0, -3.6f});
    EXPECT_NEAR(cornerAfter.x, cornerBefore.x, 0.5f) << "the board moved when the ad came";
    EXPECT_NEAR(cornerAfter.y, cornerBefore.y, 0.5f) << "the board moved when the ad came";
    EXPECT_NEAR(bottomOf(object("Slider1")), sliderBefore, 0.5f);
    const float top = float(m.height - inset);
    ScreenRect banner = strip->rect()->screenRect();
    EXPECT_NEAR(banner.y, top, 1.0f);
    EXPECT_NEAR(banner.h, float(inset), 1.0f);
    EXPECT_NEAR(banner.w, float(m.width), 1.0f);

    // The board's outer edge and the slider of player 1 end above the strip.
    const float boardBottom = cam->worldToScreenPoint({0, 0, -3.6f}).y;
    EXPECT_LT(boardBottom, top);
    EXPECT_GT(boardBottom, top * 0.5f);
    EXPECT_LT(bottomOf(object("Slider1")), top);
    EXPECT_LT(bottomOf(engine->findObject("Player1Panel")), top + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, Banner,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 2340}, std::pair{1536, 2048},
                                           std::pair{1280, 720}));

TEST_F(AdsFixture, OnTheDesktopNoBannerShowsAndNothingIsKept) {
    startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
    run(3.0);
    EXPECT_EQ(engine->bottomInset(), 0);
    EXPECT_FALSE(engine->findObject("BannerAd"));
}
