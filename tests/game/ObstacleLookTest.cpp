// The obstacles of a skill shot stand out on every board: a near-black rim round a cream line in
// their pictures, and a shadow of their own under them on the board.
#include "tests/game/GameFixture.h"

#include "app/Dump.h"

using namespace testing_game;

namespace {

float luminance(const engine::Picture& p, int x, int y) {
    const std::uint8_t* px = &p.rgba[size_t(4 * (y * p.width + x))];
    return (0.2126f * px[0] + 0.7152f * px[1] + 0.0722f * px[2]) / 255.0f;
}

class ObstacleLook : public GameFixture {};

}  // namespace

TEST_F(ObstacleLook, ARimDarkOutsideAndLightInsideMeetsAnyBoard) {
    assets::registerAll(engine::Resources::instance());
    for (const char* name : {"board/obstacle_round", "board/obstacle_square"}) {
        SCOPED_TRACE(name);
        engine::PicturePtr p = engine::Resources::instance().picture(name);
        ASSERT_TRUE(p && p->width == 128);
        // Along the middle row, from the left edge in.
        EXPECT_LT(luminance(*p, 3, 64), 0.12f);
        EXPECT_GT(luminance(*p, 8, 64), 0.85f);
    }
}

TEST_F(ObstacleLook, EachObstacleCastsAShadowOnTheBoard) {
    useLevels("", "0.0:3.6:0.0:1\n0.5:3.6:0.5:1,0.0:3.6:1.5:4,1.2:3.6:-0.8:7\n");
    prefs.set("tutorialShown", engine::PrefValue::ofString("1"));
    startMatch(MatchSetup::ofLevel(1, LEVEL_FROM::SKILL_SHOT));
    run(2.0);
    const nlohmann::ordered_json dump = app::dumpScene(*engine);
    std::vector<float> obstacles, shadows;  // widths on screen
    for (const auto& o : dump["objects"]) {
        if (!o["active"].get<bool>() || !o.contains("rect")) continue;
        const std::string path = o["path"];
        if (o["tag"] == "Obstacle") obstacles.push_back(o["rect"][2].get<float>());
        if (path == "Obstacle/Shadow" && o.value("picture", "") == "board/shadow") shadows.push_back(o["rect"][2].get<float>());
    }
    ASSERT_EQ(obstacles.size(), 2u);
    ASSERT_EQ(shadows.size(), 2u) << "an obstacle has no shadow";
    std::sort(obstacles.begin(), obstacles.end());
    std::sort(shadows.begin(), shadows.end());
    for (size_t i = 0; i < 2; ++i) EXPECT_GT(shadows[i], 1.2f * obstacles[i]);
}
