/*
 * Answers the record's operations by calling a RecordService held in the same object, and plays
 * the client's part of keeping the session token between calls. A sign-in stores the token and
 * uid; account and record calls hand the token back to the service, get the uid it belongs to, and
 * act as that uid. A failed operation changes neither field.
 */
#include "platform/record/EmbeddedRecordConnection.h"

#include <utility>

namespace record {

// service_ holds on to *store_, so the store has to be initialised first and destroyed last; the
// member order in the header gives both.
EmbeddedRecordConnection::EmbeddedRecordConnection(std::unique_ptr<RecordStore> store,
                                                   RecordService::Settings settings, RecordService::Clock clock)
    : store_(std::move(store)), service_(*store_, std::move(settings), std::move(clock)) {}

// Keeps the token here and passes on only the account. The uid is copied before the account is
// moved out. After a failed sign-in the earlier session stays as it was.
Reply<Account> EmbeddedRecordConnection::began(Reply<Session> signIn) {
    Reply<Account> r{signIn.status, std::move(signIn.message), signIn.serverTime, {}};
    if (signIn.ok()) {
        token_ = std::move(signIn.value.token);
        uid_ = signIn.value.account.uid;
        r.value = std::move(signIn.value.account);
    }
    return r;
}

// Runs `op` with the session's account, as the service does for a request with its token.
template <class T, class Op>
Reply<T> EmbeddedRecordConnection::asSignedIn(Op op) {
    // Checked anew on each call, so a session that has expired since the last one ends here with
    // the service's refusal and `op` does not run.
    Reply<std::string> who = service_.authenticate(token_);
    if (!who.ok()) return Reply<T>{who.status, std::move(who.message), who.serverTime, {}};
    return op(who.value);
}

Reply<Account> EmbeddedRecordConnection::signInAnonymously() { return began(service_.signInAnonymously()); }

Reply<Account> EmbeddedRecordConnection::signInWithCredential(const std::string& credential) {
    return began(service_.signInWithCredential(credential));
}

Reply<Ack> EmbeddedRecordConnection::signOut() {
    Reply<Ack> r = service_.signOut(token_);
    // Forgotten only once the service agrees: if its storage was down, the token is still there
    // for another try.
    if (r.ok()) {
        token_.clear();
        uid_.clear();
    }
    return r;
}

Reply<Account> EmbeddedRecordConnection::currentAccount() {
    return asSignedIn<Account>([&](const std::string& uid) { return service_.account(uid); });
}

Reply<Account> EmbeddedRecordConnection::updateProfile(const std::string& displayName, const std::string& photoUrl) {
    return asSignedIn<Account>([&](const std::string& uid) { return service_.updateProfile(uid, displayName, photoUrl); });
}

Reply<Account> EmbeddedRecordConnection::updateEmail(const std::string& email) {
    return asSignedIn<Account>([&](const std::string& uid) { return service_.updateEmail(uid, email); });
}

Reply<Ack> EmbeddedRecordConnection::write(const std::string& group, const std::string& key, std::int32_t value) {
    return writeMany({Entry{group, key, value}});
}

Reply<Ack> EmbeddedRecordConnection::writeMany(const std::vector<Entry>& entries) {
    // The uid goes in as both caller and owner, so the service's ownership check is met by
    // construction.
    return asSignedIn<Ack>([&](const std::string& uid) { return service_.write(uid, uid, entries); });
}

Reply<Record> EmbeddedRecordConnection::read() {
    return asSignedIn<Record>([&](const std::string& uid) { return service_.read(uid, uid); });
}

Reply<std::string> EmbeddedRecordConnection::config() {
    return asSignedIn<std::string>([&](const std::string&) {
        Reply<nlohmann::json> c = service_.config();
        return Reply<std::string>{c.status, std::move(c.message), c.serverTime, c.value.dump()};
    });
}

}  // namespace record
