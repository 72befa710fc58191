/*
 * Copies the match as a turn begins and builds the match an undo goes back to. undoTarget picks an
 * index in the list of snapshots, and undoTo makes a new state from that snapshot without changing
 * either input. The men it lists to move are marked Returning, and stay so until manArrived is
 * told of each.
 */
#include "rules/Undo.h"

#include <cstddef>

namespace rules {

Snapshot takeSnapshot(const MatchState& s, int moveIndex, const std::array<Spot, kMen>& pos) {
    Snapshot snap;
    snap.moveIndex = moveIndex;
    snap.playerTurn = s.turn;
    snap.state = s;
    snap.state.shot = {};
    snap.pos = pos;
    return snap;
}

int undoTarget(const MatchState& now, const std::vector<Snapshot>& list, bool undoneThisTurn) {
    if (undoneThisTurn || list.size() < 2) return -1;
    if (now.phase != TurnPhase::HandedOut && now.phase != TurnPhase::Aiming) return -1;
    const std::size_t last = list.size() - 1;
    // The last snapshot is the present turn's own, so the one before it holds the board before the
    // previous shot. With 3 snapshots the answer is index 1.
    if (list[last].playerTurn != now.turn || list[last - 1].playerTurn != now.turn) return -1;
    return int(last - 1);
}

UndoOutcome undoTo(const MatchState& now, const Snapshot& snap) {
    UndoOutcome o;
    o.state = snap.state;
    MatchState& s = o.state;
    for (int i = 0; i < kMen; ++i) {
        Man& m = s.men[std::size_t(i)];
        if (inPlay(m.place)) {
            m.place = Place::Returning;
            o.glide.push_back(i);
            // Kept in step with `glide`: the same index in both lists gives a man and his spot.
            o.glideTo.push_back(snap.pos[std::size_t(i)]);
        } else if (m.place == Place::QueenWaiting) {
            o.wait.push_back(i);
        } else if (m.place == Place::Dropped) {
            // Never lost: back on the board at its own spot.
            m.place = Place::Returning;
            m.owner = TURN::NONE;
            o.sendHome.push_back(i);
        }
    }
    s.turn = snap.playerTurn;
    s.shot = {};
    s.sameTurn = false;
    // The figures of the match keep counting what really happened.
    s.shots = now.shots;
    s.fouls = now.fouls;
    s.shotsBy = now.shotsBy;
    s.foulsBy = now.foulsBy;
    s.strikerFoulsBy = now.strikerFoulsBy;
    s.cleanPotsBy = now.cleanPotsBy;
    // The phase comes from the present, so a striker that has already settled stays ready to
    // shoot.
    s.phase = now.phase;
    return o;
}

}  // namespace rules
