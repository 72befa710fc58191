#pragma once
// The session token of a signed-in account, held in memory only and shared by the connections
// that act for it (the record's, which signs in, and the live matches'). Thread-safe.
#include <mutex>
#include <string>

namespace record {

class SessionToken {
public:
    void set(std::string token) {
        std::lock_guard<std::mutex> lock(mutex_);
        token_ = std::move(token);
    }
    std::string get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return token_;
    }

private:
    mutable std::mutex mutex_;
    std::string token_;
};

}  // namespace record
