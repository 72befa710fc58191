#pragma once
// The player's rating against the computer, Elo-style on the same scale as the ladder's rungs: it
// starts at a club beginner's and moves with every decided match against the computer, in the
// match's one committed result.
#include <string>

struct PlayerRating {
    static inline const std::string KEY = "player_rating";
    static constexpr const char* RECORD_KEY = "rt";  // its place in the account's record
    static constexpr int MIN = 100, MAX = 4000;  // what the store may hold
    static constexpr int K = 32;                  // the most one match moves it

    // A new player's: the Club Beginner rung's.
    static int initial();
    // The stored rating; a new player's when none is stored.
    static int stored();
    // The rating after a match against an opponent of `opponent`: won or lost. Kept within MIN..MAX.
    static int after(int rating, int opponent, bool won);
};
