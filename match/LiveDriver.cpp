/*
 * Turns the service's stream of events into play on the local board, one event at a time. Events
 * arrive through the client's pump and wait in a queue, and update() takes the front one once the
 * board can show it. A shot or a skip then fills played_, which holds back later turns and the end
 * until reconcile() has taken that event's men, tallies and next turn. The calls therefore run
 * wire(), begin(), update() every frame, and reconcile() after each played event. The seat
 * translates player numbers, positions and headings between the service's view and the local one.
 */
#include "match/LiveDriver.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "match/CoinController.h"
#include "platform/Debug.h"
#include "platform/Object.h"
#include "platform/UI.h"
#include "platform/live/LiveClient.h"
#include "striker/StrikerBaseMover.h"
#include "striker/StrikerController.h"

using engine::Debug;
using engine::Vec3;

namespace {

// Headings kept within one turn, as the striker's own facing is.
float wrapHeading(float h) {
    // fmod keeps the sign of its input, so both ends need a correction. The result lies above -180
    // and up to 180: 270 becomes -90, and -180 becomes 180.
    h = std::fmod(h, 360.0f);
    if (h > 180.0f) h -= 360.0f;
    if (h <= -180.0f) h += 360.0f;
    return h;
}

// Closer than this the service's position and the board's are the same one.
constexpr float kSame = 1e-3f;

}  // namespace

LiveDriver::~LiveDriver() { stop(); }

void LiveDriver::wire(std::shared_ptr<live::LiveClient> client, std::string matchId, int you, Views views, Match match,
                      rules::MatchState* state) {
    Debug::require(client && !matchId.empty() && (you == 1 || you == 2), "a live match without its service");
    Debug::require(views.strikers[0] && views.strikers[1] && views.men, "a live match without its board");
    // The callbacks are called later without a test of their own, so each one has to be set here.
    Debug::require(match.started && match.skipped && match.ended && match.refused && match.panelsChanged && match.chat &&
                       match.trouble && match.readyFor && state,
                   "a live match without its controller");
    client_ = std::move(client);
    matchId_ = std::move(matchId);
    you_ = you;
    seat_.you = you;
    views_ = views;
    match_ = std::move(match);
    state_ = state;
    // A token for the callbacks handed to the client: they hold it weakly and do nothing once it
    // is gone.
    alive_ = std::make_shared<int>(0);
}

void LiveDriver::begin() {
    if (!client_) return;
    Debug::log("Live: playing as the service's player " + std::to_string(you_));
    // The lambdas capture `this` raw, so they test the token before touching the driver. The
    // client is shared and may outlive it.
    std::weak_ptr<int> alive = alive_;
    client_->follow(
        matchId_, 0,
        [this, alive](const live::Event& e) {
            if (!alive.expired()) onEvent(e);
        },
        [this, alive](const live::Reply<live::Ack>& r) {
            if (!alive.expired()) match_.trouble(!r.ok());
        });
}

// Drops the token before unfollowing, so an answer that still comes in finds it expired. A second
// call, such as the destructor's after an explicit stop, returns at once because the token is
// already gone.
void LiveDriver::stop() {
    if (!client_ || !alive_) return;
    alive_.reset();
    client_->unfollow();
}

TURN LiveSeat::localPlayer(int servicePlayer) const {
    if (servicePlayer != 1 && servicePlayer != 2) return TURN::NONE;
    return servicePlayer == you ? TURN::PLAYER_1 : TURN::PLAYER_2;
}

int LiveSeat::servicePlayer(TURN local) const {
    if (local == TURN::NONE) return 0;
    // 3 - you gives the other of the two numbers: 1 for 2, and 2 for 1.
    return local == TURN::PLAYER_1 ? you : 3 - you;
}

// For the service's player 2, a local shot at x 0.4 with heading 30 goes out as x -0.4 with
// heading -150 (210 wrapped). The same sum brings it back: -150 + 180 is 30. Power has no
// direction and stays as it is.
live::Shot LiveSeat::toService(const live::Shot& s) const {
    if (you == 1) return {s.x, wrapHeading(s.heading), s.power};
    return {-s.x, wrapHeading(s.heading + 180.0f), s.power};
}

// Half a turn is its own inverse.
live::Shot LiveSeat::toLocal(const live::Shot& s) const { return toService(s); }

std::pair<float, float> LiveSeat::toLocal(float x, float z) const {
    if (you == 1) return {x, z};
    return {-x, -z};
}

// Chat skips the queue, so a line shows at once even while a shot is still rolling. Everything
// else waits its turn in order of arrival.
void LiveDriver::onEvent(const live::Event& e) {
    if (e.kind == live::EventKind::Chat) {
        // This player's own lines were shown as they were sent.
        if (e.from != you_) match_.chat(e.smiley, e.line);
        return;
    }
    waiting_.push_back(e);
}

