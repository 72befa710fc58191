#pragma once
// The record's operations as a client sees them, one call at a time and waiting for the answer:
// over HTTP to the record service, or in-process on the embedded record. The game never calls
// these on its main thread; RecordClient runs them on a worker.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/record/RecordTypes.h"

namespace record {

class RecordConnection {
public:
    virtual ~RecordConnection() = default;

    // Each sign-in replaces the connection's session (kept in memory only).
    virtual Reply<Account> signInAnonymously() = 0;
    // `credential`: what the social provider issued (SocialCredential.h).
    virtual Reply<Account> signInWithCredential(const std::string& credential) = 0;
    virtual Reply<Ack> signOut() = 0;

    virtual Reply<Account> currentAccount() = 0;
    virtual Reply<Account> updateProfile(const std::string& displayName, const std::string& photoUrl) = 0;
    virtual Reply<Account> updateEmail(const std::string& email) = 0;

    // "X" / uid / group / key of the signed-in account.
    virtual Reply<Ack> write(const std::string& group, const std::string& key, std::int32_t value) = 0;
    // Several numbers in one transaction: all of them or none.
    virtual Reply<Ack> writeMany(const std::vector<Entry>& entries) = 0;
    // The whole subtree "X" / uid.
    virtual Reply<Record> read() = 0;
    // The remote configuration, as the text of a JSON object.
    virtual Reply<std::string> config() = 0;

    // The signed-in account's identifier; empty before a sign-in.
    virtual std::string uid() const = 0;
};

}  // namespace record
