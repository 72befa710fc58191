#pragma once
// A match against a person, judged by the record service: the one follower of the match's events.
// This device's shot is sent to the service instead of being played here at once; every shot the
// service publishes (this player's and the opponent's) is played on the local board when its
// striker stands ready, and once the board is still the service's men, tallies and next turn are
// taken (a difference snaps, with one line in the log). Skipped turns and the end come from the
// service too.
//
// The service numbers its players 1 and 2 (player 1 on the baseline at -z); this device's player
// is always the local PLAYER_1 at the bottom, so for the service's player 2 the board is turned
// half a turn: x and z change sign and a heading gains 180 degrees.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/live/LiveTypes.h"
#include "rules/GameTypes.h"
#include "rules/Match.h"

namespace live {
class LiveClient;
}
class CoinController;
class StrikerController;

// Where this device's player sits in the service's match, and the half turn of the board that
// goes with the service's player 2.
struct LiveSeat {
    int you = 1;  // the service's number of this device's player
    TURN localPlayer(int servicePlayer) const;
    int servicePlayer(TURN local) const;
    live::Shot toService(const live::Shot& local) const;
    live::Shot toLocal(const live::Shot& service) const;
    std::pair<float, float> toLocal(float x, float z) const;
};

class LiveDriver {
public:
    struct Views {
        std::array<StrikerController*, 2> strikers{};
        const std::vector<CoinController*>* men = nullptr;
    };
    // What the driver asks of the match controller.
    struct Match {
        std::function<void(TURN first)> started;  // the service's first turn
        std::function<void()> skipped;            // the turn on turn was skipped by the service
        std::function<void(TURN winner, bool byInactivity)> ended;
        std::function<void(const std::string&)> refused;  // why the service refused this player's shot
        std::function<void()> panelsChanged;              // the tallies were taken from the service
        // A chat line or smiley of the opponent's arrived.
        std::function<void(int smiley, const std::string& line)> chat;
        // The follower lost the service (true) or reached it again (false).
        std::function<void(bool lost)> trouble;
        // The board stands ready for a shot of this player's (on turn, striker on its baseline).
        std::function<bool(TURN player)> readyFor;
    };

    LiveDriver() = default;
    ~LiveDriver();
    LiveDriver(const LiveDriver&) = delete;
    LiveDriver& operator=(const LiveDriver&) = delete;

    void wire(std::shared_ptr<live::LiveClient> client, std::string matchId, int you, Views views, Match match, rules::MatchState* state);
    bool active() const { return client_ != nullptr; }
    // Follows the match's events from the first.
    void begin();
    void stop();
    // Plays the next event when the board is ready for it. Every frame.
    void update();

    // A shot released by this device's player: sent, and the striker waits for the service.
    void send(const live::Shot& localShot);
    void sendChat(int smiley, const std::string& line);
    // This player's shot is on its way to the service: no other is taken meanwhile.
    bool awaiting() const { return awaiting_; }
    // A shot published by the service is being released on the board (the match takes it).
    bool replaying() const { return replaying_; }
    // The service skipped a turn: the match's own clock leaves the decision to it.
    bool skipping() const { return skipping_; }
    // After the local outcome of the event played last: the service's board, tallies and next
    // turn are taken. True when the service has the match over.
    bool reconcile(rules::MatchState& s);

    const LiveSeat& seat() const { return seat_; }
    int turnNumber() const { return turn_.number; }
    // What the service's clock leaves of the turn in play; nothing before its first answer.
    std::optional<float> secondsLeft() const;
    // Men snapped to the service's positions so far (a difference of the two physics).
    int snaps() const { return snaps_; }

private:
    void onEvent(const live::Event& e);
    void playShot(const live::Event& e);
    void takeMen(const live::Event& e, rules::MatchState& s, bool quiet);

    std::shared_ptr<live::LiveClient> client_;
    std::string matchId_;
    int you_ = 1;
    LiveSeat seat_;
    Views views_;
    Match match_;
    rules::MatchState* state_ = nullptr;
    std::deque<live::Event> waiting_;
    std::optional<live::Event> played_;  // the shot or skip whose outcome the board is showing
    live::TurnInfo turn_;
    bool awaiting_ = false;
    bool replaying_ = false;
    bool skipping_ = false;
    bool started_ = false;
    bool ended_ = false;
    int snaps_ = 0;
    int loggedSeq_ = 0;
    // The client's answers and events come through pump(): they find this gone with the match.
    std::shared_ptr<int> alive_;
};
