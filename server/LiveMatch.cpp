/*
 * Judges live matches as plain data: opens them, checks and plays shots, lets the clock decide,
 * and turns a whole match into JSON and back. A shot passes check, then play runs it in the
 * physics world, feeds the drops to the rules and either opens the next turn or ends the match;
 * decideTime does the like for a turn or a player out of time. The referee keeps no match of its
 * own, so what changes lies in the LiveMatch passed in. Events are numbered through the match's
 * seq, and their men, tallies and turn are taken after the change they tell of.
 */
#include "server/LiveMatch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/BoardGeometry.h"
#include "rules/Shot.h"
#include "rules/Turn.h"

namespace live_server {

using nlohmann::json;

namespace {

// Any other value gives 0, which the players' views use for nobody: no one on turn, no owner, no
// winner.
int playerNumber(TURN t) { return t == TURN::PLAYER_1 ? 1 : t == TURN::PLAYER_2 ? 2 : 0; }
TURN turnOfNumber(int p) { return p == 1 ? TURN::PLAYER_1 : p == 2 ? TURN::PLAYER_2 : TURN::NONE; }

json tallyJson(const rules::Tally& t) { return json::array({t.blacks, t.whites, t.hasQueen}); }

// All three items are tested before the first write, so a refused tally leaves t as it was. The
// order is that of tallyJson.
bool readTally(const json& j, rules::Tally& t) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number_integer() || !j[1].is_number_integer() || !j[2].is_boolean())
        return false;
    t.blacks = j[0].get<int>();
    t.whites = j[1].get<int>();
    t.hasQueen = j[2].get<bool>();
    return true;
}

template <std::size_t N>
json intArray(const std::array<int, N>& a) {
    return json(std::vector<int>(a.begin(), a.end()));
}

// Refuses any length but N. Items before a bad one are already written when it returns false, so
// the caller must drop the target.
template <std::size_t N>
bool readIntArray(const json& j, std::array<int, N>& out) {
    if (!j.is_array() || j.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (!j[i].is_number_integer()) return false;
        out[i] = j[i].get<int>();
    }
    return true;
}

// Enums are saved as their numbers and several groups as arrays without names. Reordering an enum
// or an array changes what saved matches mean, so readState has to change in step.
json stateJson(const rules::MatchState& s) {
    json men = json::array();
    for (const rules::Man& m : s.men) men.push_back(json::array({m.type, int(m.place), int(m.owner)}));
    const rules::Game& g = s.game;
    return {{"mode", int(s.mode)},
            {"freestyle", s.freestyle},
            {"international", s.international},
            {"game", json::array({intArray(g.points), g.board, int(g.breaker), intArray(g.duesOwed), g.fewestLeft,
                                  int(g.lastBoardWinner), g.lastBoardPoints})},
            {"colours", json::array({s.p1Colour, s.p2Colour})},
            {"men", men},
            {"tallies", json::array({tallyJson(s.p1), tallyJson(s.p2)})},
            {"turn", int(s.turn)},
            {"phase", int(s.phase)},
            {"dropped", s.shot.dropped},
            {"strikerPocketed", s.shot.strikerPocketed},
            {"sameTurn", s.sameTurn},
            {"combo", s.combo},
            {"winner", int(s.winner)},
            {"lastShotFoul", s.lastShotFoul},
            {"fruitless", s.fruitless},
            {"figures", json::array({s.shots, s.fouls, intArray(s.shotsBy), intArray(s.foulsBy), intArray(s.strikerFoulsBy),
                                     intArray(s.cleanPotsBy)})}};
}

