/*
 * Keeps an account's session with the record service and reads and writes its record over HTTP.
 * Signing in goes through began(), which stores the token and account id; later requests send that
 * token, and the record's own paths are built from that id, so reading or writing the record needs
 * a sign-in first. Impl::call does the sending and turns transport errors, HTTP statuses and error
 * codes into one Status. The methods then copy that status with sameAnswer() and unpack the value
 * only on success.
 */
#include "platform/backends/http/HttpRecordConnection.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/backends/http/HttpClient.h"
#include "platform/record/RecordSchema.h"

namespace record {

namespace {

using nlohmann::json;

using http_client::NoBrokenPipeSignal;

// Only 200 counts as success; any status not listed, such as 204 or 500, becomes Failed.
Status statusOfHttp(int http) {
    switch (http) {
        case 200: return Status::Ok;
        case 400: return Status::BadRequest;
        case 401: return Status::Unauthorized;
        case 403: return Status::Forbidden;
        case 404:
        case 405: return Status::NotFound;
        case 413: return Status::TooLarge;
        case 429: return Status::RateLimited;
        case 502:
        case 503:
        case 504: return Status::Unavailable;
        default: return Status::Failed;
    }
}

// Fields that are missing or not strings stay at their defaults, so this never fails. Callers that
// depend on a field must check it, as began() does with the uid.
Account accountOf(const json& j) {
    Account a;
    if (j.contains("uid") && j["uid"].is_string()) a.uid = j["uid"].get<std::string>();
    if (j.contains("displayName") && j["displayName"].is_string()) a.displayName = j["displayName"].get<std::string>();
    if (j.contains("email") && j["email"].is_string()) a.email = j["email"].get<std::string>();
    if (j.contains("photoUrl") && j["photoUrl"].is_string()) a.photoUrl = j["photoUrl"].get<std::string>();
    return a;
}

// Carries over everything but the value, which differs in type and starts empty.
template <class T, class U>
Reply<T> sameAnswer(const Reply<U>& r) {
    return Reply<T>{r.status, r.message, r.serverTime, {}};
}

// The record's paths name the account, so without one there is nothing to ask.
template <class T>
Reply<T> notSignedIn() {
    return Reply<T>{Status::Unauthorized, "not signed in", 0, {}};
}

}  // namespace

struct HttpRecordConnection::Impl {
    std::unique_ptr<httplib::Client> client;
    std::string prefix;  // the path the service is mounted under, without a trailing slash

