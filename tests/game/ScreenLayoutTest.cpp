// The game screen at every window shape, checked the way a tool would: by the rectangles of the
// frame's dump. The slider, the pause button and the panels stay inside the window and off the
// board; in portrait the board spans the width; the messages keep off the baseline of the player
// on turn; a banner advert's strip at the bottom pushes everything up; a resized window is re-laid
// in the next frame.
#include "tests/game/GameFixture.h"

#include <functional>

#include "app/Dump.h"
#include "board/BoardGeometry.h"
#include "menus/popups/MessageQueue.h"
#include "scenes/GameLayout.h"

using namespace testing_game;

namespace {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
    bool overlaps(const Box& o, float slack = 0.5f) const {
        return x + slack < o.right() && o.x + slack < right() && y + slack < o.bottom() && o.y + slack < bottom();
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << "]";
}

struct Shapes : GameFixture {
    nlohmann::ordered_json dump;
    void look() { dump = app::dumpScene(*engine); }
    // The shown object's rectangle by name (the first one found), or nothing.
    std::optional<Box> rectOf(const std::string& name) {
        for (const auto& o : dump["objects"]) {
            if (o["name"] != name || !o["active"].get<bool>() || !o.contains("rect")) continue;
            const auto& r = o["rect"];
            Box b{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
            if (b.w < 1 || b.h < 1) continue;  // scaled away (practice has no opponent's panel)
            return b;
        }
        return std::nullopt;
    }
    // The screen band of a baseline (both its lines), from the dump's camera-free positions: the
    // board's rectangle gives the scale.
    Box baselineBand(const Box& board, float z) {
        float ppu = board.w / (2 * scenes::GameLayout::kBoardHalf);
        float cy = board.y + board.h / 2;
        float mid = cy - z * ppu;
        float half = 0.17f * ppu;
        return {board.x, mid - half, board.w, 2 * half};
    }
    void expectLaidOut(int W, int H, const std::string& what, float bottomInset = 0, bool boardSpansPortrait = true) {
        SCOPED_TRACE(what);
        look();
        auto board = rectOf("Board");
        ASSERT_TRUE(board);
        const Box window{0, 0, float(W), float(H) - bottomInset};
        auto inside = [&](const Box& b) {
            return b.x >= window.x - 0.5f && b.y >= window.y - 0.5f && b.right() <= window.right() + 0.5f &&
                   b.bottom() <= window.bottom() + 0.5f;
        };
        EXPECT_TRUE(inside(*board)) << "board " << *board;
        std::vector<std::pair<std::string, Box>> parts;
        for (const char* name : {"Slider1", "Slider2", "PauseButton", "UndoButton", "Player1Panel", "Player2Panel"})
            if (auto b = rectOf(name)) parts.push_back({name, *b});
        for (const char* needed : {"Slider1", "PauseButton", "Player1Panel"})
            EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](auto& p) { return p.first == needed; }))
                << needed << " is not shown";
        for (auto& [name, b] : parts) {
            EXPECT_TRUE(inside(b)) << name << " " << b << " leaves the window";
            EXPECT_FALSE(b.overlaps(*board)) << name << " " << b << " covers the board " << *board;
        }
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].second.overlaps(parts[j].second)) << parts[i].first << " meets " << parts[j].first;
        if (H > W && boardSpansPortrait) {
            EXPECT_GE(board->w, 0.95f * float(W)) << "the board in portrait spans the width";
        }
    }
};

struct Size {
    int w, h;
};
const Size kSizes[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {1536, 2048}, {1280, 720}};

}  // namespace

TEST_F(Shapes, EveryWindowShapeKeepsTheControlsInsideAndOffTheBoard) {
    for (GAME_MODE mode : {GAME_MODE::CPU, GAME_MODE::LOCAL, GAME_MODE::PRACTICE})
        for (const Size& s : kSizes) {
            MatchSetup m = MatchSetup::of(mode);
            m.width = s.w;
            m.height = s.h;
            startMatch(m);
            if (mode == GAME_MODE::LOCAL) gm->setOppositeNoRotation();
            run(2.0);
            // Two sliders on a 4:3 tablet need the height of both bands: there the board keeps
            // about nine tenths of the width. Phones, and tablets with one slider, get it all.
            bool spans = s.h <= s.w || mode != GAME_MODE::LOCAL || float(s.h) / float(s.w) >= 1.6f;
            expectLaidOut(s.w, s.h, std::to_string(int(mode)) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h), 0,
                          spans);
            if (!spans) {
                auto board = rectOf("Board");
                ASSERT_TRUE(board);
                EXPECT_GE(board->w, 0.85f * float(s.w));
            }
            TearDown();
        }
}