void LiveDriver::update() {
    // The account pumps it too while signed in; a match outlives a sign-out.
    if (client_) client_->pump();
    while (client_ && !waiting_.empty() && !ended_) {
        // A copy, because pop_front() below destroys the queued event while its fields are still
        // needed.
        const live::Event e = waiting_.front();
        // An event can stay at the front for many frames until the board is ready, so it is logged
        // just the first time it is seen.
        if (e.seq != loggedSeq_) {
            loggedSeq_ = e.seq;
            Debug::log("Live: event " + std::to_string(e.seq) + " " + live::eventKindName(e.kind) + " by " +
                       std::to_string(e.by) + ", next turn " + std::to_string(e.turn.player));
        }
        switch (e.kind) {
            case live::EventKind::Start:
                waiting_.pop_front();
                // A repeated start is dropped, so the opening layout is not laid over a match in
                // play.
                if (started_) continue;
                started_ = true;
                turn_ = e.turn;
                // The men are laid out before the controller hears of the first turn.
                takeMen(e, *state_, true);
                match_.started(seat_.localPlayer(e.turn.player));
                continue;
            case live::EventKind::Shot:
                // Returning without popping leaves the event at the front for the next frame. It
                // waits until the previous outcome is reconciled, the match has started and the
                // striker of the shot's player is ready.
                if (played_ || !started_ || !match_.readyFor(seat_.localPlayer(e.by))) return;
                waiting_.pop_front();
                playShot(e);
                return;
            case live::EventKind::Skip:
                if (played_ || !started_ || !match_.readyFor(seat_.localPlayer(e.by))) return;
                waiting_.pop_front();
                // Set before the controller is told, so a reconcile() reached from skipped()
                // already finds this event.
                played_ = e;
                // A shot of this player's still on its way is refused by now.
                awaiting_ = false;
                // True just for the length of the call, so that code reached from skipped() can
                // tell this skip from one by the local clock.
                skipping_ = true;
                match_.skipped();
                skipping_ = false;
                return;
            case live::EventKind::End:
                // The last shot is shown and reconciled first, then the match ends. Once ended_ is
                // set, the loop takes no further events.
                if (played_) return;
                waiting_.pop_front();
                ended_ = true;
                awaiting_ = false;
                match_.ended(seat_.localPlayer(e.winner), e.reason == "inactivity");
                return;
            case live::EventKind::Chat: waiting_.pop_front(); continue;
        }
    }
}

// Sets the striker up exactly as the service published the shot, then releases it. Slider,
// position and facing all come before shoot(), and just x is replaced in the position, so the
// striker keeps its own height and baseline.
void LiveDriver::playShot(const live::Event& e) {
    const TURN by = seat_.localPlayer(e.by);
    StrikerController* s = views_.strikers[by == TURN::PLAYER_2 ? 1 : 0];
    const live::Shot shot = seat_.toLocal(e.shot);
    if (s->strikerBaseMover && s->strikerBaseMover->baseMoverSlider) s->strikerBaseMover->baseMoverSlider->setValue(shot.x);
    if (s->visualObject) {
        Vec3 p = s->visualObject->transform()->position();
        s->visualObject->transform()->setPosition({shot.x, p.y, p.z});
        s->visualObject->transform()->setEulerAngles({0, shot.heading, 0});
    }
    if (s->strikerBaseMover) s->strikerBaseMover->hideSliderBaseMover();
    played_ = e;
    // This player's own shot has come back as an event, so the next one may be sent.
    if (by == TURN::PLAYER_1) awaiting_ = false;
    s->thrust = shot.power;
    // Lets code reached from shoot() see, through replaying(), that this release is to be played
    // and not sent to the service again.
    replaying_ = true;
    s->shoot(shot.power, false);
    replaying_ = false;
}

// One shot at a time: awaiting_ stays set after a successful answer, until the shot's own event is
// played or the turn is skipped or ended. Only a refusal clears it here, which lets the player try
// again.
void LiveDriver::send(const live::Shot& local) {
    if (!client_ || awaiting_ || ended_) return;
    awaiting_ = true;
    std::weak_ptr<int> alive = alive_;
    client_->shoot(matchId_, turn_.number, seat_.toService(local), [this, alive](const live::Reply<std::vector<live::Event>>& r) {
        if (alive.expired() || r.ok()) return;  // the shot itself comes with the match's events
        awaiting_ = false;
        Debug::log(std::string("Live: the shot was refused: ") + live::outcomeCode(r.outcome) + " " + r.message);
        match_.refused(r.message.empty() ? std::string("The shot was refused (") + live::outcomeCode(r.outcome) + ")"
                                         : r.message);
    });
}

