#pragma once
// A live match as the service keeps and judges it: the rules' match state, where every man lies,
// the turn and its clock, and when each player was last heard from. The referee plays a shot to
// rest in a headless physics world of the game's own board and engine, resolves it with the rules
// and says what the players are to see. Never a component or a scene: plain data and functions,
// saved whole as a snapshot with every change.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ai/BoardModel.h"
#include "ai/ShotSimulator.h"
#include "platform/live/LiveTypes.h"
#include "rules/Match.h"

namespace live_server {

// The clock of a turn and of a player away, in milliseconds of the service's clock.
inline constexpr std::int64_t kTurnMs = 30000;      // the turn clock
inline constexpr std::int64_t kHandOutMs = 1000;    // from the end of a shot to the next turn
inline constexpr std::int64_t kOpeningMs = 3500;    // from the match found to its first turn
inline constexpr std::int64_t kLatencyMs = 1500;    // a shot sent in time may arrive this late
inline constexpr std::int64_t kAwayMs = 60000;      // away longer than this loses the match
inline constexpr int kMaxChats = 300;               // a player's lines and smileys in one match

struct LiveMatch {
    std::string id;
    int room = 0;
    live::Variant variant = live::Variant::Freestyle;
    int fee = 0;
    int prize = 0;
    std::array<live::PlayerInfo, 2> players{};
    rules::MatchState state;
    std::array<float, rules::kMen> x{}, z{};  // where each man on the board lies
    int turnNumber = 0;
    std::int64_t turnEndsAt = 0;
    std::array<std::int64_t, 2> seen{};  // when each player last asked anything of this match
    bool over = false;
    int winner = 0;      // 1 or 2 once over
    std::string reason;  // "board" or "inactivity"
    int seq = 0;         // the last event published
    std::array<int, 2> chats{};  // lines and smileys each player has sent
    int skippedTurn = 0;         // the last turn the clock ran out on, so a late shot hears why
    std::int64_t startedAt = 0;
    std::int64_t endedAt = 0;

    // 1 or 2 for one of its players, else 0.
    int playerOf(const std::string& uid) const;
    // The earliest moment the service must look at the match by itself: the turn's clock running
    // out, or a player away for the minute.
    std::int64_t dueAt() const;
};

// The snapshot kept in the database; positions round-trip to the bit.
nlohmann::json toSnapshot(const LiveMatch& m);
bool fromSnapshot(const nlohmann::json& j, LiveMatch& out);

// What the players are shown of the board now.
std::vector<live::ManState> menOf(const LiveMatch& m);
std::array<live::Tally, 2> talliesOf(const LiveMatch& m);
live::TurnInfo turnOf(const LiveMatch& m);
live::MatchView viewOf(const LiveMatch& m, int you);

// A refusal of a shot, or Ok.
struct Verdict {
    live::Outcome outcome = live::Outcome::Ok;
    std::string message;
};

class Referee {
public:
    // `model`: the game's board with the physics backend the service plays on.
    explicit Referee(std::shared_ptr<const ai::BoardModel> model);

    // A new match with the rosette on the board and `first` (1 or 2) on turn; its Start event
    // is the first of its log (seq 1).
    LiveMatch newMatch(std::string id, int room, live::Variant variant, std::array<live::PlayerInfo, 2> players, int first,
                       std::int64_t now, live::Event& start) const;

    // Whether `player` may take this shot now, in the turn numbered `turn`.
    Verdict check(const LiveMatch& m, int player, int turn, const live::Shot& shot, std::int64_t now) const;
    // Plays a checked shot to rest and scores it: the Shot event, and the End event when it decided
    // the match. Thread-safe: each thread plays in a physics world of its own.
    std::vector<live::Event> play(LiveMatch& m, const live::Shot& shot, std::int64_t now) const;
    // What the clock decides by itself at `now`: a turn that ran out is skipped; a player away for
    // the minute loses. Nothing when nothing is due.
    std::vector<live::Event> decideTime(LiveMatch& m, std::int64_t now) const;

    const ai::BoardModel& model() const { return *model_; }

private:
    void nextTurn(LiveMatch& m, bool sameTurn, std::int64_t startsAt) const;
    live::Event end(LiveMatch& m, int winner, const char* reason, std::int64_t now) const;
    ai::ShotSimulator& simulator() const;

    std::shared_ptr<const ai::BoardModel> model_;
};

}  // namespace live_server
