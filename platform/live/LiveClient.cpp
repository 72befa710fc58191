/*
 * Runs match requests on one worker and polls a match's events on a thread of its own; both bring
 * their results back as closures that run inside pump(). The follower works on a copy of
 * following_, which mutex_ guards together with stopping_. Each follow() and unfollow() takes a
 * new generation, and a follower's closure made for an earlier one does nothing when it runs.
 * Within a generation, lastSeq_ drops events that came twice. The callbacks, outstanding_ and the
 * clock fields need no lock, because they belong to the thread that calls pump() and the public
 * methods.
 */
#include "platform/live/LiveClient.h"

#include <algorithm>
#include <utility>

namespace live {

namespace {

constexpr int kPollWaitMs = 15000;  // under the service's longest hold, so a poll never times out
constexpr auto kFirstPause = std::chrono::milliseconds(250);
constexpr auto kLongestPause = std::chrono::milliseconds(4000);

// Outcomes that end a follow; any other failure is tried again after a pause.
bool permanent(Outcome o) {
    return o == Outcome::Unauthorized || o == Outcome::Forbidden || o == Outcome::NotFound || o == Outcome::BadRequest;
}

}  // namespace

LiveClient::LiveClient(std::unique_ptr<LiveConnection> commands, std::unique_ptr<LiveConnection> follower)
    : commands_(std::move(commands)), follower_(std::move(follower)) {
    // Started in the body, once the members exist, since followLoop() uses mutex_, following_ and
    // commandWorker_ from its own thread.
    followWorker_ = std::thread([this] { followLoop(); });
}

LiveClient::~LiveClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so the follower cannot test its wait condition, miss the notify
        // below and sleep on.
        stopping_ = true;
    }
    commandWorker_.close();
    followChanged_.notify_all();
    // Without the cancels, the joins could wait out a poll of up to 15 seconds.
    follower_->cancel();
    commands_->cancel();
    commandWorker_.join();
    followWorker_.join();
}

void LiveClient::followLoop() {
    auto pause = kFirstPause;
    std::uint64_t troubledGeneration = 0;  // the follow whose trouble was told already
    for (;;) {
        Following f;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            followChanged_.wait(lock, [this] { return stopping_ || following_.active; });
            if (stopping_) return;
            // Copied so the poll runs without the lock, leaving follow() and unfollow() free to
            // change following_ meanwhile.
            f = following_;
        }
        // True when the last poll failed for this same follow. Generations start at 1, so the 0
        // set after a success matches none.
        bool troubled = troubledGeneration == f.generation;
        Reply<std::vector<Event>> r = follower_->events(f.id, f.after, kPollWaitMs);
        Answer a;
        a.command = false;
        a.serverTime = r.serverTime;
        // Taken on arrival, not in pump(), so time spent in the queue does not put serviceTimeMs()
        // behind.
        a.receivedAt = std::chrono::steady_clock::now();
        if (r.ok()) {
            bool ended = std::any_of(r.value.begin(), r.value.end(), [](const Event& e) { return e.kind == EventKind::End; });
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // If the follow was replaced during the poll, this reply must not move the new
                // one's position.
                if (following_.generation == f.generation) {
                    // Only the last event is looked at, so this relies on the batch being in seq
                    // order; max keeps the position from going back.
                    if (!r.value.empty()) following_.after = std::max(following_.after, r.value.back().seq);
                    if (ended) following_.active = false;
                }
            }
            bool recovered = troubled;
            troubledGeneration = 0;
            pause = kFirstPause;
            // The events move out only now, after `ended` and the position were read from them.
            a.run = [this, gen = f.generation, events = std::move(r.value), recovered, serverTime = r.serverTime] {
                if (gen != generation_) return;
                if (recovered && onTrouble_) onTrouble_(Reply<Ack>{Outcome::Ok, {}, serverTime, {}});
                for (const Event& e : events) {
                    if (e.seq <= lastSeq_) continue;  // asked again after a cut: seen already
                    lastSeq_ = e.seq;
                    if (onEvent_) onEvent_(e);
                }
            };
            commandWorker_.deliver(std::move(a));
            continue;
        }
        bool stop = permanent(r.outcome);
        if (stop) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (following_.generation == f.generation) following_.active = false;
        }
        // Trouble is told once per outage: for Unavailable, Unavailable, Ok the game hears the
        // first and the Ok. A permanent outcome is told even after an earlier one, because it ends
        // the follow.
        if (!troubled || stop) {
            a.run = [this, gen = f.generation, r] {
                if (gen == generation_ && onTrouble_) onTrouble_(Reply<Ack>{r.outcome, r.message, r.serverTime, {}});
            };
            commandWorker_.deliver(std::move(a));
        }
        troubledGeneration = f.generation;
        std::unique_lock<std::mutex> lock(mutex_);
        // Failures in a row wait 250, 500, 1000, 2000, then 4000 ms; a new follow, unfollow() or
        // shutdown ends the wait early.
        followChanged_.wait_for(lock, pause, [&] { return stopping_ || following_.generation != f.generation; });
        pause = std::min(pause * 2, std::chrono::duration_cast<std::chrono::milliseconds>(kLongestPause));
    }
}

