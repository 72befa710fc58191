#pragma once
// Live matches for the game's main thread, the way RecordClient carries the record: every
// operation is asked now and answered later. One worker carries the requests (queue, shots,
// chat, views) one after the other in the order asked; a second follows a match, long-polling
// its events from the last one seen, so a shot or a chat line never waits behind a poll. The
// answers and the events wait until the engine's frame calls pump(), which runs them on the main
// thread. A follower that loses the service tries again with a growing pause and asks for what it
// missed; it stops by itself after the match's End event.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/live/LiveConnection.h"
#include "platform/record/AsyncWorker.h"

namespace live {

class LiveClient {
public:
    template <class T>
    using Done = std::function<void(const Reply<T>&)>;
    using OnEvent = std::function<void(const Event&)>;
    // Tells the game the follower cannot reach the service (and, once Ok, that it can again).
    using OnTrouble = std::function<void(const Reply<Ack>&)>;

    // `commands` and `follower`: two connections acting for the same account.
    LiveClient(std::unique_ptr<LiveConnection> commands, std::unique_ptr<LiveConnection> follower);
    ~LiveClient();
    LiveClient(const LiveClient&) = delete;
    LiveClient& operator=(const LiveClient&) = delete;

    void rooms(Done<std::vector<RoomInfo>> done);
    void joinQueue(int room, Variant variant, Done<QueueState> done);
    void queueState(int waitMs, Done<QueueState> done);
    void leaveQueue(Done<Ack> done = {});
    void match(std::string id, Done<MatchView> done);
    void shoot(std::string id, int turn, Shot shot, Done<std::vector<Event>> done);
    void chat(std::string id, int smiley, std::string line, Done<Event> done = {});
    void leaderboard(Done<Leaderboard> done);

    // Follows the match's events after `after`: each reaches `onEvent` once, in order, through
    // pump(). Following another match, or again, replaces the one followed.
    void follow(std::string id, int after, OnEvent onEvent, OnTrouble onTrouble = {});
    void unfollow();
    // The last event handed out of the match followed.
    int lastSeq() const { return lastSeq_; }

    // Runs the answers and events that have arrived; how many ran. Main thread only.
    int pump();
    // Pumps as they arrive until `done()` holds; false if `timeout` passed first. For tests and
    // the end of a run: a frame never waits.
    bool settle(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    std::size_t outstanding() const { return outstanding_; }
    // The service's clock now, from its last answer and this machine's steady clock since.
    std::optional<std::int64_t> serviceTimeMs() const;

private:
    struct Answer {
        std::int64_t serverTime = 0;
        std::chrono::steady_clock::time_point receivedAt;
        bool command = true;  // counted in outstanding_
        std::function<void()> run;
    };
    template <class T, class Call>
    void ask(Call call, Done<T> done);
    void followLoop();

    std::unique_ptr<LiveConnection> commands_;
    std::unique_ptr<LiveConnection> follower_;
    // Carries the commands; the follower's events join their answers.
    record::AsyncWorker<Answer> commandWorker_;
    std::mutex mutex_;
    std::condition_variable followChanged_;
    bool stopping_ = false;
    // What the follower follows; `generation` tells its events from an earlier follow's.
    struct Following {
        std::string id;
        int after = 0;
        std::uint64_t generation = 0;
        bool active = false;
    } following_;
    std::thread followWorker_;

    // Main thread only.
    std::size_t outstanding_ = 0;
    std::uint64_t generation_ = 0;
    OnEvent onEvent_;
    OnTrouble onTrouble_;
    int lastSeq_ = 0;
    std::int64_t lastServerTime_ = 0;
    std::chrono::steady_clock::time_point lastServerTimeAt_;
};

}  // namespace live
