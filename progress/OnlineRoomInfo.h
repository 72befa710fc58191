#pragma once
// The room chosen for the coming online match.

struct OnlineRoomInfo {
    int roomId = -1;    // index of the room card, 0 to 3
    int roomCost = 0;   // entry fee in coins
    int roomPrize = 0;  // coins paid on a win
    int roomLevel = 0;  // carried along, unused
};
