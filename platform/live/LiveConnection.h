#pragma once
// The live matches' operations as a client sees them, one call at a time and waiting for the
// answer (over HTTP to the record service). The game never calls these on its main thread;
// LiveClient runs them on workers.
#include <string>
#include <vector>

#include "platform/live/LiveTypes.h"

namespace live {

class LiveConnection {
public:
    virtual ~LiveConnection() = default;

    virtual Reply<std::vector<RoomInfo>> rooms() = 0;
    // Joins (or renews the entry in) the queue of a room and variant; Matched at once when a
    // player was waiting there.
    virtual Reply<QueueState> joinQueue(int room, Variant variant) = 0;
    // Where the account stands, waiting up to `waitMs` for a match while it waits.
    virtual Reply<QueueState> queueState(int waitMs) = 0;
    virtual Reply<Ack> leaveQueue() = 0;
    virtual Reply<MatchView> match(const std::string& id) = 0;
    // The match's events after `after`, waiting up to `waitMs` for one when there is none yet.
    virtual Reply<std::vector<Event>> events(const std::string& id, int after, int waitMs) = 0;
    // The shot of the turn numbered `turn`; its events (the shot, and the end it brought).
    virtual Reply<std::vector<Event>> shoot(const std::string& id, int turn, const Shot& shot) = 0;
    // A smiley (`smiley` >= 0) or one of the game's lines.
    virtual Reply<Event> chat(const std::string& id, int smiley, const std::string& line) = 0;
    virtual Reply<Leaderboard> leaderboard() = 0;

    // Breaks off a call in flight on another thread (it answers Unavailable); for shutting down.
    virtual void cancel() {}
};

}  // namespace live
