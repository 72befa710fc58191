/*
 * Builds the opening state of a level, scores a solo strike and settles a clear. setUpLevel deals
 * the scene's men to the layout's points and fixes the lives; processChallengeTurn scores on a
 * copy of the state, so the caller has to adopt the one returned; clearLevel turns the lives into
 * stars, progress and coins. The lives held before the strike's own loss travel along as
 * livesShown, because the stars go by them and not by what remains.
 */
#include "rules/Challenge.h"

#include <algorithm>
#include <cstddef>

#include "rules/LevelRules.h"

namespace rules {

int levelLives(LEVEL_FROM family, int number, int men) {
    return family == LEVEL_FROM::SKILL_SHOT ? LevelRules::skillShotLives(number, men) : LevelRules::challengeLives(number, men);
}

LevelStart setUpLevel(const std::array<int, kMen>& types, const LevelLayout& layout, int number, LEVEL_FROM family) {
    MatchSetup setup;
    setup.mode = GAME_MODE::CHALLENGE;
    setup.freestyle = true;  // whatever the variant last chosen: every man is a target
    setup.types = types;
    LevelStart start;
    start.state = newMatch(setup);
    std::array<bool, kMen> used{};
    for (int colour : {BLACK, WHITE})
        for (const LevelPoint& p : layout.points(colour)) {
            int man = -1;
            // Stops at the lowest free index of the colour. With types white, black, black, two
            // black points take men 1 and 2 and a white point takes man 0, so placed reads 1, 2,
            // 0.
            for (int i = 0; i < kMen && man < 0; ++i)
                if (types[std::size_t(i)] == colour && !used[std::size_t(i)]) man = i;
            if (man < 0) continue;
            used[std::size_t(man)] = true;
            start.state.men[std::size_t(man)].place = Place::OnBoard;
            start.placed.push_back(man);
            start.placedAt.push_back(p);
        }
    Level& level = start.state.level;
    level.number = number;
    level.family = family;
    // Counts the men placed, not the layout's points, so a skipped point enters neither the lives
    // formula nor the star bar's share.
    level.totalTargets = int(start.placed.size());
    level.lives = level.totalLives = levelLives(family, number, level.totalTargets);
    // -1 stands for "not cleared yet"; starBarGoal follows the men down only at this value.
    level.stars = -1;
    level.turnsAfter = 2;
    for (int type = LevelLayout::TYPE_OBSTACLE_SP1; type <= LevelLayout::TYPE_OBSTACLE_SQ3; ++type)
        for (const LevelPoint& p : layout.points(type)) start.obstacles.push_back({type, p.x, p.z});
    return start;
}

ChallengeTurn processChallengeTurn(const MatchState& before, const ShotEvents& shot) {
    ChallengeTurn o;
    o.state = before;
    MatchState& s = o.state;
    Level& level = s.level;
    o.livesShown = level.lives;
    o.strikerPocketed = shot.strikerPocketed;

    // A man counts once, and only if the state also has him as Dropped; repeated, out-of-range or
    // otherwise placed entries are ignored.
    std::vector<int> fell;
    for (int m : shot.dropped)
        if (m >= 0 && m < kMen && s.men[std::size_t(m)].place == Place::Dropped &&
            std::find(fell.begin(), fell.end(), m) == fell.end())
            fell.push_back(m);

    // Cleared when every man was down as the strike ended, whatever became of the striker. A
    // layout without men has nothing to clear: it can only run out of strikes.
    o.cleared = level.totalTargets > 0 && noMenLeft(s);

    if (shot.strikerPocketed) {
        for (int m : fell) {
            Man& man = s.men[std::size_t(m)];
            man.place = Place::Returning;
            man.owner = TURN::NONE;
            o.returned.push_back(m);
        }
        // Clamped at zero: with one life left a pocketed striker takes just that one, and
        // livesLost below comes out as 1, not 2.
        level.lives = std::max(o.livesShown - 2, 0);
        s.combo = 0;
        ++s.fouls;
    } else if (!fell.empty()) {
        for (int m : fell) {
            Man& man = s.men[std::size_t(m)];
            man.place = Place::Credited;
            man.owner = TURN::PLAYER_1;
            if (man.type == BLACK) ++s.p1.blacks;
            else if (man.type == WHITE) ++s.p1.whites;
            o.pocketed.push_back(m);
        }
    } else {
        level.lives = std::max(o.livesShown - 1, 0);
        s.combo = 0;
    }
    o.livesLost = o.livesShown - level.lives;
    s.lastShotFoul = shot.strikerPocketed;
    s.shot = {};
    s.sameTurn = true;
    s.turn = TURN::PLAYER_1;

    const Counts left = countInPlay(s);
    o.targetsLeft = left.blacks + left.whites;
    if (o.cleared) {
        // A clear outranks the lives: if the striker fell with the last men and took the last
        // life, the level still counts as won and failed stays false.
        level.stars = LevelRules::starsForClear(o.livesShown, level.totalLives);
        s.winner = TURN::PLAYER_1;
    } else {
        o.failed = level.lives <= 0;
    }
    return o;
}

// totalLives stays as it was, so lives may rise above it.
void extraStrike(MatchState& s) { s.level.lives += 1; }

LevelClear clearLevel(const Level& level, int livesShown, int storedStars, int levelOn, int levelCount) {
    LevelClear c;
    const int n = level.number;
    c.stars = LevelRules::starsForClear(livesShown, level.totalLives);
    c.storeStars = c.stars > storedStars;
    // Written so that no stored count, however large, overflows.
    c.firstClear = levelOn >= 0 && levelOn < n && levelOn == n - 1;
    // With 4 levels cleared, clearing level 5 moves the progress to 5 and pays; clearing level 3
    // again, or level 7 out of turn, leaves it at 4 and the coins at 0.
    c.levelOn = c.firstClear ? n : levelOn;
    if (c.firstClear)
        c.coins = level.family == LEVEL_FROM::SKILL_SHOT ? LevelRules::skillShotReward(n) : LevelRules::challengeWinnings(c.stars, n);
    // After the last level there is no next one: it is offered again.
    c.nextLevel = levelCount > 0 ? std::min(n + 1, levelCount) : n + 1;
    return c;
}

int skillShotRewardOnOffer(int number, int levelOn) { return number <= levelOn ? 0 : LevelRules::skillShotReward(number); }

float starBarGoal(int targetsLeft, int totalTargets, int starsEarned, float current) {
    // A clear shows its stars, even when the clearing strike's men went back with the striker.
    if (starsEarned == 1) return kStarFill[0];
    if (starsEarned == 2) return kStarFill[1];
    if (starsEarned == 3) return 1.0f;
    // With 3 of 9 men down the goal is 3/9 of 0.4, about 0.13; all men down would just reach the
    // first star's mark.
    const int down = totalTargets - targetsLeft;
    if (starsEarned != -1 || down <= 0 || totalTargets <= 0) return current;
    return float(down) / float(totalTargets) * kStarFill[0];
}

}  // namespace rules
