// The rules of a challenge level on their own: the opening board, the end of each strike, the
// clear and its reward, the star bar. No scene.
#include <gtest/gtest.h>

#include <string>

#include "rules/Challenge.h"
#include "rules/Turn.h"

using namespace rules;

namespace {

// The scene's men: the queen first, then nine white and nine black, alternating as the rosette does.
std::array<int, kMen> sceneMen() {
    std::array<int, kMen> t{};
    t[0] = QUEEN;
    for (int i = 1; i < kMen; ++i) t[size_t(i)] = i % 2 ? WHITE : BLACK;
    return t;
}

LevelLayout layoutOf(int blacks, int whites, std::vector<LevelPiece> obstacles = {}) {
    LevelLayout l;
    // Interleaved in the file, as the tool writes them: the set-up still places black ones first.
    for (int i = 0; i < std::max(blacks, whites); ++i) {
        if (i < whites) l.pieces.push_back({WHITE, -1.0f + 0.3f * float(i), 1.0f});
        if (i < blacks) l.pieces.push_back({BLACK, -1.0f + 0.3f * float(i), 0.0f});
    }
    for (const LevelPiece& o : obstacles) l.pieces.push_back(o);
    return l;
}

// A level in play, its strike released.
MatchState level(int number, int blacks, int whites, LEVEL_FROM family = LEVEL_FROM::ORIGINAL) {
    MatchState s = setUpLevel(sceneMen(), layoutOf(blacks, whites), number, family).state;
    handOut(s, TURN::PLAYER_1);
    strikerReady(s);
    shotReleased(s);
    return s;
}

// The men on the board, by index, in board order.
std::vector<int> onBoard(const MatchState& s) {
    std::vector<int> out;
    for (int i = 0; i < kMen; ++i)
        if (inPlay(s.men[size_t(i)].place)) out.push_back(i);
    return out;
}

ChallengeTurn strike(const MatchState& start, std::vector<int> dropped, bool striker = false) {
    MatchState s = start;
    for (int m : dropped) manDropped(s, m);
    if (striker) strikerDropped(s);
    shotEnded(s);
    return processChallengeTurn(s);
}

}  // namespace

TEST(Challenge, TheSetUpPlacesTheLayoutsMenByColourAndLeavesTheQueenOff) {
    LevelLayout l = layoutOf(5, 4, {{LevelLayout::TYPE_OBSTACLE_SQ2, 0.5f, 0.5f},
                                    {LevelLayout::TYPE_OBSTACLE_SP1, -0.5f, 0.5f},
                                    {LevelLayout::TYPE_OBSTACLE_SQ2, 1.5f, 0.5f}});
    LevelStart st = setUpLevel(sceneMen(), l, 2, LEVEL_FROM::ORIGINAL);
    EXPECT_EQ(st.state.mode, GAME_MODE::CHALLENGE);
    EXPECT_EQ(st.state.level.totalTargets, 9);
    EXPECT_EQ(st.state.level.lives, 4 + 3);
    EXPECT_EQ(st.state.level.totalLives, 7);
    EXPECT_EQ(st.state.level.stars, -1);
    EXPECT_EQ(st.state.men[0].place, Place::Absent);  // the queen
    ASSERT_EQ(st.placed.size(), 9u);
    // Black points take the black men in board order, then the white points the white men.
    EXPECT_EQ(st.placed[0], 2);
    EXPECT_EQ(st.placed[4], 10);
    EXPECT_EQ(st.placed[5], 1);
    EXPECT_FLOAT_EQ(st.placedAt[0].z, 0.0f);
    EXPECT_FLOAT_EQ(st.placedAt[5].z, 1.0f);
    EXPECT_EQ(onBoard(st.state).size(), 9u);
    // Obstacles kind by kind, each kind's points in their order: two copies of the same block.
    ASSERT_EQ(st.obstacles.size(), 3u);
    EXPECT_EQ(st.obstacles[0].type, LevelLayout::TYPE_OBSTACLE_SP1);
    EXPECT_EQ(st.obstacles[1].type, LevelLayout::TYPE_OBSTACLE_SQ2);
    EXPECT_FLOAT_EQ(st.obstacles[1].x, 0.5f);
    EXPECT_EQ(st.obstacles[2].type, LevelLayout::TYPE_OBSTACLE_SQ2);
    EXPECT_FLOAT_EQ(st.obstacles[2].x, 1.5f);

    // More men of a colour than the board has: the points beyond them are skipped.
    LevelStart many = setUpLevel(sceneMen(), layoutOf(11, 0), 20, LEVEL_FROM::ORIGINAL);
    EXPECT_EQ(many.state.level.totalTargets, 9);
    EXPECT_EQ(many.state.level.lives, 4);
}

