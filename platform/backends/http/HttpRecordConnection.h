#pragma once
// The record service over HTTP with JSON (the protocol is in the README). One request at a time,
// on one kept-alive connection; the session's token lives in this object's memory only.
#include <memory>
#include <string>

#include "platform/record/RecordConnection.h"
#include "platform/record/SessionToken.h"

namespace record {

class HttpRecordConnection : public RecordConnection {
public:
    struct Timeouts {
        int connectSeconds = 5;
        int answerSeconds = 10;
    };
    // `baseUrl`: "http://host:port" or "https://host:port", optionally with a path the service is
    // mounted under. nullptr, and the reason in `error`, when it is not such an address.
    static std::unique_ptr<HttpRecordConnection> create(const std::string& baseUrl, std::string& error,
                                                        Timeouts timeouts);
    static std::unique_ptr<HttpRecordConnection> create(const std::string& baseUrl, std::string& error) {
        return create(baseUrl, error, Timeouts{});
    }
    ~HttpRecordConnection() override;

    Reply<Account> signInAnonymously() override;
    Reply<Account> signInWithCredential(const std::string& credential) override;
    Reply<Ack> signOut() override;
    Reply<Account> currentAccount() override;
    Reply<Account> updateProfile(const std::string& displayName, const std::string& photoUrl) override;
    Reply<Account> updateEmail(const std::string& email) override;
    Reply<Ack> write(const std::string& group, const std::string& key, std::int32_t value) override;
    Reply<Ack> writeMany(const std::vector<Entry>& entries) override;
    Reply<Record> read() override;
    Reply<std::string> config() override;
    std::string uid() const override { return uid_; }

    // The session's token: for tests that must act as this account by hand.
    const std::string& sessionToken() const { return token_; }
    // The token as the other connections of this account see it (the live matches'): set by
    // every sign-in, cleared by the sign-out.
    std::shared_ptr<const record::SessionToken> sharedToken() const { return shared_; }

    struct Impl;

private:
    explicit HttpRecordConnection(std::unique_ptr<Impl> impl);
    Reply<Account> began(const char* path, const std::string& body);

    std::unique_ptr<Impl> impl_;
    std::shared_ptr<record::SessionToken> shared_ = std::make_shared<record::SessionToken>();
    std::string token_;
    std::string uid_;
};

}  // namespace record
