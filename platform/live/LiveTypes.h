#pragma once
// Live matches between two accounts, as the record service judges them and a game follows them:
// the rooms, the queue, the board as the service publishes it and the events of a match. Plain
// data, shared by the service and its clients; the JSON both speak is in LiveJson.h.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record/RecordTypes.h"

namespace live {

inline constexpr int kMen = 19;

enum class Variant : std::uint8_t { Freestyle = 0, BlackWhite = 1 };
const char* variantName(Variant v);  // "freestyle", "black-white"
std::optional<Variant> variantFromName(std::string_view name);

// The four rooms of online play, in their order: the fee each player pays at the start, the prize
// the winner is paid at the end.
struct Room {
    int index;
    const char* name;
    int fee;
    int prize;
};
std::span<const Room> rooms();
const Room* roomAt(int index);  // nullptr outside 0..3

// The chat: a smiley by its index in the game's picker, or one of the game's own lines. Nothing
// else is relayed, so no text of a player's own reaches another.
inline constexpr int kSmileyCount = 32;  // indices the service relays; the game shows those it has
std::span<const std::string_view> chatLines();
bool isChatLine(std::string_view line);

// How a request ended. The service's code and HTTP status of each are in LiveJson.h.
enum class Outcome : std::uint8_t {
    Ok,
    BadRequest,      // not a request of the protocol (shape, values)
    Unauthorized,    // no session, or an unknown, expired or forged token
    Forbidden,       // a match of other accounts
    NotFound,        // no such match or operation
    TooLarge,
    RateLimited,
    Unavailable,     // the service or its storage cannot be reached now; nothing was changed
    Failed,
    NotYourTurn,     // the other player is on turn, or the turn named is not the one in play
    ClockRanOut,     // the turn's clock has run out
    MatchOver,
    IllegalShot,     // a spot off the baseline or on a man, a power past the longest pull, ...
    NotEnoughCoins,  // the record's balance is below the room's fee
    InMatch,         // the account plays a live match already
};
const char* outcomeCode(Outcome o);
Outcome outcomeFromCode(std::string_view code);
int httpStatusOf(Outcome o);
Outcome outcomeOfHttp(int status);

template <class T>
struct Reply {
    Outcome outcome = Outcome::Failed;
    std::string message;          // why, when not Ok: a line a player may be shown
    std::int64_t serverTime = 0;  // the service's clock when it answered; 0 without an answer
    T value{};
    bool ok() const { return outcome == Outcome::Ok; }
};
struct Ack {};

// A shot as the player on turn sends it: the striker's spot along the baseline (the slider's
// world x), its facing (degrees of a turn about +y, 0 towards +z) and the force of the release.
struct Shot {
    float x = 0.0f;
    float heading = 0.0f;
    float power = 0.0f;
};

// Where a man is once the board is still.
enum class ManAt : std::uint8_t {
    Absent,   // not in this match
    Board,    // on the board at (x, z)
    Tray,     // credited to a player for good
    Waiting,  // the pocketed queen, waiting for its cover
};
struct ManState {
    int type = 0;  // 0 black, 1 white, 2 queen
    ManAt at = ManAt::Absent;
    int owner = 0;  // the player (1 or 2) of a man in a tray
    float x = 0.0f;
    float z = 0.0f;
    bool operator==(const ManState&) const = default;
};
struct Tally {
    int blacks = 0;
    int whites = 0;
    bool queen = false;
    bool operator==(const Tally&) const = default;
};
// The turn in play: whose it is, its number (shots and skipped turns so far, from 1) and when its
// clock runs out (service clock, ms).
struct TurnInfo {
    int player = 0;  // 0: none (the match is over)
    int number = 0;
    std::int64_t endsAt = 0;
};

struct PlayerInfo {
    std::string uid;
    std::string name;
    std::string photo;
};

enum class EventKind : std::uint8_t { Start, Shot, Skip, Chat, End };
const char* eventKindName(EventKind k);

enum class Foul : std::uint8_t { None, Striker, WrongColour, LastMan };

// One entry of a match's event log, numbered from 1 without gaps.
struct Event {
    int seq = 0;
    std::int64_t at = 0;
    EventKind kind = EventKind::Start;
    // Start, Shot, Skip: the board and the turn after it (Start: as the match begins).
    std::vector<ManState> men;
    std::array<Tally, 2> tallies{};
    TurnInfo turn;
    // Start.
    std::array<PlayerInfo, 2> players{};
    int room = 0;
    Variant variant = Variant::Freestyle;
    int fee = 0;
    int prize = 0;
    // Shot and Skip: who was on turn.
    int by = 0;
    // Shot.
    Shot shot;
    float strikerX = 0.0f, strikerZ = 0.0f;  // where the striker came to rest (or fell)
    bool strikerPocketed = false;
    int firstTouched = -1;
    Foul foul = Foul::None;
    std::vector<std::array<int, 2>> credited;  // (man, player)
    std::vector<int> sentHome;                 // men put back on their spots
    bool queenPocketed = false;
    bool queenCovered = false;
    bool failedToCover = false;
    bool praise = false;
    bool sameTurn = false;
    float seconds = 0.0f;  // game time of the shot from release to rest
    // Chat.
    int from = 0;
    int smiley = -1;
    std::string line;
    // End.
    int winner = 0;
    std::string reason;  // "board": the men decided it; "inactivity": the loser was away a minute
};

// A match as it stands, for a game that comes back to it.
struct MatchView {
    std::string id;
    int room = 0;
    Variant variant = Variant::Freestyle;
    std::array<PlayerInfo, 2> players{};
    int you = 0;  // which player the asking account is
    bool over = false;
    int winner = 0;
    std::string reason;
    int seq = 0;  // the last event so far
    TurnInfo turn;
    std::vector<ManState> men;
    std::array<Tally, 2> tallies{};
    int fee = 0;
    int prize = 0;
};

// Where the asking account stands in the queue.
struct QueueState {
    enum class State : std::uint8_t { None, Waiting, Matched } state = State::None;
    int room = 0;
    Variant variant = Variant::Freestyle;
    std::int64_t expiresAt = 0;  // Waiting: when the entry lapses unless renewed
    std::string matchId;         // Matched: the live match
};

struct RoomInfo {
    int index = 0;
    std::string name;
    int fee = 0;
    int prize = 0;
    int playersOnline = 0;  // queued or playing in this room now
};

struct LeaderEntry {
    int rank = 0;
    std::string name;
    int wins = 0;
    std::int64_t winnings = 0;
};
struct Leaderboard {
    std::string week;          // "2026-W45"
    std::int64_t from = 0;     // Monday 00:00 UTC, ms
    std::int64_t to = 0;       // the next Monday
    std::vector<LeaderEntry> entries;
    std::optional<LeaderEntry> you;
};

}  // namespace live