    // One request; the body of the answer as JSON when one came.
    Reply<json> call(const std::string& method, const std::string& path, const std::string& token,
                     const std::string* body) {
        // Declared first so that it outlives the request and the result below.
        NoBrokenPipeSignal guard;
        httplib::Headers headers;
        // Signing in passes an empty token, and the header is then left out altogether.
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        std::string target = prefix + path;
        const char* type = "application/json";
        const std::string sent = body ? *body : std::string("{}");
        // Any method other than GET, POST and PUT goes out as PATCH. GET carries no body, so
        // `sent` is unused there.
        httplib::Result res = method == "GET"    ? client->Get(target.c_str(), headers)
                              : method == "POST" ? client->Post(target.c_str(), headers, sent, type)
                              : method == "PUT"  ? client->Put(target.c_str(), headers, sent, type)
                                                 : client->Patch(target.c_str(), headers, sent, type);

        Reply<json> r;
        if (!res) {
            r.status = Status::Unavailable;
            r.message = "cannot reach the record service (" + httplib::to_string(res.error()) + ")";
            return r;
        }
        r.value = json::parse(res->body, nullptr, false);
        if (!r.value.is_object()) {
            // A 200 whose body is not a JSON object cannot be used and counts as failed; for other
            // statuses the HTTP code still says what happened.
            r.status = res->status == 200 ? Status::Failed : statusOfHttp(res->status);
            r.message = "the answer (HTTP " + std::to_string(res->status) + ") is not the record service's";
            // Replaces the discarded or non-object value, so the reply holds an object that find()
            // can be called on.
            r.value = json::object();
            return r;
        }
        auto time = r.value.find("serverTime");
        if (time != r.value.end() && time->is_number_integer()) r.serverTime = time->get<std::int64_t>();
        r.status = statusOfHttp(res->status);
        if (r.status != Status::Ok) {
            auto code = r.value.find("error");
            if (code != r.value.end() && code->is_string()) {
                Status named = statusFromCode(code->get<std::string>());
                // A code that maps to Failed or Ok is no better than the HTTP status, which then
                // stands. Otherwise the code wins, as it names the reason more closely.
                if (named != Status::Failed && named != Status::Ok) r.status = named;
            }
            auto message = r.value.find("message");
            r.message = message != r.value.end() && message->is_string() ? message->get<std::string>()
                                                                         : "HTTP " + std::to_string(res->status);
        }
        return r;
    }
};

HttpRecordConnection::HttpRecordConnection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
HttpRecordConnection::~HttpRecordConnection() = default;

std::unique_ptr<HttpRecordConnection> HttpRecordConnection::create(const std::string& baseUrl, std::string& error,
                                                                   Timeouts timeouts) {
    auto impl = std::make_unique<Impl>();
    impl->client = http_client::openClient(baseUrl, "the record service", timeouts.connectSeconds,
                                           timeouts.answerSeconds, impl->prefix, error);
    if (!impl->client) return nullptr;
    // openClient sets only the connect and write timeouts; the read timeout is the same for all
    // requests here, so it is set once.
    impl->client->set_read_timeout(timeouts.answerSeconds, 0);
    return std::unique_ptr<HttpRecordConnection>(new HttpRecordConnection(std::move(impl)));
}

// Shared end of both sign-ins. Token and account id are stored together and only after both have
// been checked, so a failed sign-in leaves an earlier session as it was.
Reply<Account> HttpRecordConnection::began(const char* path, const std::string& body) {
    Reply<json> r = impl_->call("POST", path, "", &body);
    Reply<Account> out = sameAnswer<Account>(r);
    if (!r.ok()) return out;
    auto token = r.value.find("token");
    Account account = accountOf(r.value);
    // The uid becomes part of the record's paths, so an answer without a proper one is refused
    // even when it holds a token.
    if (token == r.value.end() || !token->is_string() || !isAccountId(account.uid)) {
        out.status = Status::Failed;
        out.message = "the sign-in's answer holds no session";
        return out;
    }
    token_ = token->get<std::string>();
    // Keeps the shared token in step with token_; signOut() clears both in the same way.
    shared_->set(token_);
    uid_ = account.uid;
    out.value = std::move(account);
    return out;
}

Reply<Account> HttpRecordConnection::signInAnonymously() { return began("/auth/anonymous", "{}"); }

Reply<Account> HttpRecordConnection::signInWithCredential(const std::string& credential) {
    // By default dump() throws on text that is not valid UTF-8. The replace handler puts U+FFFD in
    // place of the bad bytes, so odd input is sent on rather than ending in an exception.
    return began("/auth/social", json{{"credential", credential}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

Reply<Ack> HttpRecordConnection::signOut() {
    Reply<json> r = impl_->call("POST", "/auth/signout", token_, nullptr);
    // The session is forgotten only once the service has confirmed. After a lost connection the
    // token is still here and signing out can be tried again.
    if (r.ok()) {
        token_.clear();
        shared_->set({});
        uid_.clear();
    }
    return sameAnswer<Ack>(r);
}

// Asks the service and returns its answer; the stored uid_ is not changed by it.
Reply<Account> HttpRecordConnection::currentAccount() {
    Reply<json> r = impl_->call("GET", "/account", token_, nullptr);
    Reply<Account> out = sameAnswer<Account>(r);
    if (r.ok()) out.value = accountOf(r.value);
    return out;
}

Reply<Account> HttpRecordConnection::updateProfile(const std::string& displayName, const std::string& photoUrl) {
    // Both fields are sent each time, so a caller changing only one must pass the present value of
    // the other.
    std::string body = json{{"displayName", displayName}, {"photoUrl", photoUrl}}.dump(-1, ' ', false,
                                                                                       json::error_handler_t::replace);
    Reply<json> r = impl_->call("PUT", "/account/profile", token_, &body);
    Reply<Account> out = sameAnswer<Account>(r);
    if (r.ok()) out.value = accountOf(r.value);
    return out;
}

Reply<Account> HttpRecordConnection::updateEmail(const std::string& email) {
    std::string body = json{{"email", email}}.dump(-1, ' ', false, json::error_handler_t::replace);
    Reply<json> r = impl_->call("PUT", "/account/email", token_, &body);
    Reply<Account> out = sameAnswer<Account>(r);
    if (r.ok()) out.value = accountOf(r.value);
    return out;
}

Reply<Ack> HttpRecordConnection::write(const std::string& group, const std::string& key, std::int32_t value) {
    // Names the service would refuse are refused here, so none can bend the path.
    if (!isRecordKey(group, key)) {
        return Reply<Ack>{Status::BadRequest, "no such group and key in the record: " + excerpt(group, 8) + "/" +
                                                  excerpt(key, 8), 0, {}};
    }
    if (uid_.empty()) return notSignedIn<Ack>();
    // Holds only an integer, so the default strict dump cannot fail on bad text here.
    std::string body = json{{"value", value}}.dump();
    return sameAnswer<Ack>(impl_->call("PUT", "/X/" + uid_ + "/" + group + "/" + key, token_, &body));
}

// Sends the entries in one request. The names travel in the body, so unlike in write() none of
// them reaches the path. An empty list still sends "{}".
Reply<Ack> HttpRecordConnection::writeMany(const std::vector<Entry>& entries) {
    if (uid_.empty()) return notSignedIn<Ack>();
    json body = json::object();
    // Indexing creates the group when it first appears, so entries of one group are merged: a/x=1
    // and a/y=2 give {"a":{"x":1,"y":2}}. If a group and key come twice, the last value wins.
    for (const Entry& e : entries) body[e.group][e.key] = e.value;
    std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
    return sameAnswer<Ack>(impl_->call("PATCH", "/X/" + uid_, token_, &text));
}

Reply<Record> HttpRecordConnection::read() {
    if (uid_.empty()) return notSignedIn<Record>();
    Reply<json> r = impl_->call("GET", "/X/" + uid_, token_, nullptr);
    Reply<Record> out = sameAnswer<Record>(r);
    if (!r.ok()) return out;
    auto record = r.value.find("record");
    if (record == r.value.end() || !record->is_object()) {
        out.status = Status::Failed;
        out.message = "the answer holds no record";
        return out;
    }
    // Lenient by entry: a group that is no object, or a value that is no integer or does not fit
    // 32 bits, is left out and the rest is still read. A number written as 1.0 counts as a float
    // and is skipped.
    for (const auto& [group, keys] : record->items()) {
        if (!keys.is_object()) continue;
        for (const auto& [key, value] : keys.items()) {
            if (!value.is_number_integer()) continue;
            std::int64_t v = value.get<std::int64_t>();
            // Large unsigned values must be caught before the signed range check:
            // 18446744073709551615 read as int64 becomes -1, which would pass as a valid value.
            if (value.is_number_unsigned() && value.get<std::uint64_t>() > 0x7fffffffULL) continue;
            if (v < INT32_MIN || v > INT32_MAX) continue;
            out.value[group][key] = static_cast<std::int32_t>(v);
        }
    }
    return out;
}

// Hands the configuration on as JSON text, checked only to be an object; what is in it is left for
// the caller to interpret. It needs no account id, so it can be asked for before signing in.
Reply<std::string> HttpRecordConnection::config() {
    Reply<json> r = impl_->call("GET", "/config", token_, nullptr);
    Reply<std::string> out = sameAnswer<std::string>(r);
    if (!r.ok()) return out;
    auto config = r.value.find("config");
    if (config == r.value.end() || !config->is_object()) {
        out.status = Status::Failed;
        out.message = "the answer holds no configuration";
        return out;
    }
    out.value = config->dump(-1, ' ', false, json::error_handler_t::replace);
    return out;
}

}  // namespace record