std::optional<float> LiveDriver::secondsLeft() const {
    if (!client_ || turn_.player == 0) return std::nullopt;
    const std::optional<std::int64_t> now = client_->serviceTimeMs();
    if (!now) return std::nullopt;
    // The difference is taken in milliseconds before the division: 12500 left gives 12.5 seconds.
    // A turn past its end gives 0, not a negative time.
    return std::max(0.0f, float(turn_.endsAt - *now) / 1000.0f);
}

void LiveDriver::sendChat(int smiley, const std::string& line) {
    if (!client_ || ended_) return;
    client_->chat(matchId_, smiley, line);
}

// Brings each man to the place the service gives it, matched by index; the loop stops at the
// shortest of the three lists. Men already in place are left alone, so an agreeing board causes no
// movement. `quiet` affects just the men on the board.
void LiveDriver::takeMen(const live::Event& e, rules::MatchState& s, bool quiet) {
    const std::vector<live::ManState>& men = e.men;
    const std::vector<CoinController*>& board = *views_.men;
    int snapped = 0;
    for (std::size_t k = 0; k < men.size() && k < board.size() && k < s.men.size(); ++k) {
        const live::ManState& want = men[k];
        CoinController* c = board[k];
        rules::Man& m = s.men[k];
        switch (want.at) {
            case live::ManAt::Board: {
                const auto [x, z] = seat_.toLocal(want.x, want.z);
                // A man still gliding is judged by where it is heading, not by where it is now;
                // otherwise it would be sent off again halfway.
                const Vec3 at = c->isUndoing ? c->undoLastPos : c->isResettingCoin ? c->coinPos : c->transform()->position();
                const bool there = rules::inPlay(m.place) && std::fabs(at.x - x) < kSame && std::fabs(at.z - z) < kSame;
                if (there) break;
                if (quiet) {
                    // The opening layout: placed, not glided.
                    c->transform()->setPosition({x, at.y, z});
                    m.place = rules::Place::OnBoard;
                    break;
                }
                ++snapped;
                m.place = rules::Place::Returning;
                c->undoCoinToPos({x, at.y, z});
                break;
            }
            case live::ManAt::Tray:
                if (m.place == rules::Place::Credited) break;
                ++snapped;
                m.place = rules::Place::Credited;
                m.owner = seat_.localPlayer(want.owner);
                c->moveToPlayer(m.owner);
                break;
            case live::ManAt::Waiting:
                // A man that has just dropped also counts as being there, so it is not moved a
                // second time.
                if (m.place == rules::Place::QueenWaiting || m.place == rules::Place::Dropped) break;
                ++snapped;
                m.place = rules::Place::QueenWaiting;
                c->waitInPocket();
                break;
            case live::ManAt::Absent: break;
        }
    }
    if (snapped > 0) {
        snaps_ += snapped;
        Debug::log("Live: " + std::to_string(snapped) + " men taken from the service's board (event " +
                   std::to_string(e.seq) + ")");
    }
}

bool LiveDriver::reconcile(rules::MatchState& s) {
    if (!played_) return false;
    const live::Event e = *played_;
    // Emptying played_ frees update() to take the next event, so it is done once per event; a
    // second call returns false.
    played_.reset();
    takeMen(e, s, false);
    Debug::log("Live: board of event " + std::to_string(e.seq) + " taken");
    auto tally = [](const live::Tally& t) {
        rules::Tally r;
        r.blacks = t.blacks;
        r.whites = t.whites;
        r.hasQueen = t.queen;
        return r;
    };
    // The service's tallies are indexed by its player number less one. For player 2, mine is entry
    // 1 and theirs is entry 0.
    const rules::Tally mine = tally(e.tallies[std::size_t(you_ - 1)]);
    const rules::Tally theirs = tally(e.tallies[std::size_t(2 - you_)]);
    if (mine.blacks != s.p1.blacks || mine.whites != s.p1.whites || mine.hasQueen != s.p1.hasQueen ||
        theirs.blacks != s.p2.blacks || theirs.whites != s.p2.whites || theirs.hasQueen != s.p2.hasQueen) {
        Debug::log("Live: the tallies taken from the service's board (event " + std::to_string(e.seq) + ")");
        s.p1 = mine;
        s.p2 = theirs;
        match_.panelsChanged();
    }
    turn_ = e.turn;
    // Player 0 as the next turn means there is none: the match is over, and the winner comes with
    // the end event.
    const bool over = e.turn.player == 0;
    if (!over) {
        // The turn goes where the service sends it.
        s.sameTurn = seat_.localPlayer(e.turn.player) == s.turn;
        // A win decided by the local rules is withdrawn when the service plays on.
        s.winner = TURN::NONE;
    }
    return over;
}