TEST(Challenge, LivesOfALevelByFamily) {
    struct Case {
        LEVEL_FROM family;
        int number, men, lives;
    };
    for (const Case& c : {Case{LEVEL_FROM::ORIGINAL, 2, 9, 7}, Case{LEVEL_FROM::ORIGINAL, 10, 9, 5},
                          Case{LEVEL_FROM::ORIGINAL, 20, 9, 4}, Case{LEVEL_FROM::SKILL_SHOT, 1, 4, 6},
                          Case{LEVEL_FROM::SKILL_SHOT, 10, 6, 6}, Case{LEVEL_FROM::SKILL_SHOT, 14, 6, 3}}) {
        SCOPED_TRACE("level " + std::to_string(c.number));
        EXPECT_EQ(levelLives(c.family, c.number, c.men), c.lives);
        MatchState s = setUpLevel(sceneMen(), layoutOf(c.men - c.men / 2, c.men / 2), c.number, c.family).state;
        EXPECT_EQ(s.level.lives, c.lives);
    }
}

TEST(Challenge, TheEndOfEachStrike) {
    MatchState s = level(2, 5, 4);
    const std::vector<int> men = onBoard(s);

    // Two men: they stay down, the lives stay, seven to go.
    ChallengeTurn two = strike(s, {men[0], men[5]});
    EXPECT_EQ(two.state.level.lives, 7);
    EXPECT_EQ(two.livesLost, 0);
    EXPECT_EQ(two.targetsLeft, 7);
    EXPECT_EQ(two.pocketed, (std::vector<int>{men[0], men[5]}));
    EXPECT_TRUE(two.returned.empty());
    EXPECT_EQ(two.state.men[size_t(men[0])].place, Place::Credited);
    EXPECT_FALSE(two.cleared || two.failed);
    EXPECT_EQ(two.state.turn, TURN::PLAYER_1);

    // Nothing: one life.
    ChallengeTurn none = strike(s, {});
    EXPECT_EQ(none.state.level.lives, 6);
    EXPECT_EQ(none.livesLost, 1);
    EXPECT_EQ(none.targetsLeft, 9);

    // The striker with one man: the man goes back, two lives.
    ChallengeTurn foul = strike(s, {men[3]}, true);
    EXPECT_TRUE(foul.strikerPocketed);
    EXPECT_EQ(foul.state.level.lives, 5);
    EXPECT_EQ(foul.livesLost, 2);
    EXPECT_EQ(foul.returned, (std::vector<int>{men[3]}));
    EXPECT_TRUE(foul.pocketed.empty());
    EXPECT_EQ(foul.state.men[size_t(men[3])].place, Place::Returning);
    EXPECT_EQ(foul.targetsLeft, 9);
    EXPECT_EQ(foul.state.p1.blacks + foul.state.p1.whites, 0);
}

TEST(Challenge, LivesRunOutButNeverBelowNone) {
    MatchState s = level(20, 1, 1);  // one life
    ASSERT_EQ(s.level.lives, 1);
    ChallengeTurn foul = strike(s, {}, true);
    EXPECT_EQ(foul.state.level.lives, 0);
    EXPECT_EQ(foul.livesLost, 1);
    EXPECT_TRUE(foul.failed);
    EXPECT_FALSE(foul.cleared);
    // The last strike that clears the board wins even with the last life.
    ChallengeTurn both = strike(s, onBoard(s));
    EXPECT_TRUE(both.cleared);
    EXPECT_FALSE(both.failed);
    EXPECT_EQ(both.state.level.stars, 3);  // 1 > (int)(1 * 0.5)
}

TEST(Challenge, AClearingStrikeInWhichTheStrikerFallsStillClears) {
    MatchState s = level(5, 2, 2);  // 2 + 2 lives
    s.level.lives = 3;
    ChallengeTurn t = strike(s, onBoard(s), true);
    EXPECT_TRUE(t.cleared);
    EXPECT_FALSE(t.failed);
    EXPECT_EQ(t.livesShown, 3);
    EXPECT_EQ(t.state.level.stars, 3);  // by the lives shown before the strike: 3 > (int)(4 * 0.5)
    EXPECT_EQ(t.state.winner, TURN::PLAYER_1);
    // ... and the strike is still scored: its men go back and it costs two lives.
    EXPECT_EQ(t.returned.size(), 4u);
    EXPECT_EQ(t.state.level.lives, 1);
    LevelClear c = clearLevel(t.state.level, t.livesShown, 0, 4, 100);
    EXPECT_TRUE(c.firstClear);
    EXPECT_EQ(c.stars, 3);
    EXPECT_EQ(c.coins, 150);
}

TEST(Challenge, FirstClearOfLevelFive) {
    Level five;
    five.number = 5;
    five.totalLives = 7;
    struct Case {
        int lives, stars, coins;
    };
    for (const Case& k : {Case{5, 3, 150}, Case{3, 2, 100}, Case{0, 1, 50}}) {
        SCOPED_TRACE("lives " + std::to_string(k.lives));
        LevelClear c = clearLevel(five, k.lives, 0, 4, 300);
        EXPECT_TRUE(c.firstClear);
        EXPECT_EQ(c.stars, k.stars);
        EXPECT_EQ(c.coins, k.coins);
        EXPECT_EQ(c.levelOn, 5);
        EXPECT_EQ(c.nextLevel, 6);
        EXPECT_TRUE(c.storeStars);
    }
}

