#pragma once
// The match as plain data: where every man is as far as the rules are concerned, the players'
// tallies, the queen, whose turn it is and what the running shot has done. The scene reports what
// happened to these functions and shows what they decide; it keeps no rules state of its own.
#include <array>
#include <cstdint>
#include <vector>

#include "rules/GameTypes.h"

namespace rules {

inline constexpr int kMen = 19;

// Type codes of the men, the same numbers the scene's men carry.
inline constexpr int BLACK = 0;
inline constexpr int WHITE = 1;
inline constexpr int QUEEN = 2;

enum class Place : std::uint8_t {
    Absent,        // not part of this match (a layout without it)
    OnBoard,       // in play and solid
    Dropped,       // fell into a pocket during the shot that is running
    QueenWaiting,  // the pocketed queen, waiting for its cover
    Returning,     // in play, gliding back to a spot (sent home, or an undo)
    Credited,      // in a player's tray for good
};

struct Man {
    int type = BLACK;
    Place place = Place::Absent;
    TURN owner = TURN::NONE;  // who it was credited to
};

struct Tally {
    int blacks = 0;
    int whites = 0;
    bool hasQueen = false;
    int of(int colour) const { return colour == BLACK ? blacks : colour == WHITE ? whites : 0; }
};

// The turn machine: a turn is handed out (the striker glides onto its baseline), the player aims,
// the shot runs until everything is still, and the turn passes or repeats. A clock that runs out
// before the shot skips the turn. Only `Aiming` takes a shot; each end is taken once.
enum class TurnPhase : std::uint8_t {
    NotStarted,  // before the first turn
    HandedOut,   // the striker settles; no input yet
    Aiming,      // the player may place, aim and shoot
    Shooting,    // released; waiting for everything to come to rest
    TimedOut,    // the clock ran out before a shot
    Passed,      // the shot is scored; the next turn comes
    Over,        // the match is decided
};

// What the running shot has done so far.
struct ShotEvents {
    std::vector<int> dropped;  // men in the order they fell
    bool strikerPocketed = false;
};

// A challenge level or skill shot: its lives and targets (rules/Challenge.h plays them).
struct Level {
    int number = 0;  // from 1, as the player sees it
    LEVEL_FROM family = LEVEL_FROM::ORIGINAL;
    int lives = 0;
    int totalLives = 0;
    int totalTargets = 0;
    int stars = -1;      // -1 while the level is played; 1 to 3 once it is cleared
    int turnsAfter = 2;  // turns until the next chance of an extra strike
};

// International carrom: a game of boards, each played on the colours, to 25 points.
struct Game {
    std::array<int, 2> points{};  // by player (index 0 player 1)
    int board = 1;                // the board being played, from 1
    TURN breaker = TURN::PLAYER_1;  // who struck first on this board
    std::array<int, 2> duesOwed{};  // men a player must give back as soon as they pocket one
    int fewestLeft = kMen + 1;  // the fewest men in play yet on this board: less is progress
    TURN lastBoardWinner = TURN::NONE;
    int lastBoardPoints = 0;
};

struct MatchState {
    GAME_MODE mode = GAME_MODE::LOCAL;
    bool freestyle = true;
    bool international = false;  // the international laws (played on the colours, so not freestyle)
    Game game;
    int p1Colour = WHITE;
    int p2Colour = BLACK;
    std::array<Man, kMen> men{};
    Tally p1, p2;
    TURN turn = TURN::PLAYER_1;
    TurnPhase phase = TurnPhase::NotStarted;
    ShotEvents shot;
    bool sameTurn = false;  // the next turn handed out goes to the same player
    int combo = 0;          // men pocketed in a row by the player on turn since the turn last passed
    TURN winner = TURN::NONE;
    bool lastShotFoul = false;  // the shot scored last was a foul
    int fruitless = 0;          // shots and skipped turns in a row, by either player, that credited nobody
    Level level;
    // Figures of the match, for reports: in all, and by player (index 0 player 1, 1 player 2).
    int shots = 0;
    int fouls = 0;
    std::array<int, 2> shotsBy{};
    std::array<int, 2> foulsBy{};
    std::array<int, 2> strikerFoulsBy{};
    std::array<int, 2> cleanPotsBy{};  // shots that credited the shooter a man and were no foul
};

// The index of a player in the by-player figures; -1 for NONE.
int playerIndex(TURN player);

// Men in play by kind: on the board or on their way back to a spot.
struct Counts {
    int blacks = 0;
    int whites = 0;
    int queens = 0;  // 1 while the queen is on the board or returning to it
    int total() const { return blacks + whites + queens; }
    int of(int colour) const { return colour == BLACK ? blacks : colour == WHITE ? whites : queens; }
};

struct MatchSetup {
    GAME_MODE mode = GAME_MODE::LOCAL;
    bool freestyle = true;
    bool international = false;  // needs freestyle false
    int p1Colour = WHITE;
    int p2Colour = BLACK;
    std::array<int, kMen> types{};
    std::array<bool, kMen> present{};
};

MatchState newMatch(const MatchSetup& setup);

bool inPlay(Place p);
Counts countInPlay(const MatchState& s);
Tally& tallyOf(MatchState& s, TURN player);
const Tally& tallyOf(const MatchState& s, TURN player);
int colourOf(const MatchState& s, TURN player);  // -1 for NONE
TURN opponentOf(TURN player);
// The waiting queen's index, or -1.
int waitingQueen(const MatchState& s);

// A man fell into a pocket during the running shot. Returns the combo cheer to show: 0 for none
// (the first man in a row), else the count from the second man on.
int manDropped(MatchState& s, int man);
void strikerDropped(MatchState& s);
// A man sent back (or undone) reached its spot.
void manArrived(MatchState& s, int man);

// Would pocketing this one man, alone, be a foul for the player on turn?
bool certainFoul(const MatchState& s, int man);

// No man is on its way back to a spot: the board is as the rules see it.
bool menSettled(const MatchState& s);

// The match ends when no men are left in play (freestyle) or a colour has none left
// (black-and-white); the winner has the greater tally of men (their own colour in
// black-and-white), ties going to player 2.
bool noMenLeft(const MatchState& s);
TURN winnerOf(const MatchState& s);
// The queen must be claimed next: show its ring.
bool queenMustBeClaimed(const MatchState& s);

}  // namespace rules
