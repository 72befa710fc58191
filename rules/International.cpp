/*
 * Scores a shot under the two-colour rules with a queen, prepares the following board and finds
 * free spots for men coming back. resolveInternational copies the state, sorts the fallen men by
 * colour, then credits them or sends them home, settles the queen and the dues, and only then
 * counts what is left to see whether the board is over. That order matters, since men sent back or
 * paid as dues change the count. The helpers edit the outcome's state and its lists together, so a
 * caller can replay the moves from the lists.
 */
#include "rules/International.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "rules/BoardDimensions.h"

namespace rules {

namespace {

bool valid(int man) { return man >= 0 && man < kMen; }
Man& at(MatchState& s, int man) { return s.men[std::size_t(man)]; }

// Leaves the tallies alone, so it suits men not yet credited; a credited man has to go back
// through payDue, which takes him off the tally too.
void sendHome(ShotOutcome& o, int man) {
    Man& m = at(o.state, man);
    m.place = Place::Returning;
    m.owner = TURN::NONE;
    if (std::find(o.sentHome.begin(), o.sentHome.end(), man) == o.sentHome.end()) o.sentHome.push_back(man);
}

// The queen gets a place and an owner here but no tally; resolveInternational covers her itself by
// setting hasQueen.
void credit(ShotOutcome& o, int man, TURN to) {
    Man& m = at(o.state, man);
    Tally& t = tallyOf(o.state, to);
    if (m.type == BLACK) ++t.blacks;
    else if (m.type == WHITE) ++t.whites;
    m.place = Place::Credited;
    m.owner = to;
    o.credited.push_back(man);
    o.creditedTo.push_back(to);
}

void returnQueen(ShotOutcome& o) {
    int q = waitingQueen(o.state);
    if (q >= 0) sendHome(o, q);
}

// One of the player's pocketed men of their colour comes back: the last one credited.
bool payDue(ShotOutcome& o, TURN player) {
    MatchState& s = o.state;
    const int colour = colourOf(s, player);
    int man = -1;
    // Without a man from this shot, the highest index among the player's credited men is taken.
    for (int i = 0; i < kMen; ++i) {
        const Man& m = s.men[std::size_t(i)];
        if (m.place == Place::Credited && m.owner == player && m.type == colour) man = i;
    }
    // Walks backwards, so the latest credit wins. A man already paid is Returning and is passed
    // over, which lets repeated calls pay several dues.
    for (std::size_t k = o.credited.size(); k-- > 0;)  // a man credited by this very shot first
        if (o.creditedTo[k] == player && at(s, o.credited[k]).type == colour && at(s, o.credited[k]).place == Place::Credited) {
            man = o.credited[k];
            break;
        }
    if (man < 0) return false;
    Tally& t = tallyOf(s, player);
    if (colour == BLACK) --t.blacks;
    else --t.whites;
    Man& m = at(s, man);
    m.place = Place::Returning;
    m.owner = TURN::NONE;
    o.dues.push_back(man);
    return true;
}

// Finds the queen wherever she is, even credited; -1 means the board is played without one.
int queenIndex(const MatchState& s) {
    for (int i = 0; i < kMen; ++i)
        if (s.men[std::size_t(i)].type == QUEEN && s.men[std::size_t(i)].place != Place::Absent) return i;
    return -1;
}

}  // namespace

// Has to run before the board's points are added to the game score, because the queen's bonus
// depends on the winner's score so far. Four of the loser's men left give 4 points, plus
// kQueenPoints if the queen goes to a winner still below the limit.
int boardPoints(const MatchState& s, TURN winner, bool queenToWinner) {
    const TURN loser = opponentOf(winner);
    int points = countInPlay(s).of(colourOf(s, loser));
    const int i = playerIndex(winner);
    if (queenToWinner && i >= 0 && s.game.points[std::size_t(i)] < kQueenCountsBelow) points += kQueenPoints;
    return points;
}

ShotOutcome resolveInternational(const MatchState& before, const ShotEvents& shot) {
    ShotOutcome o;
    o.state = before;
    MatchState& s = o.state;
    const TURN shooter = s.turn;
    const TURN other = opponentOf(shooter);
    const int own = colourOf(s, shooter);
    const int theirs = colourOf(s, other);
    const int me = playerIndex(shooter);

    std::vector<int> fell;
    for (int m : shot.dropped)
        if (valid(m) && std::find(fell.begin(), fell.end(), m) == fell.end()) fell.push_back(m);
    std::vector<int> mine, yours;
    int queen = -1;
    // The queen may be kept if the shooter already has an own man pocketed or one fell earlier in
    // this shot, so the order of shot.dropped matters. With an empty tally, "own, queen" keeps her
    // and "queen, own" sends her back.
    bool ownBeforeQueen = me >= 0 && tallyOf(s, shooter).of(own) > 0;
    for (int m : fell) {
        int t = at(s, m).type;
        if (t == QUEEN) {
            queen = m;
        } else if (t == own) {
            mine.push_back(m);
            if (queen < 0) ownBeforeQueen = true;
        } else if (t == theirs) {
            yours.push_back(m);
        }
    }
    // Read before anything moves, to tell a queen waiting from an earlier shot from one pocketed
    // just now.
    const bool holding = waitingQueen(s) >= 0;

    Foul foul = Foul::None;
    bool sameTurn = false;
    if (me < 0) {
        // Nobody on turn: whatever fell goes back.
        for (int m : fell) sendHome(o, m);
    } else if (shot.strikerPocketed) {
        // The shooter's own men and the queen go back, but the opponent's men stay pocketed for
        // the opponent. The due comes from men credited earlier; with none to give, it is noted as
        // owed.
        foul = Foul::Striker;
        returnQueen(o);
        if (queen >= 0 && at(s, queen).place == Place::Dropped) sendHome(o, queen);
        for (int m : mine) sendHome(o, m);
        for (int m : yours) credit(o, m, other);
        if (!payDue(o, shooter)) ++s.game.duesOwed[std::size_t(me)];
    } else {
        for (int m : mine) credit(o, m, shooter);
        for (int m : yours) credit(o, m, other);
        if (queen >= 0) {
            if (ownBeforeQueen) {
                at(s, queen).place = Place::QueenWaiting;
                o.queenPocketed = true;
            } else {
                sendHome(o, queen);
                o.queenTooSoon = true;
            }
        }
        const bool waiting = waitingQueen(s) >= 0;
        // Any own man in this shot covers the queen, whether she was waiting already or fell in
        // the same shot.
        if (waiting && !mine.empty()) {
            int q = waitingQueen(s);
            at(s, q).place = Place::Credited;
            at(s, q).owner = shooter;
            tallyOf(s, shooter).hasQueen = true;
            tallyOf(s, other).hasQueen = false;
            o.queenCovered = true;
        }
        // A queen just pocketed keeps the turn without an own man, giving the shooter one more
        // shot to cover her.
        sameTurn = !mine.empty() || (o.queenPocketed && !o.queenCovered);
        o.praise = sameTurn && fell.size() >= 2;
        // A due owed is paid from the man just pocketed.
        for (int n = s.game.duesOwed[std::size_t(me)]; n > 0 && !mine.empty() && payDue(o, shooter); --n)
            --s.game.duesOwed[std::size_t(me)];
    }
    if (!sameTurn) {
        // After a striker foul the queen has already been returned above, so failedToCover is not
        // set for it.
        if (waitingQueen(s) >= 0) {
            if (holding) o.failedToCover = true;
            returnQueen(o);
        }
        s.combo = 0;
    }

    // The board ends when a colour is all down.
    const Counts left = countInPlay(s);
    const int q = queenIndex(s);
    // A board without a queen counts as covered, otherwise it could not be won.
    const bool queenCovered = q < 0 || at(s, q).place == Place::Credited;
    TURN winner = TURN::NONE;
    bool queenToWinner = false;
    if (me >= 0 && (left.of(own) == 0 || left.of(theirs) == 0)) {
        if (!queenCovered) {
            // The last man of a colour before the queen: the shooter loses the board.
            if (foul == Foul::None) foul = Foul::LastMan;
            // Whichever colour ran out, the opponent wins and is given the queen for the points. A
            // striker foul in the same shot keeps its own name.
            winner = other;
            queenToWinner = true;
            if (waitingQueen(s) >= 0) returnQueen(o);
        } else {
            // If both colours run out in one shot, the shooter wins.
            winner = left.of(own) == 0 ? shooter : other;
            queenToWinner = q >= 0 && at(s, q).owner == winner;
        }
    }
    if (winner != TURN::NONE) {
        o.boardOver = true;
        o.boardWinner = winner;
        o.boardPoints = boardPoints(s, winner, queenToWinner);
        std::size_t w = std::size_t(playerIndex(winner));
        s.game.points[w] += o.boardPoints;
        s.game.lastBoardWinner = winner;
        s.game.lastBoardPoints = o.boardPoints;
        sameTurn = false;
        if (s.game.points[w] >= kGamePoints) s.winner = winner;
    }

    if (foul != Foul::None && me >= 0) {
        ++s.fouls;
        ++s.foulsBy[std::size_t(me)];
    }
    if (me >= 0) {
        // Striker fouls are a subset of foulsBy, which also counts a last man pocketed too early.
        if (foul == Foul::Striker) ++s.strikerFoulsBy[std::size_t(me)];
        if (foul == Foul::None && !mine.empty()) ++s.cleanPotsBy[std::size_t(me)];
    }
    // A man credited and given back as a due is no progress: fewer men on the board is.
    if (before.phase == TurnPhase::Passed || before.phase == TurnPhase::TimedOut) {
        const int now = countInPlay(s).total();
        // Compared before fewestLeft is lowered: with a fewest of 12, a count of 12 adds one to
        // fruitless, while 11 resets it to 0 and becomes the new fewest.
        s.fruitless = now < s.game.fewestLeft ? 0 : s.fruitless + 1;
        s.game.fewestLeft = std::min(s.game.fewestLeft, now);
    }
    s.lastShotFoul = foul != Foul::None;
    s.shot = {};
    o.sameTurn = sameTurn;
    s.sameTurn = sameTurn;
    o.foul = foul;
    o.matchOver = s.winner != TURN::NONE;
    return o;
}

// Game points and foul counts carry over, while tallies and owed dues do not. Absent men stay out.
void nextBoard(MatchState& s) {
    for (Man& m : s.men) {
        if (m.place == Place::Absent) continue;
        m.place = Place::Returning;
        m.owner = TURN::NONE;
    }
    s.p1 = {};
    s.p2 = {};
    s.game.board += 1;
    s.game.breaker = opponentOf(s.game.breaker);
    s.game.duesOwed = {};
    // One more than there are men, so the first count of the new board is sure to be below it and
    // starts fruitless at 0.
    s.game.fewestLeft = kMen + 1;
    s.turn = s.game.breaker;
    s.sameTurn = true;  // the next turn handed out is the breaker's
    s.combo = 0;
    s.fruitless = 0;
    s.shot = {};
}

// The caller must add each result to `taken` before asking for the next spot, or two men may get
// the same one.
std::pair<float, float> placeOnBoard(const std::vector<std::pair<float, float>>& taken, float x, float z) {
    const float clear = 2.0f * board::kManRadius + 0.01f;
    auto free = [&](float px, float pz) {
        const float edge = board::kHalfSize - board::kManRadius;
        if (std::abs(px) > edge || std::abs(pz) > edge) return false;
        for (const board::PocketXZ& h : board::kPocketCentres)
            if (std::hypot(px - h.x, pz - h.z) < board::kPocketRadius + board::kManRadius) return false;
        for (const auto& [tx, tz] : taken)
            if (std::hypot(px - tx, pz - tz) < clear) return false;
        return true;
    };
    if (free(x, z)) return {x, z};
    // Rings around the spot asked for, nearest first.
    constexpr float kPi = 3.14159265f;
    for (int ring = 1; ring <= 60; ++ring) {
        // Rings grow by 0.05 up to a radius of 3, with more steps on wider ones so the spacing
        // stays about 0.04. If a man stands on the spot asked for, the gap of 0.27 rules out ring
        // 5 (0.25), and ring 6 (0.30) is the first that can fit.
        const float r = 0.05f * float(ring);
        const int steps = 8 * ring;
        for (int k = 0; k < steps; ++k) {
            const float a = 2.0f * kPi * float(k) / float(steps);
            const float px = x + r * std::cos(a), pz = z + r * std::sin(a);
            if (free(px, pz)) return {px, pz};
        }
    }
    // With no room found, the spot asked for comes back unchanged, even though it is not free.
    return {x, z};
}

}  // namespace rules