TEST(Challenge, AReplayPaysNothingAndStoresOnlyHigherStars) {
    Level two;
    two.number = 2;
    two.totalLives = 6;
    LevelClear better = clearLevel(two, 5, 2, 7, 300);  // 3 stars over a stored 2
    EXPECT_FALSE(better.firstClear);
    EXPECT_EQ(better.stars, 3);
    EXPECT_TRUE(better.storeStars);
    EXPECT_EQ(better.coins, 0);
    EXPECT_EQ(better.levelOn, 7);
    EXPECT_EQ(better.nextLevel, 3);
    LevelClear worse = clearLevel(two, 1, 3, 7, 300);  // 2 stars under a stored 3
    EXPECT_EQ(worse.stars, 2);
    EXPECT_FALSE(worse.storeStars);
    EXPECT_EQ(worse.coins, 0);
    // A level beyond the progress is no first clear either: no skipping ahead.
    EXPECT_FALSE(clearLevel(Level{9, LEVEL_FROM::ORIGINAL, 3, 6, 6, -1, 2}, 3, 0, 2, 300).firstClear);
    // After the last level, the last level is offered again.
    Level last{300, LEVEL_FROM::ORIGINAL, 3, 6, 6, -1, 2};
    EXPECT_EQ(clearLevel(last, 3, 0, 299, 300).nextLevel, 300);
}

TEST(Challenge, ASkillShotPaysItsRewardOnItsFirstClearOnly) {
    Level one{1, LEVEL_FROM::SKILL_SHOT, 6, 6, 4, -1, 2};
    EXPECT_EQ(skillShotRewardOnOffer(1, 0), 1000);
    EXPECT_EQ(clearLevel(one, 2, 0, 0, 100).coins, 1000);
    EXPECT_EQ(skillShotRewardOnOffer(1, 1), 0);  // "CLAIMED!"
    EXPECT_EQ(clearLevel(one, 6, 1, 1, 100).coins, 0);
    EXPECT_EQ(skillShotRewardOnOffer(7, 6), 7000);
}

TEST(Challenge, TheStarBarsGoals) {
    EXPECT_FLOAT_EQ(starBarGoal(9, 9, -1, 0.0f), 0.0f);  // nothing down: keeps what it had
    EXPECT_FLOAT_EQ(starBarGoal(7, 9, -1, 0.0f), 2.0f / 9.0f * 0.4f);
    EXPECT_FLOAT_EQ(starBarGoal(0, 9, -1, 0.1f), 0.4f);
    EXPECT_FLOAT_EQ(starBarGoal(0, 9, 1, 0.3f), 0.4f);
    EXPECT_FLOAT_EQ(starBarGoal(0, 9, 2, 0.3f), 0.66f);
    EXPECT_FLOAT_EQ(starBarGoal(0, 9, 3, 0.3f), 1.0f);
    // A clear whose men went back with the striker still shows its stars.
    EXPECT_FLOAT_EQ(starBarGoal(9, 9, 3, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(starBarGoal(3, 9, 7, 0.2f), 0.2f);
    // Each star pops in below the fill its count reaches.
    EXPECT_LE(kStarFill[0], starBarGoal(0, 9, 1, 0));
    EXPECT_LE(kStarFill[1], starBarGoal(0, 9, 2, 0));
    EXPECT_GT(kStarFill[2], starBarGoal(0, 9, 2, 0));
    EXPECT_LE(kStarFill[2], starBarGoal(0, 9, 3, 0));
}

TEST(Challenge, AnExtraStrikeAddsALife) {
    MatchState s = level(3, 2, 2);
    const int before = s.level.lives;
    extraStrike(s);
    EXPECT_EQ(s.level.lives, before + 1);
}

// A layout line with obstacles only used to count as cleared at its first strike, and paid.
TEST(Challenge, ALayoutWithoutMenIsNeverClearedAndRunsOutOfStrikes) {
    MatchState s = setUpLevel(sceneMen(), layoutOf(0, 0, {{LevelLayout::TYPE_OBSTACLE_SQ1, 0.5f, 0.5f}}), 1,
                              LEVEL_FROM::SKILL_SHOT)
                       .state;
    ASSERT_EQ(s.level.totalTargets, 0);
    handOut(s, TURN::PLAYER_1);
    strikerReady(s);
    shotReleased(s);
    ChallengeTurn t = strike(s, {});
    EXPECT_FALSE(t.cleared);
    EXPECT_EQ(t.state.winner, TURN::NONE);
    for (int i = 0; i < 100 && !t.failed; ++i) {
        MatchState next = t.state;
        handOut(next, TURN::PLAYER_1);
        strikerReady(next);
        shotReleased(next);
        t = strike(next, {});
        EXPECT_FALSE(t.cleared);
    }
    EXPECT_TRUE(t.failed);
}
