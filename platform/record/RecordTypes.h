#pragma once
// The plain data of the player's record and of its accounts, shared by the game, its embedded
// record and the record service.
#include <cstdint>
#include <map>
#include <string>

namespace record {

// How an operation on the record ended, the same whichever way it was carried.
enum class Status {
    Ok,
    BadRequest,     // what was sent is not an operation of the record (shape, group, key, value)
    Unauthorized,   // no session, or an unknown, expired or forged token or credential
    Forbidden,      // another account's record
    NotFound,       // no such operation
    TooLarge,       // the request is larger than the service takes
    RateLimited,    // too many requests from this account or address; try again later
    NotConfigured,  // the service was started without what this operation needs
    Unavailable,    // the service or its storage cannot be reached now; nothing was changed
    Failed,         // anything else
};

// The short code of a status as the service sends it ("bad_request", "unauthorized", ...).
const char* statusCode(Status status);
// The status of such a code; Failed for a code it does not know.
Status statusFromCode(const std::string& code);

struct Account {
    std::string uid;
    std::string displayName;
    std::string email;
    std::string photoUrl;
    bool operator==(const Account&) const = default;
};

// One number of the record: "X" / uid / group / key.
struct Entry {
    std::string group;
    std::string key;
    std::int32_t value = 0;
    bool operator==(const Entry&) const = default;
};

// A whole record: group -> key -> value.
using Record = std::map<std::string, std::map<std::string, std::int32_t>>;

// The answer to one operation. `serverTime` is the service's clock (milliseconds since the Unix
// epoch) when it answered; 0 when no answer came.
template <class T>
struct Reply {
    Status status = Status::Failed;
    std::string message;  // for a log line when not Ok
    std::int64_t serverTime = 0;
    T value{};
    bool ok() const { return status == Status::Ok; }
};

// What an operation without a value answers.
struct Ack {};

struct Session {
    Account account;
    std::string token;         // the bearer token of the session; kept in memory only
    std::int64_t expiresAt = 0;  // service clock, milliseconds
};

}  // namespace record
