#pragma once
// Where accounts, sessions and records are kept: SQLite on one machine (the service's default and
// the game's embedded record), PostgreSQL when the service grows past one machine. Every method may
// be called from any thread, and every change it reports Ok has reached durable storage.
// The callers have checked what they pass (RecordSchema); the stores refuse what breaks their own
// constraints all the same.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/record/RecordTypes.h"

namespace record {

enum class StoreStatus {
    Ok,
    Missing,      // no such account or session (an expired session is missing)
    Unavailable,  // the storage could not do it now; nothing was changed
};

class RecordStore {
public:
    virtual ~RecordStore() = default;

    // A new account without a provider (an anonymous one).
    virtual StoreStatus createAccount(const std::string& uid, std::int64_t now) = 0;
    // The account linked to the provider's user; made with the identifier `newUid` when the user
    // has none yet. Two concurrent calls for one user get the same account.
    virtual StoreStatus linkedAccount(const std::string& provider, const std::string& providerUser,
                                      const std::string& newUid, std::int64_t now, Account& out) = 0;
    virtual StoreStatus account(const std::string& uid, Account& out) = 0;
    virtual StoreStatus updateProfile(const std::string& uid, const std::string& displayName,
                                      const std::string& photoUrl) = 0;
    virtual StoreStatus updateEmail(const std::string& uid, const std::string& email) = 0;

    // Sessions are kept by the hash of their token only.
    virtual StoreStatus addSession(const std::string& tokenHash, const std::string& uid, std::int64_t expiresAt) = 0;
    // The account of a session that has not expired at `now`.
    virtual StoreStatus sessionAccount(const std::string& tokenHash, std::int64_t now, std::string& uid) = 0;
    virtual StoreStatus removeSession(const std::string& tokenHash) = 0;
    virtual StoreStatus removeExpiredSessions(std::int64_t now) = 0;

    // Sets every entry in one transaction: all of them or none. Each (group, key) at most once.
    virtual StoreStatus write(const std::string& uid, const std::vector<Entry>& entries) = 0;
    virtual StoreStatus read(const std::string& uid, Record& out) = 0;

    // What the store is, for a log line: its kind and where; never a password.
    virtual std::string describe() const = 0;
};

}  // namespace record