// A missing key or a wrong type makes at() or get() throw, and the catch turns that into false. On
// false s may be half filled; fromSnapshot reads into a match of its own for that reason.
bool readState(const json& j, rules::MatchState& s) {
    try {
        s.mode = GAME_MODE(j.at("mode").get<int>());
        s.freestyle = j.at("freestyle").get<bool>();
        s.international = j.at("international").get<bool>();
        const json& g = j.at("game");
        // Item 0 is the points and item 3 the dues, both arrays; the other five are plain numbers,
        // in the order stateJson wrote them.
        if (!g.is_array() || g.size() != 7 || !readIntArray(g[0], s.game.points) || !readIntArray(g[3], s.game.duesOwed))
            return false;
        s.game.board = g[1].get<int>();
        s.game.breaker = TURN(g[2].get<int>());
        s.game.fewestLeft = g[4].get<int>();
        s.game.lastBoardWinner = TURN(g[5].get<int>());
        s.game.lastBoardPoints = g[6].get<int>();
        s.p1Colour = j.at("colours").at(0).get<int>();
        s.p2Colour = j.at("colours").at(1).get<int>();
        const json& men = j.at("men");
        // A man is known by his index alone, shared with x, z and the opening layout, so a list of
        // another length cannot be matched up.
        if (!men.is_array() || men.size() != s.men.size()) return false;
        for (std::size_t i = 0; i < s.men.size(); ++i) {
            s.men[i].type = men[i].at(0).get<int>();
            int place = men[i].at(1).get<int>();
            // Tested before the cast, as menOf switches on the place and has no default branch.
            // Credited is taken as the highest value, so a place added after it would be refused
            // here.
            if (place < 0 || place > int(rules::Place::Credited)) return false;
            s.men[i].place = rules::Place(place);
            s.men[i].owner = TURN(men[i].at(2).get<int>());
        }
        if (!readTally(j.at("tallies").at(0), s.p1) || !readTally(j.at("tallies").at(1), s.p2)) return false;
        s.turn = TURN(j.at("turn").get<int>());
        int phase = j.at("phase").get<int>();
        if (phase < 0 || phase > int(rules::TurnPhase::Over)) return false;
        s.phase = rules::TurnPhase(phase);
        s.shot.dropped = j.at("dropped").get<std::vector<int>>();
        s.shot.strikerPocketed = j.at("strikerPocketed").get<bool>();
        s.sameTurn = j.at("sameTurn").get<bool>();
        s.combo = j.at("combo").get<int>();
        s.winner = TURN(j.at("winner").get<int>());
        s.lastShotFoul = j.at("lastShotFoul").get<bool>();
        s.fruitless = j.at("fruitless").get<int>();
        const json& f = j.at("figures");
        if (!f.is_array() || f.size() != 6) return false;
        s.shots = f[0].get<int>();
        s.fouls = f[1].get<int>();
        return readIntArray(f[2], s.shotsBy) && readIntArray(f[3], s.foulsBy) && readIntArray(f[4], s.strikerFoulsBy) &&
               readIntArray(f[5], s.cleanPotsBy);
    } catch (const json::exception&) {
        return false;
    }
}

live::Tally tallyOf(const rules::Tally& t) { return {t.blacks, t.whites, t.hasQueen}; }

// Spots the men start on and go back to.
engine::Vec3 homeOf(int man) { return board::kOpeningLayout[std::size_t(man)]; }

}  // namespace

int LiveMatch::playerOf(const std::string& uid) const {
    if (uid == players[0].uid) return 1;
    if (uid == players[1].uid) return 2;
    return 0;
}

// The sums are those decideTime compares with >=, so a call at this very moment finds something
// due. With turnEndsAt 40000 and seen 10000 and 12000, the candidates are 41500, 70000 and 72000,
// and the answer is 41500.
std::int64_t LiveMatch::dueAt() const {
    // A finished match is never due: the largest value sorts behind every real moment.
    if (over) return std::numeric_limits<std::int64_t>::max();
    return std::min({turnEndsAt + kLatencyMs, seen[0] + kAwayMs, seen[1] + kAwayMs});
}

json toSnapshot(const LiveMatch& m) {
    json players = json::array();
    for (const live::PlayerInfo& p : m.players) players.push_back(json::array({p.uid, p.name, p.photo}));
    return {{"id", m.id},
            {"room", m.room},
            {"variant", int(m.variant)},
            {"fee", m.fee},
            {"prize", m.prize},
            {"players", players},
            {"state", stateJson(m.state)},
            {"x", std::vector<float>(m.x.begin(), m.x.end())},
            {"z", std::vector<float>(m.z.begin(), m.z.end())},
            {"turnNumber", m.turnNumber},
            {"turnEndsAt", m.turnEndsAt},
            {"seen", json::array({m.seen[0], m.seen[1]})},
            {"over", m.over},
            {"winner", m.winner},
            {"reason", m.reason},
            {"seq", m.seq},
            {"chats", json::array({m.chats[0], m.chats[1]})},
            {"skippedTurn", m.skippedTurn},
            {"startedAt", m.startedAt},
            {"endedAt", m.endedAt}};
}

