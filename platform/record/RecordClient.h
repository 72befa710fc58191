#pragma once
// The record for the game's main thread: every operation is asked now and answered later. A worker
// thread carries the requests one after the other, in the order asked, over whichever connection
// it was given (the service or the embedded record); the answers wait until the engine's frame
// calls pump(), which runs them on the main thread. The game never waits for the network.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/record/AsyncWorker.h"
#include "platform/record/RecordConnection.h"

namespace record {

class RecordClient {
public:
    template <class T>
    using Done = std::function<void(const Reply<T>&)>;

    explicit RecordClient(std::unique_ptr<RecordConnection> connection);
    // Finishes the request in flight (its answer is dropped) and drops the ones not yet sent.
    ~RecordClient();
    RecordClient(const RecordClient&) = delete;
    RecordClient& operator=(const RecordClient&) = delete;

    void signInAnonymously(Done<Account> done);
    void signInWithCredential(std::string credential, Done<Account> done);
    void signOut(Done<Ack> done);
    void currentAccount(Done<Account> done);
    void updateProfile(std::string displayName, std::string photoUrl, Done<Account> done);
    void updateEmail(std::string email, Done<Account> done);
    void write(std::string group, std::string key, std::int32_t value, Done<Ack> done = {});
    void writeMany(std::vector<Entry> entries, Done<Ack> done = {});
    void read(Done<Record> done);
    void config(Done<std::string> done);

    // Runs the answers that have arrived, in the order asked; how many ran. Main thread only.
    int pump();
    // Runs answers as they arrive until none is outstanding; false if `timeout` passed first.
    // For tests and for the end of a run: a frame never waits.
    bool settle(std::chrono::milliseconds timeout);
    // Asked and not yet answered through pump().
    std::size_t outstanding() const { return outstanding_; }

    // The signed-in account as of the answers pumped so far; empty when none.
    const std::string& uid() const { return uid_; }
    // The service's clock now (milliseconds since the Unix epoch): its last answer's time plus
    // the time passed since on this machine's steady clock. Nothing before the first answer.
    std::optional<std::int64_t> serviceTimeMs() const;

private:
    struct Answer {
        std::int64_t serverTime = 0;
        std::chrono::steady_clock::time_point receivedAt;
        std::function<void()> run;
    };

    template <class T, class Call>
    void ask(Call call, Done<T> done);
    Done<Account> signingIn(Done<Account> done);

    std::unique_ptr<RecordConnection> connection_;  // the worker's alone once it runs
    AsyncWorker<Answer> worker_;

    // Main thread only.
    std::size_t outstanding_ = 0;
    std::string uid_;
    std::int64_t lastServerTime_ = 0;
    std::chrono::steady_clock::time_point lastServerTimeAt_;
};

}  // namespace record
