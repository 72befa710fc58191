// The online bot's search on fixed boards: what it may aim at, the samples it skips, the cushion
// shots when nothing else is left, and the same choice from the pruned fast casts as from Bullet's
// own generic casts of every direction.
#include <gtest/gtest.h>

#include "ai/BotSearch.h"
#include "tests/physics/PhysicsBoard.h"

using namespace engine;

namespace {

struct BotBoard {
    physics_test::PhysicsBoard b{&createBulletWorld};
    rules::MatchState match;
    ai::SearchBoard search;
    std::vector<Vec3> samples;

    // Men at (x, z) with their types; the bot's 30 samples along its baseline, as triggers.
    BotBoard(const std::vector<std::pair<Vec3, int>>& men, bool freestyle, TURN turn) {
        rules::MatchSetup setup;
        setup.mode = GAME_MODE::CPU;
        setup.freestyle = freestyle;
        for (size_t i = 0; i < men.size(); ++i) {
            b.addMan(men[i].first.x, men[i].first.z);
            setup.types[i] = men[i].second;
            setup.present[i] = true;
        }
        match = rules::newMatch(setup);
        match.turn = turn;
        for (size_t i = 0; i < men.size(); ++i)
            search.men.push_back({int(i), men[i].second, b.world->position(b.men[i]), board::kManRadius});
        search.world = b.world.get();
        search.match = &match;
        search.strikerRadius = board::kStrikerRadius;
        search.manOf = [this](BodyId body) {
            for (size_t i = 0; i < b.men.size(); ++i)
                if (b.men[i] == body) return int(i);
            return -1;
        };
        for (int i = 0; i < 30; ++i) {
            BodyDesc d;
            d.name = "AI_Striker";
            d.tag = "AI_List2";
            d.position = {-1.35f + 0.09f * float(i), board::kPieceY, board::kPlayer2BaselineZ};
            d.shape.kind = ShapeKind::Capsule;
            d.shape.radius = board::kStrikerRadius;
            d.shape.height = board::kPieceCapsuleHeight;
            d.isTrigger = true;
            b.world->addBody(d);
            samples.push_back(d.position);
        }
    }
    ai::Candidates run(bool generic) {
        const PhysicsWorld& w = *b.world;
        ai::SphereCast fast = [&w](Vec3 o, float r, Vec3 d) { return w.sphereCast(o, r, d); };
        ai::SphereCast slow = [&w](Vec3 o, float r, Vec3 d) { return sphereCastGeneric(w, o, r, d); };
        return ai::botSearch(search, ai::validLists(search), samples, generic ? slow : fast, !generic);
    }
};

std::vector<std::pair<Vec3, int>> opening() {
    std::vector<std::pair<Vec3, int>> men;
    for (int i = 0; i < board::kOpeningMen; ++i)
        men.push_back({board::kOpeningLayout[i], i == 0 ? rules::QUEEN : i % 2 ? rules::WHITE : rules::BLACK});
    return men;
}

bool sameShot(const AI_Shot& a, const AI_Shot& b) {
    return distance(a.strikerPos, b.strikerPos) < 1e-4f && distance(a.direction, b.direction) < 0.02f &&
           std::abs(a.distance - b.distance) < 1e-4f;
}

}  // namespace