// Builds a match aside and moves it into out as the last step, so a bad snapshot leaves out
// untouched.
bool fromSnapshot(const json& j, LiveMatch& out) {
    try {
        LiveMatch m;
        m.id = j.at("id").get<std::string>();
        m.room = j.at("room").get<int>();
        // Only 1 reads as BlackWhite; every other number becomes Freestyle instead of being
        // refused.
        m.variant = j.at("variant").get<int>() == 1 ? live::Variant::BlackWhite : live::Variant::Freestyle;
        m.fee = j.at("fee").get<int>();
        m.prize = j.at("prize").get<int>();
        const json& players = j.at("players");
        for (std::size_t i = 0; i < 2; ++i) {
            m.players[i].uid = players.at(i).at(0).get<std::string>();
            m.players[i].name = players.at(i).at(1).get<std::string>();
            m.players[i].photo = players.at(i).at(2).get<std::string>();
        }
        if (!readState(j.at("state"), m.state)) return false;
        // JSON numbers are kept as doubles, and a float widens to a double and narrows back
        // without loss, so men lie exactly where they did.
        auto xs = j.at("x").get<std::vector<float>>();
        auto zs = j.at("z").get<std::vector<float>>();
        // The copies below write as many floats as were read; without this test a longer list
        // would run past the fixed arrays.
        if (xs.size() != m.x.size() || zs.size() != m.z.size()) return false;
        std::copy(xs.begin(), xs.end(), m.x.begin());
        std::copy(zs.begin(), zs.end(), m.z.begin());
        m.turnNumber = j.at("turnNumber").get<int>();
        m.turnEndsAt = j.at("turnEndsAt").get<std::int64_t>();
        m.seen[0] = j.at("seen").at(0).get<std::int64_t>();
        m.seen[1] = j.at("seen").at(1).get<std::int64_t>();
        m.over = j.at("over").get<bool>();
        m.winner = j.at("winner").get<int>();
        m.reason = j.at("reason").get<std::string>();
        m.seq = j.at("seq").get<int>();
        m.chats[0] = j.at("chats").at(0).get<int>();
        m.chats[1] = j.at("chats").at(1).get<int>();
        m.skippedTurn = j.at("skippedTurn").get<int>();
        m.startedAt = j.at("startedAt").get<std::int64_t>();
        m.endedAt = j.at("endedAt").get<std::int64_t>();
        out = std::move(m);
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// One entry for each man in index order, absent ones included, so a man keeps his position in the
// list through the match.
std::vector<live::ManState> menOf(const LiveMatch& m) {
    std::vector<live::ManState> men;
    for (std::size_t i = 0; i < m.state.men.size(); ++i) {
        const rules::Man& r = m.state.men[i];
        live::ManState s;
        s.type = r.type;
        switch (r.place) {
            case rules::Place::OnBoard:
            // A man on his way back is shown on the board at once; play and decideTime have
            // already put his x and z on his home spot.
            case rules::Place::Returning:
                s.at = live::ManAt::Board;
                s.x = m.x[i];
                s.z = m.z[i];
                break;
            case rules::Place::Credited:
                s.at = live::ManAt::Tray;
                s.owner = playerNumber(r.owner);
                break;
            case rules::Place::QueenWaiting:
            case rules::Place::Dropped: s.at = live::ManAt::Waiting; break;
            case rules::Place::Absent: s.at = live::ManAt::Absent; break;
        }
        men.push_back(s);
    }
    return men;
}

std::array<live::Tally, 2> talliesOf(const LiveMatch& m) { return {tallyOf(m.state.p1), tallyOf(m.state.p2)}; }

live::TurnInfo turnOf(const LiveMatch& m) {
    // With the match over nobody is on turn and no clock runs, but the turn number is kept. play
    // and decideTime raise over early to get this answer into their events.
    if (m.over) return {0, m.turnNumber, 0};
    return {playerNumber(m.state.turn), m.turnNumber, m.turnEndsAt};
}

live::MatchView viewOf(const LiveMatch& m, int you) {
    live::MatchView v;
    v.id = m.id;
    v.room = m.room;
    v.variant = m.variant;
    v.players = m.players;
    v.you = you;
    v.over = m.over;
    v.winner = m.winner;
    v.reason = m.reason;
    v.seq = m.seq;
    v.turn = turnOf(m);
    v.men = menOf(m);
    v.tallies = talliesOf(m);
    v.fee = m.fee;
    v.prize = m.prize;
    return v;
}

// --- the referee ---

Referee::Referee(std::shared_ptr<const ai::BoardModel> model) : model_(std::move(model)) {}

// The world belongs to the calling thread, so the reference must not be handed to another one, nor
// kept past a call with another model.
ai::ShotSimulator& Referee::simulator() const {
    // One world a thread, reset between shots; the model is shared.
    thread_local std::unique_ptr<ai::ShotSimulator> sim;
    thread_local const ai::BoardModel* of = nullptr;
    // The thread's world is shared by all referees that run on it. One with a different model must
    // not play on the old board, so the world is built anew.
    if (!sim || of != model_.get()) {
        sim = std::make_unique<ai::ShotSimulator>(model_);
        of = model_.get();
    }
    return *sim;
}

LiveMatch Referee::newMatch(std::string id, int room, live::Variant variant, std::array<live::PlayerInfo, 2> players,
                            int first, std::int64_t now, live::Event& start) const {
    LiveMatch m;
    m.id = std::move(id);
    m.room = room;
    m.variant = variant;
    // A room number that roomAt does not know leaves fee and prize at 0.
    if (const live::Room* r = live::roomAt(room)) {
        m.fee = r->fee;
        m.prize = r->prize;
    }
    m.players = std::move(players);
    rules::MatchSetup setup;
    setup.mode = GAME_MODE::MULTIPLAYER;
    setup.freestyle = variant == live::Variant::Freestyle;
    // Types, presence and positions are filled under one index, which ties each man in the rules'
    // state to his x and z from here on.
    for (int i = 0; i < rules::kMen; ++i) {
        setup.types[std::size_t(i)] = board::kOpeningTypes[std::size_t(i)];
        setup.present[std::size_t(i)] = true;
        m.x[std::size_t(i)] = homeOf(i).x;
        m.z[std::size_t(i)] = homeOf(i).z;
    }
    m.state = rules::newMatch(setup);
    m.startedAt = now;
    // Both players count as heard from at the start; left at 0, the first decideTime could find
    // them a minute away.
    m.seen = {now, now};
    // Any value of first but 2 gives the turn to player 1. It must be set before nextTurn, which
    // is told to keep the turn and only opens it.
    m.state.turn = turnOfNumber(first == 2 ? 2 : 1);
    // Raises the turn number from 0 to 1 and ends the turn 3500 + 30000 = 33500 ms after now. As
    // no turn is numbered 0, skippedTurn can use 0 for none.
    nextTurn(m, true, now + kOpeningMs);

    start = {};
    start.seq = m.seq = 1;
    start.at = now;
    start.kind = live::EventKind::Start;
    start.players = m.players;
    start.room = m.room;
    start.variant = m.variant;
    start.fee = m.fee;
    start.prize = m.prize;
    start.men = menOf(m);
    start.tallies = talliesOf(m);
    start.turn = turnOf(m);
    return m;
}

// Hands the turn over or keeps it, numbers it and sets its clock. startsAt may lie in the future,
// so the time of a shot's replay is not taken from the next player. The number grows even when the
// same player goes on, which keeps a repeated shot from counting in the new turn.
void Referee::nextTurn(LiveMatch& m, bool sameTurn, std::int64_t startsAt) const {
    TURN next = sameTurn ? m.state.turn : rules::opponentOf(m.state.turn);
    rules::handOut(m.state, next);
    // Cleared for the coming shot. Callers pass the old value as an argument, so it has been read
    // by now.
    m.state.sameTurn = false;
    rules::strikerReady(m.state);  // no striker glides here: the turn is open at once
    ++m.turnNumber;
    m.turnEndsAt = startsAt + kTurnMs;
}

// Changes nothing; play relies on its Ok and tests nothing again. The first rule broken gives the
// answer, so the order decides what the player hears.
Verdict Referee::check(const LiveMatch& m, int player, int turn, const live::Shot& shot, std::int64_t now) const {
    using live::Outcome;
    if (m.over) return {Outcome::MatchOver, "the match is over"};
    // Comes before the test of whose turn it is: after a skip the turn is the opponent's, and a
    // late shot would otherwise hear that instead of the clock. With turn 7 skipped and 8 in play,
    // a shot for 7 gets ClockRanOut.
    if (turn == m.skippedTurn && turn != 0) return {Outcome::ClockRanOut, "the turn's clock ran out; the turn was skipped"};
    if (player != playerNumber(m.state.turn)) return {Outcome::NotYourTurn, "it is the other player's turn"};
    if (turn != m.turnNumber)
        return {Outcome::NotYourTurn, "turn " + std::to_string(turn) + " is not the turn in play (" +
                                          std::to_string(m.turnNumber) + ")"};
    if (now > m.turnEndsAt + kLatencyMs || !rules::acceptsShot(m.state))
        return {Outcome::ClockRanOut, "the turn's clock has run out"};
    const ai::BoardModel& b = *model_;
    // Must come before the range tests: every comparison with NaN is false, so a NaN would slip
    // through all of them.
    if (!std::isfinite(shot.x) || !std::isfinite(shot.heading) || !std::isfinite(shot.power))
        return {Outcome::IllegalShot, "the shot's numbers must be finite"};
    if (std::fabs(shot.x) > b.baselineEnd)
        return {Outcome::IllegalShot, "the striker must stand on the baseline, x from -1.9 to 1.9"};
    if (std::fabs(shot.heading) > 1e6f) return {Outcome::IllegalShot, "the heading is out of range"};
    if (shot.power > b.maxThrust) return {Outcome::IllegalShot, "the power is past the longest pull (18000)"};
    if (shot.power < b.minThrust) return {Outcome::IllegalShot, "the power is too weak for a shot (at least 200)"};
    const float sz = b.baselineZ[player == 1 ? 0 : 1];
    const float reach = board::kStrikerRadius + board::kManRadius;
    for (std::size_t i = 0; i < m.state.men.size(); ++i) {
        if (!rules::inPlay(m.state.men[i].place)) continue;
        // Squares are compared, which saves the root. The test is strict, so a striker just
        // touching a man is allowed.
        float dx = m.x[i] - shot.x, dz = m.z[i] - sz;
        if (dx * dx + dz * dz < reach * reach) return {Outcome::IllegalShot, "the striker's spot lies on a man"};
    }
    return {};
}

// Expects a shot that check has passed. Changes m throughout, and returns one event, or two when
// the shot decides the match.
std::vector<live::Event> Referee::play(LiveMatch& m, const live::Shot& shot, std::int64_t now) const {
    std::vector<live::Event> out;
    // Taken before the rules resolve the shot and m.state is replaced.
    const int by = playerNumber(m.state.turn);
    rules::shotReleased(m.state);

    ai::BoardState b;
    for (std::size_t i = 0; i < m.state.men.size(); ++i) {
        ai::ManSnapshot& s = b.men[i];
        s.type = m.state.men[i].type;
        s.pos = {m.x[i], model_->pieceY, m.z[i]};
        s.home = homeOf(int(i));
        s.mass = board::kManMass;
        // Men off the board stay in the list as Gone, so the indices in the result still fit the
        // state.
        s.body = m.state.men[i].place == rules::Place::OnBoard ? ai::ManBody::Solid : ai::ManBody::Gone;
    }
    for (int p = 0; p < 2; ++p) b.strikerPos[p] = {0.0f, model_->pieceY, model_->baselineZ[p]};
    b.strikerMass = board::kStrikerMass;
    // The simulator counts players from 0, the match from 1.
    ai::PlannedShot planned{by - 1, shot.x, shot.heading, shot.power};
    ai::ShotResult r = simulator().play(b, planned);

    // The rules learn what fell, in the order it fell, then that the shot has ended, and only then
    // resolve it; resolveShot judges from what was reported before.
    for (int man : r.dropped) rules::manDropped(m.state, man);
    if (r.strikerPocketed) rules::strikerDropped(m.state);
    rules::shotEnded(m.state);
    rules::ShotOutcome o = rules::resolveShot(m.state);
    m.state = o.state;
    // Only men left on the board take their place of rest. This runs before the men sent home are
    // placed, so their home spots are not overwritten.
    for (std::size_t i = 0; i < m.state.men.size(); ++i)
        if (r.onBoard[i]) {
            m.x[i] = r.pos[i].x;
            m.z[i] = r.pos[i].z;
        }
    // A man sent home is on its spot by the time the next turn comes.
    for (int man : o.sentHome) {
        rules::manArrived(m.state, man);
        m.x[std::size_t(man)] = homeOf(man).x;
        m.z[std::size_t(man)] = homeOf(man).z;
    }

    live::Event e;
    e.kind = live::EventKind::Shot;
    e.at = now;
    e.by = by;
    e.shot = shot;
    e.strikerX = r.strikerPos.x;
    e.strikerZ = r.strikerPos.z;
    e.strikerPocketed = r.strikerPocketed;
    e.firstTouched = r.firstTouched;
    e.foul = live::Foul(int(o.foul));
    // credited and creditedTo run in parallel: entry k of one names the man, entry k of the other
    // who gets him.
    for (std::size_t k = 0; k < o.credited.size(); ++k) e.credited.push_back({o.credited[k], playerNumber(o.creditedTo[k])});
    e.sentHome = o.sentHome;
    e.queenPocketed = o.queenPocketed;
    e.queenCovered = o.queenCovered;
    e.failedToCover = o.failedToCover;
    e.praise = o.praise;
    e.sameTurn = o.sameTurn;
    e.seconds = r.seconds;
    if (o.matchOver) {
        rules::scored(m.state, true);
        m.over = true;  // the turn is shown as none
    } else {
        rules::scored(m.state, false);
        // The clock waits for the replay and the hand-out. A shot of 2.5 s at 100000 opens the
        // next turn at 100000 + 2500 + 1000 = 103500, and it ends at 133500.
        nextTurn(m, m.state.sameTurn, now + std::int64_t(std::ceil(r.seconds * 1000.0f)) + kHandOutMs);
    }
    e.men = menOf(m);
    e.tallies = talliesOf(m);
    e.turn = turnOf(m);
    e.seq = ++m.seq;
    out.push_back(e);
    if (o.matchOver) {
        // The flag was up so that the Shot event shows no turn. end() raises it for good, with
        // winner, reason and time, and gives the End event the next number.
        m.over = false;
        out.push_back(end(m, playerNumber(m.state.winner), "board", now));
    }
    return out;
}

// Closes the match for a decided board and for a player away alike. Once over is set, dueAt names
// no moment and decideTime returns nothing.
live::Event Referee::end(LiveMatch& m, int winner, const char* reason, std::int64_t now) const {
    m.over = true;
    m.winner = winner;
    m.reason = reason;
    m.endedAt = now;
    // After a decided board the rules have already been told; a player away ends the match in
    // mid-turn, and they hear of it here.
    if (m.state.phase != rules::TurnPhase::Over) rules::scored(m.state, true);
    live::Event e;
    e.kind = live::EventKind::End;
    e.at = now;
    e.winner = winner;
    e.reason = reason;
    e.prize = m.prize;
    e.tallies = talliesOf(m);
    e.seq = ++m.seq;
    return e;
}

std::vector<live::Event> Referee::decideTime(LiveMatch& m, std::int64_t now) const {
    std::vector<live::Event> out;
    if (m.over) return out;
    // Away for the minute: the one heard from least recently loses, whoever is on turn.
    int away = m.seen[0] <= m.seen[1] ? 1 : 2;
    // Being away is judged before the turn's clock, so it ends the match even if the turn ran out
    // too. With seen 5000 and 9000, player 1 loses from 65000 on; when both are equal, player 1 is
    // the one taken.
    if (now >= m.seen[std::size_t(away - 1)] + kAwayMs) {
        out.push_back(end(m, away == 1 ? 2 : 1, "inactivity", now));
        return out;
    }
    if (now < m.turnEndsAt + kLatencyMs) return out;
    const int by = playerNumber(m.state.turn);
    // Noted before nextTurn raises the number, so that check can tell a late shot for this turn
    // why it was refused.
    m.skippedTurn = m.turnNumber;
    // The rules resolve a lapsed turn as they do a shot, which may send men home or even decide
    // the match.
    rules::clockRanOut(m.state);
    rules::ShotOutcome o = rules::resolveShot(m.state);
    m.state = o.state;
    for (int man : o.sentHome) {
        rules::manArrived(m.state, man);
        m.x[std::size_t(man)] = homeOf(man).x;
        m.z[std::size_t(man)] = homeOf(man).z;
    }
    live::Event e;
    e.kind = live::EventKind::Skip;
    e.at = now;
    e.by = by;
    e.sentHome = o.sentHome;
    e.failedToCover = o.failedToCover;
    bool over = o.matchOver;
    if (!over) {
        rules::scored(m.state, false);
        // A skipped turn always passes to the opponent, whatever the rules left in sameTurn.
        nextTurn(m, false, now + kHandOutMs);
    } else {
        rules::scored(m.state, true);
        m.over = true;
    }
    e.men = menOf(m);
    e.tallies = talliesOf(m);
    e.turn = turnOf(m);
    e.seq = ++m.seq;
    out.push_back(e);
    if (over) {
        m.over = false;
        out.push_back(end(m, playerNumber(m.state.winner), "board", now));
    }
    return out;
}

}  // namespace live_server