TEST_F(Shapes, TallPhonesLeaveNoEmptyBandTallerThanAPanel) {
    for (const Size& s : {Size{1080, 1920}, Size{1080, 2340}, Size{1080, 2520}}) {
        SCOPED_TRACE(std::to_string(s.h));
        MatchSetup m = MatchSetup::of(GAME_MODE::CPU);
        m.width = s.w;
        m.height = s.h;
        startMatch(m);
        run(2.0);
        look();
        auto board = rectOf("Board");
        auto top = rectOf("Player2Panel");
        auto bottom = rectOf("Player1Panel");
        auto slider = rectOf("Slider1");
        ASSERT_TRUE(board && top && bottom && slider);
        float panel = bottom->h;
        EXPECT_LE(top->y, panel);
        EXPECT_LE(board->y - top->bottom(), panel);
        EXPECT_LE(slider->y - board->bottom(), panel);
        EXPECT_LE(bottom->y - slider->bottom(), panel);
        EXPECT_LE(float(s.h) - bottom->bottom(), panel);
        TearDown();
    }
}

TEST_F(Shapes, MessagesKeepOffTheBaselineOfThePlayerOnTurn) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
        m.width = s.w;
        m.height = s.h;
        startMatch(m);
        gm->setOppositeNoRotation();
        run(4.0);
        // Each message in its slot, with the longest texts the match shows: one at a time, as
        // the queue under them shows them.
        const std::string turn = gm->playerName(TURN::PLAYER_2) + " wins another turn";
        const std::pair<const char*, std::function<void()>> messages[] = {
            {"GameInfoBanner", [&] { banner("GameInfoBanner")->showInfoBannerWithText(turn); }},
            {"ErrorInfoBanner", [&] { banner("ErrorInfoBanner")->showInfoBannerWithText("Queen Must Be Claimed First"); }},
            {"TipInfoBanner", [&] { banner("TipInfoBanner")->showInfoBannerWithText("EXTRA STRIKE"); }},
            {"ToastBg", [&] { toaster()->showToastWithText("Queen Potted, Needs Cover", TOAST_TYPE::QUEEN_POTTED); }},
            {"Foul", [&] { cheers()->showCheer("Foul", CHEER_TYPE::FOUL); }},
            {"HappyWord", [&] { cheers()->showCheer("AMAZING", CHEER_TYPE::HAPPY_WORD); }},
            {"Combo", [&] { cheers()->showCheer("3", CHEER_TYPE::COMBO); }},
        };
        for (const auto& [name, show] : messages) {
            show();
            run(0.6);
            look();
            auto board = rectOf("Board");
            ASSERT_TRUE(board);
            auto b = rectOf(name);
            ASSERT_TRUE(b) << name;
            for (float z : {board::kPlayer1BaselineZ, board::kPlayer2BaselineZ})
                EXPECT_FALSE(b->overlaps(baselineBand(*board, z))) << name << " " << *b << " covers the baseline at z " << z;
            engine->findObject("Messages")->getComponent<MessageQueue>()->clear();  // gone before the next one
        }
        TearDown();
    }
}

TEST_F(Shapes, ABannerAdvertsStripAtTheBottomPushesTheScreenUp) {
    for (const Size& s : {Size{540, 960}, Size{1080, 2340}, Size{1280, 720}}) {
        MatchSetup m = MatchSetup::of(GAME_MODE::CPU);
        m.width = s.w;
        m.height = s.h;
        startMatch(m);
        engine::GameObject* slot = engine->findObject("AdBannerSlot");
        ASSERT_NE(slot, nullptr);
        slot->rect()->sizeDelta.y = 150;  // canvas units, as a phone banner takes
        run(1.0);
        float inset = 150 * slot->rect()->canvasScale();
        expectLaidOut(s.w, s.h, "with a banner strip at " + std::to_string(s.w) + "x" + std::to_string(s.h), inset);
        TearDown();
    }
}

TEST_F(Shapes, AResizedWindowIsReLaidInTheNextFrame) {
    MatchSetup m = MatchSetup::of(GAME_MODE::CPU);
    startMatch(m);
    run(2.0);
    for (const Size& s : {Size{1280, 720}, Size{1080, 2340}, Size{900, 900}, Size{540, 960}}) {
        engine->setScreenSize(s.w, s.h);
        frames(1);
        expectLaidOut(s.w, s.h, "resized to " + std::to_string(s.w) + "x" + std::to_string(s.h));
    }
}