TEST(BotSearch, ThePrunedFastCastsChooseAsBulletsGenericCastsOfEveryDirection) {
    struct Case {
        const char* name;
        std::vector<std::pair<Vec3, int>> men;
        bool freestyle;
    };
    const Case cases[] = {
        {"opening", opening(), true},
        {"opening, black and white", opening(), false},
        {"two men near the pockets", {{{1.2f, 0, 1.1f}, rules::BLACK}, {{-0.9f, 0, -1.2f}, rules::WHITE}}, true},
        {"a scatter", {{{0.4f, 0, 0.9f}, rules::BLACK}, {{-0.6f, 0, 0.2f}, rules::WHITE}, {{0.1f, 0, -0.8f}, rules::QUEEN},
                       {{1.3f, 0, -0.4f}, rules::BLACK}, {{-1.1f, 0, 1.0f}, rules::WHITE}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BotBoard board(c.men, c.freestyle, TURN::PLAYER_2);
        const ai::Candidates fast = board.run(false), slow = board.run(true);
        ASSERT_EQ(fast.pocketList.empty(), slow.pocketList.empty())
            << fast.pocketList.size() << " / " << slow.pocketList.size() << " pocket shots, " << fast.nonPocketList.size()
            << " / " << slow.nonPocketList.size() << " plain";
        if (!fast.pocketList.empty()) {
            const AI_Shot* a = ai::botChoice(fast);
            const AI_Shot* b = ai::botChoice(slow);
            ASSERT_TRUE(a && b);
            EXPECT_TRUE(sameShot(*a, *b));
        }
        // The plain shots the random draw picks among: the same, up to a few grazing directions
        // that Bullet's conservative sweep settles the other way.
        EXPECT_NEAR(double(fast.nonPocketList.size()), double(slow.nonPocketList.size()),
                    2.0 + 0.03 * double(slow.nonPocketList.size()));
    }
}

TEST(BotSearch, FreestyleTakesAnyManAndBlackAndWhiteOnlyItsOwnAndTheQueen) {
    // A white man and a black one, each straight ahead of a sample.
    // (A second black one: pocketing its last man before the queen would be a certain foul.)
    const std::vector<std::pair<Vec3, int>> men{{{-0.6f, 0, 0.8f}, rules::WHITE}, {{0.6f, 0, 0.8f}, rules::BLACK},
                                                {{0.0f, 0, -0.3f}, rules::QUEEN}, {{0.9f, 0, -1.0f}, rules::BLACK}};
    struct Case {
        bool freestyle;
        std::vector<int> aimed;  // the men some candidate was aimed at
    };
    for (const Case& c : {Case{true, {0, 1, 2, 3}}, Case{false, {1, 2, 3}}}) {  // player 2 owns black
        SCOPED_TRACE(c.freestyle ? "freestyle" : "black and white");
        BotBoard board(men, c.freestyle, TURN::PLAYER_2);
        const ai::Candidates found = board.run(false);
        std::vector<int> aimed;
        for (const auto* list : {&found.pocketList, &found.nonPocketList})
            for (const AI_Shot& s : *list) {
                // The man hit: the one whose surface holds the hit point.
                const Vec3 hit = s.strikerPos + s.direction;
                const ai::BoardMan* nearest = nullptr;
                for (const ai::BoardMan& m : board.search.men)
                    if (!nearest || distance(hit, m.pos) < distance(hit, nearest->pos)) nearest = &m;
                if (std::find(aimed.begin(), aimed.end(), nearest->index) == aimed.end()) aimed.push_back(nearest->index);
            }
        std::sort(aimed.begin(), aimed.end());
        EXPECT_EQ(aimed, c.aimed);
        for (const AI_Shot& s : found.nonPocketList) EXPECT_TRUE(s.isHardShot);
    }
}

TEST(BotSearch, ASampleWithAManOnItIsSkippedAndWithNothingToAimAtACushionShotIsTaken) {
    // A man lying on sample 10; in black and white it is not the bot's own, so nothing may be aimed at.
    const float x = -1.35f + 0.09f * 10.0f;
    BotBoard board({{{x, 0, board::kPlayer2BaselineZ}, rules::WHITE}}, false, TURN::PLAYER_2);
    const ai::Candidates found = board.run(false);
    EXPECT_TRUE(found.pocketList.empty());
    EXPECT_TRUE(found.nonPocketList.empty());
    ASSERT_FALSE(found.boundaryList.empty());
    for (const AI_Shot& s : found.boundaryList) {
        EXPECT_GT(distance(s.strikerPos, {x, board::kPieceY, board::kPlayer2BaselineZ}), 0.3f);  // samples under it skipped
        EXPECT_FALSE(s.isReboundShot);
    }
    const AI_Shot* chosen = ai::botChoice(found);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(board.b.world->tag(board.b.world->sphereCast(chosen->strikerPos, board::kStrikerRadius, chosen->direction)->body),
              std::string(board::kBoundaryTag));
}
