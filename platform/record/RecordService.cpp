/*
 * Carries out the record's operations on a RecordStore: it checks the input, calls the store and
 * turns the store's status into a Reply with a message and the time. Signing in creates or finds
 * an account and starts a session, whose token authenticate() later turns back into a uid. The
 * account and record methods take that uid as already proven, so a caller must authenticate first.
 * Sessions are stored under a hash of the token, and expired ones are cleared out in passing
 * during sign-ins.
 */
#include "platform/record/RecordService.h"

#include <chrono>
#include <map>
#include <utility>

#include "platform/record/RecordSchema.h"
#include "platform/record/SocialCredential.h"
#include "platform/record/Tokens.h"

namespace record {

namespace {

constexpr const char* kProvider = "social";
constexpr std::int64_t kSweepEveryMs = 60 * 1000;
const char* const kStorageDown = "the record's storage is unavailable";

}  // namespace

std::int64_t systemClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The JSON library reads a list of pairs that each begin with a string as an object, so this
// yields two members, not nested arrays.
nlohmann::json RecordService::defaultConfig() { return {{"r1", ""}, {"rp1", ""}}; }

RecordService::RecordService(RecordStore& store, Settings settings, Clock clock)
    : store_(store), settings_(std::move(settings)), clock_(std::move(clock)) {}

// Replies are built here so that each carries the service's time, refusals included. The value is
// left at its default for the caller to fill.
template <class T>
Reply<T> RecordService::answer(Status status, std::string message) const {
    Reply<T> r;
    r.status = status;
    r.message = std::move(message);
    r.serverTime = clock_();
    return r;
}

// Removes expired sessions at most once per kSweepEveryMs. With the last sweep at 100000, a call
// at 159999 returns at once and one at 160000 sweeps. If several threads get that far together,
// the exchange succeeds for one of them and the others leave.
void RecordService::sweepSessions(std::int64_t now) {
    std::int64_t last = lastSweep_.load();
    // The new time is set before the removal runs, so other sign-ins do not start a second sweep
    // meanwhile.
    if (now - last < kSweepEveryMs || !lastSweep_.compare_exchange_strong(last, now)) return;
    store_.removeExpiredSessions(now);  // a failure leaves them for the next sweep
}

// Last step of both kinds of sign-in. An empty token means that no randomness was to be had, and
// no session is stored then.
Reply<Session> RecordService::startSession(Account account, std::int64_t now) {
    std::string token = newSessionToken();
    if (token.empty()) return answer<Session>(Status::Failed, "no random source for a session token");
    std::int64_t expires = now + settings_.sessionLifetimeMs;
    // The store gets only the token's hash; the token itself leaves in the reply and cannot be
    // read back later. This line needs account.uid, so the account is moved only afterwards.
    if (store_.addSession(sessionTokenHash(token), account.uid, expires) != StoreStatus::Ok)
        return answer<Session>(Status::Unavailable, kStorageDown);
    auto r = answer<Session>(Status::Ok);
    r.value.account = std::move(account);
    r.value.token = std::move(token);
    r.value.expiresAt = expires;
    return r;
}

Reply<Session> RecordService::signInAnonymously() {
    std::int64_t now = clock_();
    sweepSessions(now);
    // The reply's account is this local one, not read back from the store: beyond the uid it holds
    // only defaults.
    Account account;
    account.uid = newAccountId();
    if (account.uid.empty()) return answer<Session>(Status::Failed, "no random source for an account");
    if (store_.createAccount(account.uid, now) != StoreStatus::Ok) return answer<Session>(Status::Unavailable, kStorageDown);
    return startSession(std::move(account), now);
}

Reply<Session> RecordService::signInWithCredential(std::string_view credential) {
    // Comes before any verification, so without a configured secret no credential is ever checked,
    // let alone accepted.
    if (settings_.socialSecret.empty())
        return answer<Session>(Status::NotConfigured, "social sign-in is not set up on this service");
    std::int64_t now = clock_();
    // The clock counts milliseconds and the verification is given whole seconds: 61500 becomes 61.
    std::optional<SocialClaims> claims = verifySocialCredential(settings_.socialSecret, credential, now / 1000);
    if (!claims) return answer<Session>(Status::Unauthorized, "the social credential is not valid or has expired");
    sweepSessions(now);
    // Made before the store is asked, because linkedAccount is handed a fresh id along with the
    // subject. The session is then started for the uid in `account`, as the store filled it in,
    // and not for newUid.
    std::string newUid = newAccountId();
    if (newUid.empty()) return answer<Session>(Status::Failed, "no random source for an account");
    Account account;
    if (store_.linkedAccount(kProvider, claims->subject, newUid, now, account) != StoreStatus::Ok)
        return answer<Session>(Status::Unavailable, kStorageDown);
    return startSession(std::move(account), now);
}

Reply<std::string> RecordService::authenticate(std::string_view token) {
    // Text that does not have a token's form is refused before it costs a hash and a query.
    if (!looksLikeSessionToken(token))
        return answer<std::string>(Status::Unauthorized, "a session token is required");
    auto r = answer<std::string>(Status::Ok);
    // The reply is built first so that the time it reports is also the one the store is given for
    // the session's expiry.
    switch (store_.sessionAccount(sessionTokenHash(token), r.serverTime, r.value)) {
        case StoreStatus::Ok: return r;
        case StoreStatus::Missing:
            // Unknown and expired tokens get the same answer, and it is Unauthorized rather than
            // NotFound, since what is lacking is a valid sign-in.
            return answer<std::string>(Status::Unauthorized, "the session token is unknown or has expired");
        case StoreStatus::Unavailable: break;
    }
    return answer<std::string>(Status::Unavailable, kStorageDown);
}

Reply<Ack> RecordService::signOut(std::string_view token) {
    auto who = authenticate(token);
    if (!who.ok()) return answer<Ack>(who.status, who.message);
    // Only Unavailable is a failure. Missing means the session went away after the check above,
    // for instance through a second sign-out at the same time, and the caller has what it wanted.
    if (store_.removeSession(sessionTokenHash(token)) == StoreStatus::Unavailable)
        return answer<Ack>(Status::Unavailable, kStorageDown);
    return answer<Ack>(Status::Ok);
}

Reply<Account> RecordService::account(const std::string& uid) {
    auto r = answer<Account>(Status::Ok);
    switch (store_.account(uid, r.value)) {
        case StoreStatus::Ok: return r;
        // Failures build a new reply instead of changing `r`, so nothing the store may have put in
        // its value goes out.
        case StoreStatus::Missing: return answer<Account>(Status::NotFound, "no such account");
        case StoreStatus::Unavailable: break;
    }
    return answer<Account>(Status::Unavailable, kStorageDown);
}

Reply<Account> RecordService::updateProfile(const std::string& uid, std::string_view displayName,
                                            std::string_view photoUrl) {
    // Both texts are checked before the store is called, so a bad photo address does not leave a
    // new name behind.
    if (!isDisplayName(displayName))
        return answer<Account>(Status::BadRequest, "a display name is at most 100 bytes of UTF-8 text without control characters");
    if (!isPhotoUrl(photoUrl))
        return answer<Account>(Status::BadRequest, "a photo address is empty or an http or https address");
    switch (store_.updateProfile(uid, std::string(displayName), std::string(photoUrl))) {
        // Reads the account back, so the reply shows what is stored. That read can fail by itself:
        // an Unavailable here does not prove that the update was not kept.
        case StoreStatus::Ok: return account(uid);
        case StoreStatus::Missing: return answer<Account>(Status::NotFound, "no such account");
        case StoreStatus::Unavailable: break;
    }
    return answer<Account>(Status::Unavailable, kStorageDown);
}

Reply<Account> RecordService::updateEmail(const std::string& uid, std::string_view email) {
    // isEmail refuses an empty text, so an address can be replaced this way but not cleared.
    if (!isEmail(email)) return answer<Account>(Status::BadRequest, "not an e-mail address");
    switch (store_.updateEmail(uid, std::string(email))) {
        case StoreStatus::Ok: return account(uid);
        case StoreStatus::Missing: return answer<Account>(Status::NotFound, "no such account");
        case StoreStatus::Unavailable: break;
    }
    return answer<Account>(Status::Unavailable, kStorageDown);
}

// Checks the entries one by one and calls the store only when all have passed, so a single bad
// entry refuses the whole request. `entries` is taken by value because its strings are moved from.
Reply<Ack> RecordService::write(const std::string& uid, const std::string& owner, std::vector<Entry> entries) {
    if (owner != uid) return answer<Ack>(Status::Forbidden, "an account writes only its own record");
    if (entries.empty()) return answer<Ack>(Status::BadRequest, "nothing to write");
    // The last value given for a place wins, as if written one after the other.
    std::map<std::pair<std::string, std::string>, std::int32_t> merged;
    for (Entry& e : entries) {
        // Tested apart from the value, though isRecordValue would refuse an unknown key too, so
        // that the message can tell the two cases apart.
        if (!isRecordKey(e.group, e.key))
            return answer<Ack>(Status::BadRequest,
                               "no such group and key in the record: " + excerpt(e.group, 8) + "/" + excerpt(e.key, 8));
        if (!isRecordValue(e.group, e.key, e.value))
            return answer<Ack>(Status::BadRequest, "the value is out of bounds for " + excerpt(e.group, 8) + "/" +
                                                       excerpt(e.key, 8) + ": " + std::to_string(e.value));
        // Moves the strings, so it must follow the checks and messages that read them. Given g/P =
        // 1, b/C = 5 and g/P = 2, the map ends with b/C = 5 and g/P = 2.
        merged[{std::move(e.group), std::move(e.key)}] = e.value;
    }
    std::vector<Entry> unique;
    unique.reserve(merged.size());
    // The map's keys are const, so the strings are copied here. The store sees each place once,
    // sorted by group and then key.
    for (auto& [place, value] : merged) unique.push_back({place.first, place.second, value});
    switch (store_.write(uid, unique)) {
        case StoreStatus::Ok: return answer<Ack>(Status::Ok);
        case StoreStatus::Missing: return answer<Ack>(Status::NotFound, "no such account");
        case StoreStatus::Unavailable: break;
    }
    return answer<Ack>(Status::Unavailable, kStorageDown);
}

Reply<Record> RecordService::read(const std::string& uid, const std::string& owner) {
    if (owner != uid) return answer<Record>(Status::Forbidden, "an account reads only its own record");
    auto r = answer<Record>(Status::Ok);
    switch (store_.read(uid, r.value)) {
        case StoreStatus::Ok: return r;
        case StoreStatus::Missing: return answer<Record>(Status::NotFound, "no such account");
        case StoreStatus::Unavailable: break;
    }
    return answer<Record>(Status::Unavailable, kStorageDown);
}

Reply<nlohmann::json> RecordService::config() {
    auto r = answer<nlohmann::json>(Status::Ok);
    // A copy of the settings, with no call to the store: this succeeds even while the storage is
    // down.
    r.value = settings_.config;
    return r;
}

}  // namespace record
