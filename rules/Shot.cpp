#include "rules/Shot.h"

#include "rules/International.h"

#include <algorithm>
#include <cstddef>

namespace rules {

namespace {

bool valid(int man) { return man >= 0 && man < kMen; }

void sendHome(ShotOutcome& o, int man) {
    Man& m = o.state.men[std::size_t(man)];
    m.place = Place::Returning;
    m.owner = TURN::NONE;
    if (std::find(o.sentHome.begin(), o.sentHome.end(), man) == o.sentHome.end()) o.sentHome.push_back(man);
}

// The queen adds to neither count; its ownership is kept in hasQueen. The two lists grow together,
// so the same index gives a man and the player it went to.
void credit(ShotOutcome& o, int man, TURN to) {
    Man& m = o.state.men[std::size_t(man)];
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

}  // namespace

ShotOutcome resolveShot(const MatchState& before, const ShotEvents& shot) {
    if (before.international) return resolveInternational(before, shot);
    ShotOutcome o;
    o.state = before;
    MatchState& s = o.state;
    const TURN shooter = s.turn;
    const int own = colourOf(s, shooter);

    std::vector<int> fell;
    for (int m : shot.dropped)
        if (valid(m) && std::find(fell.begin(), fell.end(), m) == fell.end()) fell.push_back(m);

    // The queen: pocketed now, it waits for its cover and keeps the turn.
    bool sameTurn = false;
    int men = int(fell.size());
    for (int m : fell)
        if (s.men[std::size_t(m)].type == QUEEN) {
            s.men[std::size_t(m)].place = Place::QueenWaiting;
            o.queenPocketed = true;
            sameTurn = true;
            --men;
            break;
        }
    // A second queen in the list cannot happen; anything but men of a colour is not counted.
    const bool holding = waitingQueen(s) >= 0;

    // The men: in play after this shot are those on the board and those on their way back.
    Foul foul = Foul::None;
    bool cover = false;
    if (men >= 1) {
        Counts left = countInPlay(s);
        bool queenAround = left.queens > 0;
        if (s.freestyle) {
            sameTurn = true;
            if (holding)
                cover = true;
            else if (left.blacks + left.whites == 0 && queenAround)
                foul = Foul::LastMan;
        } else if (own >= 0) {
            bool wrong = false;
            for (int m : fell) {
                int t = s.men[std::size_t(m)].type;
                if (t == QUEEN) continue;
                if (t == own)
                    sameTurn = true;
                else
                    wrong = true;
            }
            if (wrong) {
                foul = Foul::WrongColour;
            } else if (sameTurn) {
                if (holding)
                    cover = true;
                else if (left.of(own) == 0 && queenAround)
                    foul = Foul::LastMan;  // the own colour is gone while the queen is still to claim
            }
        }
    }

    if (shot.strikerPocketed) {
        foul = Foul::Striker;
        returnQueen(o);
        for (int m : fell)
            if (s.men[std::size_t(m)].type != QUEEN) sendHome(o, m);
        sameTurn = false;
    } else if (foul != Foul::None) {
        returnQueen(o);
        for (int m : fell) {
            int t = s.men[std::size_t(m)].type;
            if (t == QUEEN) continue;
            if (s.freestyle || t == own)
                sendHome(o, m);
            else
                credit(o, m, opponentOf(shooter));
        }
        sameTurn = false;
    } else if (sameTurn) {
        for (int m : fell)
            if (s.men[std::size_t(m)].type != QUEEN) credit(o, m, shooter);
        o.praise = fell.size() >= 2;
        if (holding && cover) {
            int q = waitingQueen(s);
            s.men[std::size_t(q)].place = Place::Credited;
            s.men[std::size_t(q)].owner = shooter;
            tallyOf(s, shooter).hasQueen = true;
            tallyOf(s, opponentOf(shooter)).hasQueen = false;
            o.queenCovered = true;
        }
    } else {
        // Men dropped by a player without an owner on turn: nothing to credit, back they go.
        for (int m : fell)
            if (s.men[std::size_t(m)].place == Place::Dropped) sendHome(o, m);
    }

    if (!sameTurn) {
        if (waitingQueen(s) >= 0) {
            o.failedToCover = true;
            returnQueen(o);
        }
        s.combo = 0;
    }
    if (foul != Foul::None) {
        ++s.fouls;
        if (int i = playerIndex(shooter); i >= 0) ++s.foulsBy[std::size_t(i)];
    }
    if (int i = playerIndex(shooter); i >= 0) {
        if (foul == Foul::Striker) ++s.strikerFoulsBy[std::size_t(i)];
        if (foul == Foul::None && std::find(o.creditedTo.begin(), o.creditedTo.end(), shooter) != o.creditedTo.end())
            ++s.cleanPotsBy[std::size_t(i)];
    }
    // Only a shot that was played, or a turn the clock skipped, counts towards the fruitless run.
    if (before.phase == TurnPhase::Passed || before.phase == TurnPhase::TimedOut)
        s.fruitless = o.credited.empty() ? s.fruitless + 1 : 0;
    s.lastShotFoul = foul != Foul::None;
    s.shot = {};
    o.sameTurn = sameTurn;
    s.sameTurn = sameTurn;
    o.foul = foul;
    o.matchOver = noMenLeft(s);
    if (o.matchOver) s.winner = winnerOf(s);
    return o;
}

}  // namespace rules
