#include "account/AuthDbManager.h"

#include "account/CloudQueue.h"

#include <chrono>
#include <utility>

#include "platform/Debug.h"
#include "platform/Network.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/record/RecordClient.h"
#include "platform/record/RecordConnection.h"
#include "platform/record/RecordSchema.h"
#include "progress/LocalStorage.h"
#include "progress/PlayerRating.h"
#include "progress/PlayerStats.h"
#include "progress/ProgressService.h"

// The record keeps the rating where and within what the game does.
static_assert(std::string_view(PlayerRating::RECORD_KEY) == record::kRatingKey);
static_assert(PlayerRating::MIN == record::kRatingMin && PlayerRating::MAX == record::kRatingMax);

using engine::Debug;
using record::Status;

// The reward cards' clock: the service's while an account is signed in, else the one before.
class AuthDbManager::ServiceClock : public engine::WallClock {
public:
    ServiceClock(const AuthDbManager& owner, engine::WallClock& device) : owner_(owner), device_(device) {}
    TimePoint now() const override {
        if (owner_.isSignedIn)
            if (auto ms = owner_.GetServerTime())
                return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(*ms)));
        return device_.now();
    }
    engine::WallClock& device() const { return device_; }

private:
    const AuthDbManager& owner_;
    engine::WallClock& device_;
};

namespace {

// Worth asking again later: the service could not be reached or asked for a pause.
bool passing(Status s) { return s == Status::Unavailable || s == Status::Failed || s == Status::RateLimited; }

}  // namespace

AuthDbManager::AuthDbManager() = default;
AuthDbManager::~AuthDbManager() { shutDown(); }

void AuthDbManager::Initialize() {
    if (queue_) return;
    Debug::require(bool(connect), "a cloud account without a record to connect to");
    queue_ = std::make_unique<CloudQueue>();
    clock_ = std::make_unique<ServiceClock>(*this, engine::WallClock::current());
    engine::WallClock::install(clock_.get());
}

bool AuthDbManager::connected() {
    if (auth_) return true;
    if (!queue_ || triedConnecting_) return false;
    // Only a sign-in opens the record: a guest's run never touches it.
    triedConnecting_ = true;
    std::unique_ptr<record::RecordConnection> connection = connect();
    if (!connection) {
        Debug::log("Cloud: no record to connect to; the account stays signed out");
        return false;
    }
    auth_ = std::make_unique<record::RecordClient>(std::move(connection));
    return true;
}

void AuthDbManager::onDestroy() { shutDown(); }

void AuthDbManager::shutDown() {
    configWanted_ = nullptr;  // whoever asked may be gone already
    if (ProgressService::instance().cloudRecord() == this) ProgressService::instance().setCloudRecord(nullptr);
    if (clock_ && &engine::WallClock::current() == clock_.get()) engine::WallClock::install(&clock_->device());
    if (queue_ && queue_->unsaved()) queue_->save();
    if (!auth_) return;
    // What is on its way gets a moment to arrive; anything else waits in the queue for the next run.
    if (!settled()) settle(1.5);
    auth_.reset();
}

bool AuthDbManager::settled() const {
    return !auth_ || (auth_->outstanding() == 0 && (!isSignedIn || queue_->empty()) && !(isSignedIn && readWanted_));
}

bool AuthDbManager::settle(double seconds) {
    if (!auth_) return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        retryAt_ = 0;
        update();
        if (settled()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        if (auth_->outstanding() == 0) return false;  // nothing more will come: stuck on a refusal
        auth_->settle(std::min(left, std::chrono::milliseconds(200)));
    }
}

bool AuthDbManager::due() const {
    return engine::Time::unscaledTime >= retryAt_ && (!overNetwork || engine::Network::reachable());
}

void AuthDbManager::later() { retryAt_ = engine::Time::unscaledTime + RETRY_SECONDS; }

