// The match's pace as a player sees it: real shots through the real input, the clock stepped one
// frame at a time, and every moment read from the frame's dump (when everything stopped, when a
// man left its pocket and reached its tally, when the next turn's banner came, when the results
// opened). The figures are printed so that a change of pace can be compared.
#include "tests/game/GameFixture.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "app/Dump.h"
#include "app/Script.h"

using namespace testing_game;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kPaceWhite = CoinController::COIN_WHITE, kPaceBlack = CoinController::COIN_BLACK;

struct PaceFrame {
    Json dump;
    double time = 0;
    const Json* object(const std::string& path) const {
        for (const Json& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    bool shown(const std::string& path) const {
        const Json* o = object(path);
        return o && (*o)["active"].get<bool>();
    }
    std::string text(const std::string& path) const {
        const Json* o = object(path);
        return o && o->contains("text") ? (*o)["text"].get<std::string>() : "";
    }
    std::string banner() const {
        return shown("GameCanvas/MainPanel/GameInfoBanner") ? text("GameCanvas/MainPanel/GameInfoBanner/Text") : "";
    }
    // Where the pieces in play stand (solid: not a man on its way to a tally or home), by path.
    std::map<std::string, std::array<float, 3>> pieces() const {
        std::map<std::string, std::array<float, 3>> out;
        for (const Json& o : dump["objects"])
            if ((o["tag"] == "Coin" || o["tag"] == "Striker") && o["active"].get<bool>() && o.value("collider", "") == "solid")
                out[o["path"]] = {o["pos"][0].get<float>(), o["pos"][1].get<float>(), o["pos"][2].get<float>()};
        return out;
    }
    // The path of the man lying at (x, z) on the board.
    std::string manAt(float x, float z) const {
        for (const Json& o : dump["objects"])
            if (o["tag"] == "Coin" && o["active"].get<bool>() && std::abs(o["pos"][0].get<float>() - x) < 0.01f &&
                std::abs(o["pos"][2].get<float>() - z) < 0.01f)
                return o["path"];
        return "";
    }
    engine::Vec2 at(const std::string& path) const {
        const Json* o = object(path);
        return o && o->contains("screen") ? engine::Vec2{(*o)["screen"][0].get<float>(), (*o)["screen"][1].get<float>()}
                                          : engine::Vec2{};
    }
};

struct Pacing : GameFixture {
    // What the screen showed since the last shot was taken, every third frame (1/20 s apart: the
    // dump of every frame would cost more than the test is worth).
    std::vector<PaceFrame> film;
    static constexpr int kEvery = 3;

    PaceFrame frame() { return {app::dumpScene(*engine), engine::Time::time}; }

    void play(const std::string& commands) {
        app::Script script;
        std::string error;
        ASSERT_TRUE(app::parseScript(commands, "pace", script, error)) << error;
        app::ScriptRunner runner(std::move(script), "pace", {});
        for (int f = 0; f < 60 * 60 && !runner.finished(); ++f) {
            ASSERT_TRUE(runner.beforeFrame(*engine, error)) << error;
            engine->tick(kFrame);
        }
        ASSERT_TRUE(runner.finished());
    }
    // Pulls the striker `pull` pixels back from the screen point `target` and lets go, then films
    // `seconds` of play, or until `enough` says so.
    void shootAt(engine::Vec2 target, float pull, double seconds, const std::function<bool(const PaceFrame&)>& enough = {}) {
        const PaceFrame now = frame();
        const std::string striker = gm->currentPlayerTurn() == TURN::PLAYER_2 ? "Striker2" : "Striker1";
        engine::Vec2 from = now.at(striker);
        engine::Vec2 d{target.x - from.x, target.y - from.y};
        float n = std::sqrt(d.x * d.x + d.y * d.y);
        ASSERT_GT(n, 1.0f);
        play("drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " + std::to_string(from.x - d.x / n * pull) +
             " " + std::to_string(from.y - d.y / n * pull) + " 0.3\n");
        film.clear();
        for (int f = 0; f < int(seconds * 60); f += kEvery) {
            frames(kEvery);
            film.push_back(frame());
            if (enough && enough(film.back())) break;
        }
    }
    // The first frame from `from` on that shows `what`; -1 if none.
    int first(const std::function<bool(const PaceFrame&)>& what, int from = 0) const {
        for (size_t i = size_t(std::max(from, 0)); i < film.size(); ++i)
            if (what(film[i])) return int(i);
        return -1;
    }
    // The frame from which no piece on the board moves any more (before `until`).
    int rest(int until) const {
        int still = 0;
        for (int i = 1; i < until && i < int(film.size()); ++i) {
            auto a = film[size_t(i - 1)].pieces(), b = film[size_t(i)].pieces();
            bool moved = false;
            for (auto& [path, p] : b) {
                auto it = a.find(path);
                if (it == a.end()) continue;
                for (int k = 0; k < 3; ++k) moved = moved || std::abs(it->second[size_t(k)] - p[size_t(k)]) > 1e-5f;
            }
            if (moved) still = i;
        }
        return still;
    }
    double seconds(int a, int b) const { return film[size_t(b)].time - film[size_t(a)].time; }
    void seat() { play("wait 1\ntap-text \"Opposite, no turning\"\nwait 3\n"); }
};

void paceReport(const char* what, double s) { std::printf("[ pace ] %s: %.2f s\n", what, s); }

}  // namespace

TEST_F(Pacing, AShotThatSinksNothingHandsTheTurnOverSoonAfterEverythingStops) {
    MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
    m.layout = layoutOf({{1.41f, 0.315f, kPaceWhite}, {-1.41f, -0.315f, kPaceBlack}});
    startMatch(m);
    seat();
    const PaceFrame f = frame();
    const std::string two = f.text("GameCanvas/MainPanel/Player2Panel/Player2Name");
    engine::Vec2 up = f.at("Striker1");
    up.y -= 300;  // straight up the middle, a soft shot
    shootAt(up, 40, 8, [&](const PaceFrame& now) { return now.banner() == two + " is playing now"; });
    const int next = first([&](const PaceFrame& now) { return now.banner() == two + " is playing now"; });
    ASSERT_GE(next, 0);
    const double wait = seconds(rest(next), next);
    paceReport("rest to the next turn, nothing pocketed", wait);
    EXPECT_LE(wait, 0.6);
}

TEST_F(Pacing, APocketedManFliesToItsTallyAndTheKeptTurnFollows) {
    MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
    m.layout = layoutOf({{1.41f, 0.315f, kPaceWhite}, {-1.41f, -0.315f, kPaceBlack}});
    startMatch(m);
    seat();
    const PaceFrame f = frame();
    const std::string one = f.text("GameCanvas/MainPanel/Player1Panel/Player1Name");
    const std::string white = f.manAt(1.41f, 0.315f);
    ASSERT_FALSE(white.empty());
    shootAt(f.at(white), 55, 10, [&](const PaceFrame& now) { return now.banner() == one + " wins another turn"; });
    const int next = first([&](const PaceFrame& now) { return now.banner() == one + " wins another turn"; });
    ASSERT_GE(next, 0);
    // The man falls where the pocket is, leaves it for the tally and is gone from the board there.
    auto inPocket = [&](const PaceFrame& now) {
        const Json* o = now.object(white);
        return o && std::abs((*o)["pos"][0].get<float>() - 2.82f) < 0.05f && std::abs((*o)["pos"][2].get<float>() - 2.82f) < 0.05f;
    };
    const int fell = first(inPocket);
    ASSERT_GE(fell, 0);
    const int left = first([&](const PaceFrame& now) { return !inPocket(now); }, fell);
    const int landed = first([&](const PaceFrame& now) { return !now.shown(white); }, fell);
    const int counted = first([&](const PaceFrame& now) { return now.text("GameCanvas/MainPanel/Player1Panel/Player1White/Count") == "1"; });
    ASSERT_GE(left, 0);
    ASSERT_GE(landed, 0);
    ASSERT_GE(counted, 0);
    paceReport("pocketed man waits in the pocket", seconds(fell, left));
    paceReport("pocket to the tally", seconds(fell, landed));
    paceReport("pocket to the count", seconds(fell, counted));
    const double wait = seconds(rest(next), next);
    paceReport("rest to the next turn after a pot", wait);
    EXPECT_LE(seconds(fell, left), 0.5);
    EXPECT_LE(seconds(fell, landed), 1.2);
    EXPECT_LE(wait, 1.0);
}

TEST_F(Pacing, TheStrikerFoulIsShownAsTheStrikerDrops) {
    MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
    m.layout = layoutOf({{-1.41f, 0.315f, kPaceWhite}, {-1.41f, -0.315f, kPaceBlack}});
    startMatch(m);
    seat();
    const PaceFrame f = frame();
    shootAt(f.at("PT3"), 90, 8, [&](const PaceFrame& now) { return now.banner().find("is playing now") != std::string::npos; });
    auto inPocket = [](const PaceFrame& now) {
        const Json* o = now.object("Striker1");
        return o && std::hypot((*o)["pos"][0].get<float>() - 2.82f, (*o)["pos"][2].get<float>() - 2.82f) < 0.3f;
    };
    const int fell = first(inPocket);
    ASSERT_GE(fell, 0) << "the striker missed the pocket";
    const int told = first([](const PaceFrame& now) {
        return now.shown("GameCanvas/MainPanel/Toast/ToastBg") && now.text("GameCanvas/MainPanel/Toast/ToastBg/ToastText") == "Striker Potted";
    });
    ASSERT_GE(told, 0);
    paceReport("striker drop to the foul's message", seconds(fell, told));
    EXPECT_LE(seconds(fell, told), 0.2);
}

TEST_F(Pacing, TheResultsOpenSoonAfterTheLastMan) {
    MatchSetup m = MatchSetup::of(GAME_MODE::CPU);
    m.layout = layoutOf({{1.41f, 0.315f, kPaceWhite}});
    startMatch(m);
    play("wait 3\n");
    const PaceFrame f = frame();
    const std::string white = f.manAt(1.41f, 0.315f);
    ASSERT_FALSE(white.empty());
    shootAt(f.at(white), 55, 12, [](const PaceFrame& now) { return now.dump["scene"] == "SceneOver"; });
    auto inPocket = [&](const PaceFrame& now) {
        const Json* o = now.object(white);
        return o && std::abs((*o)["pos"][0].get<float>() - 2.82f) < 0.05f && std::abs((*o)["pos"][2].get<float>() - 2.82f) < 0.05f;
    };
    const int fell = first(inPocket);
    const int results = first([](const PaceFrame& now) { return now.dump["scene"] == "SceneOver"; });
    ASSERT_GE(fell, 0);
    ASSERT_GE(results, 0);
    paceReport("last man to the results", seconds(fell, results));
    EXPECT_LE(seconds(fell, results), 1.5);
}
