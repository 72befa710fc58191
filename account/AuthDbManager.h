#pragma once
// The cloud account and its record of numbers: the coin balance, the statistics and the levels
// reached, under "X" / account / group / key. Every request runs on the record client's worker and
// its answer continues here, on the main thread, in the frame: the game never waits for it.
//
// A change of a number is queued in the preference store first and sent from there, in order, as
// soon as the account is signed in and the service answers; the record is read only once nothing
// is waiting, so what it holds is never older than the device. While signed in, the reward cards'
// clock is the service's.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Object.h"
#include "progress/CloudRecord.h"

namespace record {
class RecordClient;
class RecordConnection;
struct Account;
enum class Status;
}  // namespace record

class CloudQueue;

class AuthDbManager : public engine::Component, public CloudRecord {
public:
    // How long a refused or unanswered request waits before it is tried again (game seconds).
    static constexpr double RETRY_SECONDS = 5.0;

    AuthDbManager();
    ~AuthDbManager() override;

    // Handed in by the scene that makes it: the service, or the embedded record on the device.
    std::function<std::unique_ptr<record::RecordConnection>()> connect;
    // The record is reached over the network (the service), not on the device (the embedded one).
    bool overNetwork = false;
    // The social login's access token now (a fresh one each time it is asked); empty: none.
    std::function<std::string()> socialToken;

    std::string user;  // the signed-in account's identifier; empty when none
    bool isSignedIn = false;

    void start() override { Initialize(); }
    void update() override;
    // Pumped every frame while the service is asked; otherwise its retries wait long enough.
    bool animates() const override { return signingIn_ || sending_ || reading_; }
    void onDestroy() override;

    void Initialize();
    void loginAnonymously();
    void loginWithFacebook();
    void updateUserProfile(const std::string& name, const std::string& photoUrl);
    void updateUserEmail(const std::string& email);
    void writeDataInUser(const std::string& node, const std::string& subNode, int value) override;
    void readUserData();
    // The record service's remote configuration, asked with this account's own session once it
    // has signed in. A run with no account to sign in (a guest), or whose sign-in failed, is
    // answered false without asking: the service hands its configuration to sessions only, and a
    // session made for it would leave one more account behind at every start. `done` runs on the
    // main thread, in a later frame, with the JSON text or why there is none.
    using ConfigDone = std::function<void(bool ok, const std::string& textOrWhy)>;
    void fetchConfig(ConfigDone done);

    // The service's clock now, milliseconds of the Unix clock; nothing before its first answer.
    std::optional<std::int64_t> GetServerTime() const;
    void showMessagePopup() {}
    void hideMessagePopup() {}

    // What the player is told on the top bar: the record is behind the device. An account is
    // signed in (or is to be) and its last contact with the record failed, or a change has waited
    // longer than a moment to be sent. Never for a guest.
    static constexpr double UNSYNCED_AFTER = 1.0;  // seconds a change may wait unremarked
    bool unsynced() const;

    // Nothing asked and unanswered, nothing waiting to be sent.
    bool settled() const;
    // For the end of a run and for tests: runs answers until settled or the time is up.
    bool settle(double seconds);
    const CloudQueue& queue() const { return *queue_; }

private:
    class ServiceClock;

    void shutDown();
    bool connected();
    void AuthStateChanged(const record::Account& account);
    void signInWith(std::string credential, bool social);
    void flush();
    bool due() const;
    void later();
    void answerConfig();
    void contact(record::Status status);

    std::unique_ptr<record::RecordClient> auth_;
    std::unique_ptr<ServiceClock> clock_;
    std::unique_ptr<CloudQueue> queue_;
    bool triedConnecting_ = false;
    bool signingIn_ = false;
    bool wantsAccount_ = false;  // a login exists: the account is to be signed in, now or once it can be
    bool sending_ = false;
    bool readWanted_ = false;
    bool reading_ = false;
    double retryAt_ = 0;
    bool contactFailed_ = false;  // the last answer of the record was that it could not be reached
    double emptySince_ = 0;       // when the queue was last seen empty (unscaled seconds)
    ConfigDone configWanted_;     // asked for and not yet answered
    bool configAsked_ = false;
};
