/*
 * Applies the Elo formula to the player's rating and checks the stored one on reading.
 */
#include "progress/PlayerRating.h"

#include <algorithm>
#include <cmath>

#include "progress/ComputerLevel.h"
#include "progress/PrefKeys.h"

int PlayerRating::initial() { return ComputerLevel::ratingOf(AI_LEVEL::CLUB_BEGINNER); }

int PlayerRating::stored() {
    const int r = PrefKeys::readInt(KEY);
    return r >= MIN && r <= MAX ? r : initial();  // a value no match could have left
}

int PlayerRating::after(int rating, int opponent, bool won) {
    // For 1000 against 1400, expected is 1/11, about 0.09: a win gives 1029, a loss 997.
    const double expected = 1.0 / (1.0 + std::pow(10.0, double(opponent - rating) / 400.0));
    const double moved = double(rating) + K * ((won ? 1.0 : 0.0) - expected);
    return std::clamp(int(std::lround(moved)), MIN, MAX);
}