template <class T, class Call>
void LiveClient::ask(Call call, Done<T> done) {
    commandWorker_.post([this, call = std::move(call), done = std::move(done)]() mutable {
        // Shared, so copies of the `run` function hold one reply instead of duplicating it.
        auto reply = std::make_shared<Reply<T>>(call(*commands_));
        Answer a;
        a.serverTime = reply->serverTime;
        a.receivedAt = std::chrono::steady_clock::now();
        a.run = [reply, done = std::move(done)] {
            if (done) done(*reply);
        };
        return a;
    });
    // The matching decrement happens in pump() on this same thread, so it cannot come before this
    // line.
    ++outstanding_;
}

void LiveClient::rooms(Done<std::vector<RoomInfo>> done) {
    ask<std::vector<RoomInfo>>([](LiveConnection& c) { return c.rooms(); }, std::move(done));
}

void LiveClient::joinQueue(int room, Variant variant, Done<QueueState> done) {
    ask<QueueState>([room, variant](LiveConnection& c) { return c.joinQueue(room, variant); }, std::move(done));
}

void LiveClient::queueState(int waitMs, Done<QueueState> done) {
    ask<QueueState>([waitMs](LiveConnection& c) { return c.queueState(waitMs); }, std::move(done));
}

void LiveClient::leaveQueue(Done<Ack> done) {
    ask<Ack>([](LiveConnection& c) { return c.leaveQueue(); }, std::move(done));
}

void LiveClient::match(std::string id, Done<MatchView> done) {
    ask<MatchView>([id = std::move(id)](LiveConnection& c) { return c.match(id); }, std::move(done));
}

void LiveClient::shoot(std::string id, int turn, Shot shot, Done<std::vector<Event>> done) {
    ask<std::vector<Event>>([id = std::move(id), turn, shot](LiveConnection& c) { return c.shoot(id, turn, shot); },
                            std::move(done));
}

void LiveClient::chat(std::string id, int smiley, std::string line, Done<Event> done) {
    ask<Event>([id = std::move(id), smiley, line = std::move(line)](LiveConnection& c) { return c.chat(id, smiley, line); },
               std::move(done));
}

void LiveClient::leaderboard(Done<Leaderboard> done) {
    ask<Leaderboard>([](LiveConnection& c) { return c.leaderboard(); }, std::move(done));
}

void LiveClient::follow(std::string id, int after, OnEvent onEvent, OnTrouble onTrouble) {
    onEvent_ = std::move(onEvent);
    onTrouble_ = std::move(onTrouble);
    lastSeq_ = after;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        following_ = {std::move(id), after, ++generation_, true};
    }
    followChanged_.notify_all();
    follower_->cancel();  // a poll of the match followed before ends now
}

void LiveClient::unfollow() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        following_.active = false;
        // The new generation also silences events already queued for pump() and cuts a retry pause
        // short.
        following_.generation = ++generation_;
    }
    onEvent_ = {};
    onTrouble_ = {};
    followChanged_.notify_all();
    follower_->cancel();
}

int LiveClient::pump() {
    // Takes the whole batch first, so a request made by a callback is answered in a later pump().
    std::deque<Answer> ready = commandWorker_.take();
    int ran = 0;
    for (Answer& a : ready) {
        if (a.serverTime > 0) {
            lastServerTime_ = a.serverTime;
            lastServerTimeAt_ = a.receivedAt;
        }
        // Lowered before the callback runs, so outstanding() read from inside it no longer counts
        // its own request.
        if (a.command) --outstanding_;
        ++ran;
        a.run();
    }
    return ran;
}

bool LiveClient::settle(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    pump();
    while (!done()) {
        if (!commandWorker_.waitForAnswer(deadline)) return false;
        pump();
    }
    return true;
}

std::optional<std::int64_t> LiveClient::serviceTimeMs() const {
    if (lastServerTime_ == 0) return std::nullopt;
    auto passed = std::chrono::steady_clock::now() - lastServerTimeAt_;
    // With a last answer of 5000 received 300 ms ago, this gives 5300.
    return lastServerTime_ + std::chrono::duration_cast<std::chrono::milliseconds>(passed).count();
}

}  // namespace live