void AuthDbManager::update() {
    // The numbers changed since the last frame are stored before anything is sent.
    if (queue_ && queue_->unsaved()) queue_->save();
    if (queue_ && queue_->empty()) emptySince_ = engine::Time::unscaledTime;
    if (auth_) auth_->pump();
    answerConfig();
    if (!auth_) return;
    if (!due()) return;
    // A login whose sign-in could not reach the service tries again.
    if (wantsAccount_ && !isSignedIn && !signingIn_) {
        loginWithFacebook();
        return;
    }
    if (!isSignedIn) return;
    if (!queue_->empty()) {
        flush();
        return;
    }
    if (readWanted_ && !sending_ && !reading_) readUserData();
}

void AuthDbManager::contact(Status status) { contactFailed_ = passing(status); }

bool AuthDbManager::unsynced() const {
    if (!queue_ || (!isSignedIn && !wantsAccount_)) return false;
    if (contactFailed_) return true;
    return !queue_->empty() && engine::Time::unscaledTime - emptySince_ >= UNSYNCED_AFTER;
}

void AuthDbManager::fetchConfig(ConfigDone done) {
    // Decided in the account's next update: by then a login remembered from an earlier run has begun
    // signing in.
    configWanted_ = std::move(done);
}

void AuthDbManager::answerConfig() {
    if (!configWanted_ || configAsked_) return;
    if (isSignedIn) {
        configAsked_ = true;
        auth_->config([this](const record::Reply<std::string>& r) {
            configAsked_ = false;
            contact(r.status);
            if (ConfigDone done = std::exchange(configWanted_, nullptr)) done(r.ok(), r.ok() ? r.value : r.message);
        });
        return;
    }
    if (signingIn_) return;
    ConfigDone done = std::exchange(configWanted_, nullptr);
    done(false, wantsAccount_ ? "the account could not sign in" : "no account is signed in");
}

void AuthDbManager::loginAnonymously() {
    if (signingIn_ || !connected()) return;
    signingIn_ = true;
    auth_->signInAnonymously([this](const record::Reply<record::Account>& r) {
        signingIn_ = false;
        contact(r.status);
        if (!r.ok()) {
            Debug::log("SignInAnonymouslyAsync encountered an error: " + r.message);
            return;
        }
        // The display name and the identifier: the identifier is the account's own, not for a log.
        Debug::log("User signed in successfully: " + r.value.displayName);
        AuthStateChanged(r.value);
    });
}

void AuthDbManager::loginWithFacebook() {
    if (isSignedIn || signingIn_) return;
    std::string token = socialToken ? socialToken() : LocalStorage::getInstance().AccessToken;
    if (token.empty() || !connected()) return;
    wantsAccount_ = true;
    signingIn_ = true;
    auth_->signInWithCredential(std::move(token), [this](const record::Reply<record::Account>& r) {
        signingIn_ = false;
        contact(r.status);
        if (!r.ok()) {
            // Signed out it stays; a service out of reach is asked again later, a refusal is final.
            if (passing(r.status))
                later();
            else
                wantsAccount_ = false;
            Debug::log("Cloud: the sign-in failed (" + std::string(record::statusCode(r.status)) + ")");
            return;
        }
        AuthStateChanged(r.value);
        LocalStorage& ls = LocalStorage::getInstance();
        updateUserProfile(ls.fbName, "");
        if (!ls.fbEmail.empty()) updateUserEmail(ls.fbEmail);
    });
}

void AuthDbManager::AuthStateChanged(const record::Account& account) {
    if (account.uid == user) return;
    isSignedIn = !account.uid.empty();
    user = account.uid;
    if (!isSignedIn) return;
    Debug::log("Signed in");
    // Waiting writes of another account (or of none) are not this one's to send.
    const std::string owner = CloudQueue::ownerTag(user);
    if (queue_->owner() != owner) queue_->restart(owner);
    readWanted_ = true;
    retryAt_ = 0;
    update();
}

