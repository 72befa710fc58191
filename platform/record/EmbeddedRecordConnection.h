#pragma once
// The record without a service: the same operations and checks, in-process, on a store of the
// player's own (a SQLite file in the data folder). Its clock is the device's.
#include <memory>

#include "platform/record/RecordConnection.h"
#include "platform/record/RecordService.h"
#include "platform/record/RecordStore.h"

namespace record {

class EmbeddedRecordConnection : public RecordConnection {
public:
    EmbeddedRecordConnection(std::unique_ptr<RecordStore> store, RecordService::Settings settings,
                             RecordService::Clock clock = systemClockMs);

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

private:
    Reply<Account> began(Reply<Session> signIn);
    template <class T, class Op>
    Reply<T> asSignedIn(Op op);

    std::unique_ptr<RecordStore> store_;
    RecordService service_;
    std::string token_;
    std::string uid_;
};

}  // namespace record
