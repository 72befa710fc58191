// Which player this device is in a match against a person, and the half turn of the board for the
// service's player 2: a shot sent and a shot played back are the same shot, seen from either side.
#include <gtest/gtest.h>

#include <cmath>

#include "match/LiveDriver.h"
#include "online/OnlineLeaderboard.h"
#include "platform/live/LiveTypes.h"

namespace {

struct SeatCase {
    int you;
    live::Shot local;
    live::Shot service;
};

TEST(LiveSeat, TheServicesPlayerTwoSeesTheBoardTurnedHalfATurn) {
    const SeatCase cases[] = {
        {1, {0.5f, 30.0f, 5000.0f}, {0.5f, 30.0f, 5000.0f}},
        {1, {-1.2f, 190.0f, 200.0f}, {-1.2f, -170.0f, 200.0f}},  // a facing past a half turn comes back within one
        {2, {0.5f, 30.0f, 5000.0f}, {-0.5f, -150.0f, 5000.0f}},
        {2, {-1.2f, -170.0f, 18000.0f}, {1.2f, 10.0f, 18000.0f}},
        {2, {0.0f, 0.0f, 900.0f}, {0.0f, 180.0f, 900.0f}},
    };
    for (const SeatCase& c : cases) {
        const LiveSeat seat{c.you};
        const live::Shot sent = seat.toService(c.local);
        EXPECT_FLOAT_EQ(sent.x, c.service.x) << c.you << " " << c.local.heading;
        EXPECT_NEAR(sent.heading, c.service.heading, 1e-4) << c.you << " " << c.local.heading;
        EXPECT_EQ(sent.power, c.service.power);
        // Played back on this board, the service's shot is the one aimed here.
        const live::Shot back = seat.toLocal(sent);
        EXPECT_FLOAT_EQ(back.x, c.local.x);
        EXPECT_NEAR(std::remainder(back.heading - c.local.heading, 360.0f), 0.0f, 1e-4);
    }
    const auto [x, z] = LiveSeat{2}.toLocal(1.0f, -2.19f);
    EXPECT_FLOAT_EQ(x, -1.0f);
    EXPECT_FLOAT_EQ(z, 2.19f);
    EXPECT_EQ(LiveSeat{1}.toLocal(1.0f, -2.19f), std::make_pair(1.0f, -2.19f));
}

TEST(LiveSeat, ThisDevicesPlayerIsAlwaysTheLocalPlayerOne) {
    for (int you : {1, 2}) {
        const LiveSeat seat{you};
        EXPECT_EQ(seat.localPlayer(you), TURN::PLAYER_1);
        EXPECT_EQ(seat.localPlayer(3 - you), TURN::PLAYER_2);
        EXPECT_EQ(seat.localPlayer(0), TURN::NONE);  // no one: a match over, a draw of nobody
        EXPECT_EQ(seat.servicePlayer(TURN::PLAYER_1), you);
        EXPECT_EQ(seat.servicePlayer(TURN::PLAYER_2), 3 - you);
        EXPECT_EQ(seat.servicePlayer(TURN::NONE), 0);
    }
}

TEST(OnlineLeaderboard, ALineGivesRankNameWinsAndWinnings) {
    EXPECT_EQ(OnlineLeaderboard::lineOf({1, "Asha", 1, 1000}), "1. Asha   1 win   1,000");
    EXPECT_EQ(OnlineLeaderboard::lineOf({12, "Ravi", 3, 26000}), "12. Ravi   3 wins   26,000");
}

}  // namespace
