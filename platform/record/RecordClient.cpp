/*
 * Turns blocking connection calls into jobs for one worker thread and hands their replies back on
 * the thread that calls pump(). Each operation packs its arguments into a job; the worker runs it
 * and queues an Answer holding the reply and its callback. Only pump(), directly or through
 * settle(), runs those callbacks and changes the uid and the clock reading, so these need no lock.
 * The connection is touched by the worker's jobs alone.
 */
#include "platform/record/RecordClient.h"

#include <utility>

namespace record {

RecordClient::RecordClient(std::unique_ptr<RecordConnection> connection) : connection_(std::move(connection)) {}

// Joined here, before any member goes, because a job in flight still uses connection_. Callbacks
// not yet pumped are destroyed without being run.
RecordClient::~RecordClient() {
    worker_.close();
    worker_.join();
}

template <class T, class Call>
void RecordClient::ask(Call call, Done<T> done) {
    // Runs on the worker. A job runs at most once, so `done` may be moved on out of it; `mutable`
    // is what permits that.
    worker_.post([this, call = std::move(call), done = std::move(done)]() mutable {
        auto reply = std::make_shared<Reply<T>>(call(*connection_));
        Answer a;
        a.serverTime = reply->serverTime;
        // Stamped on arrival rather than in pump(), so a slow frame does not skew serviceTimeMs().
        a.receivedAt = std::chrono::steady_clock::now();
        // std::function needs a copyable callable, and the shared pointer lets copies share one
        // reply.
        a.run = [reply, done = std::move(done)] {
            if (done) done(*reply);
        };
        return a;
    });
    // Counting after the post is no race: only pump(), on this same thread, counts down.
    ++outstanding_;
}

// Sets uid_ before calling `done`, so the callback already sees the new uid(). A failed sign-in
// leaves the old one.
RecordClient::Done<Account> RecordClient::signingIn(Done<Account> done) {
    return [this, done = std::move(done)](const Reply<Account>& r) {
        if (r.ok()) uid_ = r.value.uid;
        if (done) done(r);
    };
}

void RecordClient::signInAnonymously(Done<Account> done) {
    ask<Account>([](RecordConnection& c) { return c.signInAnonymously(); }, signingIn(std::move(done)));
}

void RecordClient::signInWithCredential(std::string credential, Done<Account> done) {
    ask<Account>([credential = std::move(credential)](RecordConnection& c) { return c.signInWithCredential(credential); },
                 signingIn(std::move(done)));
}

void RecordClient::signOut(Done<Ack> done) {
    ask<Ack>([](RecordConnection& c) { return c.signOut(); },
             Done<Ack>([this, done = std::move(done)](const Reply<Ack>& r) {
                 if (r.ok()) uid_.clear();
                 if (done) done(r);
             }));
}

void RecordClient::currentAccount(Done<Account> done) {
    ask<Account>([](RecordConnection& c) { return c.currentAccount(); }, std::move(done));
}

void RecordClient::updateProfile(std::string displayName, std::string photoUrl, Done<Account> done) {
    ask<Account>([displayName = std::move(displayName), photoUrl = std::move(photoUrl)](RecordConnection& c) {
        return c.updateProfile(displayName, photoUrl);
    }, std::move(done));
}

void RecordClient::updateEmail(std::string email, Done<Account> done) {
    ask<Account>([email = std::move(email)](RecordConnection& c) { return c.updateEmail(email); }, std::move(done));
}

void RecordClient::write(std::string group, std::string key, std::int32_t value, Done<Ack> done) {
    ask<Ack>([group = std::move(group), key = std::move(key), value](RecordConnection& c) {
        return c.write(group, key, value);
    }, std::move(done));
}

void RecordClient::writeMany(std::vector<Entry> entries, Done<Ack> done) {
    ask<Ack>([entries = std::move(entries)](RecordConnection& c) { return c.writeMany(entries); }, std::move(done));
}

void RecordClient::read(Done<Record> done) {
    ask<Record>([](RecordConnection& c) { return c.read(); }, std::move(done));
}

void RecordClient::config(Done<std::string> done) {
    ask<std::string>([](RecordConnection& c) { return c.config(); }, std::move(done));
}

int RecordClient::pump() {
    // Takes the whole queue at once, so callbacks run without the worker's lock and may post new
    // requests.
    std::deque<Answer> ready = worker_.take();
    int ran = 0;
    for (Answer& a : ready) {
        if (a.serverTime > 0) {
            lastServerTime_ = a.serverTime;
            lastServerTimeAt_ = a.receivedAt;
        }
        // Counted down before the callback, which therefore does not find itself among the
        // outstanding.
        --outstanding_;
        ++ran;
        a.run();  // may ask again: that lands behind, for a later pump
    }
    return ran;
}

bool RecordClient::settle(std::chrono::milliseconds timeout) {
    // One deadline for the whole wait, however many answers come. Requests made by callbacks are
    // waited for too.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (outstanding_ > 0) {
        if (!worker_.waitForAnswer(deadline)) return false;
        pump();
    }
    return true;
}

std::optional<std::int64_t> RecordClient::serviceTimeMs() const {
    if (lastServerTime_ == 0) return std::nullopt;
    // Measured on the steady clock, so changing the device's time has no effect: an answer stamped
    // 1000000 and received 2500 ms ago gives 1002500.
    auto passed = std::chrono::steady_clock::now() - lastServerTimeAt_;
    return lastServerTime_ + std::chrono::duration_cast<std::chrono::milliseconds>(passed).count();
}

}  // namespace record