void AuthDbManager::updateUserProfile(const std::string& name, const std::string& photoUrl) {
    if (!auth_ || !isSignedIn) return;
    auth_->updateProfile(name, photoUrl, [](const record::Reply<record::Account>& r) {
        Debug::log(r.ok() ? "User profile updated successfully." : "UpdateUserProfileAsync encountered an error: " + r.message);
    });
}

void AuthDbManager::updateUserEmail(const std::string& email) {
    if (!auth_ || !isSignedIn) return;
    auth_->updateEmail(email, [](const record::Reply<record::Account>& r) {
        Debug::log(r.ok() ? "User email updated successfully." : "UpdateEmailAsync encountered an error: " + r.message);
    });
}

void AuthDbManager::writeDataInUser(const std::string& node, const std::string& subNode, int value) {
    if (!queue_) return;
    // A player without an account keeps every number on the device alone.
    if (!isSignedIn && !wantsAccount_) return;
    queue_->add(node, subNode, value);
    // Stored and sent with whatever else this frame changes, as one transaction.
}

void AuthDbManager::flush() {
    if (sending_ || queue_->empty()) return;
    sending_ = true;
    std::vector<CloudQueue::Waiting> batch = queue_->waiting();
    auth_->writeMany(queue_->entries(), [this, batch](const record::Reply<record::Ack>& r) {
        sending_ = false;
        contact(r.status);
        if (r.ok()) {
            queue_->sent(batch);
        } else if (r.status == Status::Unauthorized) {
            // The session is gone (expired, or the account signed in elsewhere anew): sign in again.
            isSignedIn = false;
            user.clear();
            later();
        } else if (passing(r.status)) {
            later();
        } else {
            // The record refuses these numbers; sending them again would refuse them again.
            Debug::log("Cloud: the record refused a write (" + std::string(record::statusCode(r.status)) + "); dropped");
            queue_->sent(batch);
        }
    });
}

void AuthDbManager::readUserData() {
    if (!auth_ || !isSignedIn || user.empty() || reading_) return;
    reading_ = true;
    auth_->read([this](const record::Reply<record::Record>& r) {
        reading_ = false;
        contact(r.status);
        if (!r.ok()) {
            if (passing(r.status)) later();
            return;  // a faulted read changes nothing
        }
        readWanted_ = false;
        LocalStorage& ls = LocalStorage::getInstance();
        for (const auto& [group, keys] : r.value) {
            for (const auto& [key, value] : keys) {
                // A number changed on the device since the read was asked is newer than the record's.
                if (queue_->holds(group, key)) continue;
                int* into = key == PlayerStats::KEY_LEVELON              ? &ls.serverLevelOn
                            : key == PlayerStats::KEY_LEVELON2           ? &ls.serverLevelOn2
                            : key == PlayerStats::KEY_COINS              ? &ls.serverCoins
                            : key == PlayerStats::KEY_PLAYED             ? &ls.serverPlayed
                            : key == PlayerStats::KEY_WON                ? &ls.serverWon
                            : key == PlayerStats::KEY_LOST               ? &ls.serverLost
                            : key == PlayerStats::KEY_STREAKS            ? &ls.serverStreak
                            : key == PlayerStats::KEY_WINNINGS           ? &ls.serverWinnings
                            : key == PlayerStats::KEY_LOSSES             ? &ls.serverLosses
                            : key == PlayerStats::KEY_LEVELPROGRESS      ? &ls.serverLevelProgress
                            : key == PlayerStats::KEY_REWARD_COLLECTED   ? &ls.serverRewardCollected
                            : key == PlayerStats::KEY_BEASTSTREAK        ? &ls.serverBestStreak
                            : key == PlayerRating::RECORD_KEY            ? &ls.serverRating
                                                                         : nullptr;
                if (into) *into = value;
            }
        }
    });
}

std::optional<std::int64_t> AuthDbManager::GetServerTime() const {
    if (!auth_) return std::nullopt;
    return auth_->serviceTimeMs();
}
