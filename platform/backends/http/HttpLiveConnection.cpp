/*
 * Turns each live-match operation into one HTTP request and its JSON answer into a typed reply.
 * The methods check or clamp their arguments, build a path and body, and hand them to Impl::call,
 * which adds the token, sends, and settles the outcome. same() then carries outcome, message and
 * server time over to the result type, and the value is parsed only if the call succeeded. An
 * answer that cannot be read as the expected type becomes a failed reply, not a half-filled one.
 */
#include "platform/backends/http/HttpLiveConnection.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/backends/http/HttpClient.h"
#include "platform/live/LiveJson.h"
#include "platform/record/RecordSchema.h"

namespace live {

namespace {

using nlohmann::json;

using http_client::NoBrokenPipeSignal;

// A match's identifier goes into a path: only what the service makes (32 hexadecimal digits).
bool isMatchId(const std::string& id) {
    // Upper-case digits are refused too. With this alphabet an id can hold no slash, dot or
    // question mark, so it cannot change the path it is put into.
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Copies all but the value, which starts empty. U is deduced from the argument, so callers name
// only the target type.
template <class T, class U>
Reply<T> same(const Reply<U>& r) {
    return Reply<T>{r.outcome, r.message, r.serverTime, {}};
}

// Given without a request being sent, hence the server time of 0.
template <class T>
Reply<T> notAMatch() {
    return Reply<T>{Outcome::NotFound, "not a match of the service", 0, {}};
}

// Builds a fresh reply, so whatever a parser had filled in before it failed is dropped with the
// old one. The server time is kept, as that part of the answer was readable.
template <class T>
Reply<T> malformed(const Reply<json>& r) {
    return Reply<T>{Outcome::Failed, "the answer is not the service's", r.serverTime, {}};
}

// One unreadable event fails the whole list, since skipping it would leave a gap the caller could
// not see. `out` may then hold the events before it; callers return malformed() instead.
bool eventsOf(const json& j, std::vector<Event>& out) {
    auto it = j.find("events");
    if (it == j.end() || !it->is_array()) return false;
    for (const json& e : *it) {
        Event ev;
        if (!fromJson(e, ev)) return false;
        out.push_back(std::move(ev));
    }
    return true;
}

}  // namespace

struct HttpLiveConnection::Impl {
    std::unique_ptr<httplib::Client> client;
    std::string prefix;
    std::shared_ptr<const record::SessionToken> token;

    // A null `body` is sent as "{}" on a POST and ignored on a GET. `waitMs` is how long the
    // service may hold the answer back; it only lengthens the read timeout here, and the caller
    // puts it in the path itself.
    Reply<json> call(const char* method, const std::string& path, const std::string* body, int waitMs = 0) {
        NoBrokenPipeSignal guard;
        // Read anew for each request, so a sign-in or sign-out between two calls takes effect on
        // the next one.
        std::string bearer = token ? token->get() : std::string();
        Reply<json> r;
        if (bearer.empty()) {
            r.outcome = Outcome::Unauthorized;
            r.message = "not signed in";
            return r;
        }
        httplib::Headers headers{{"Authorization", "Bearer " + bearer}};
        // The wait comes on top of ten seconds, so a long poll is not cut off while the service is
        // rightly silent: a wait of 20000 ms gives 30 s.
        client->set_read_timeout(10 + waitMs / 1000, 0);
        std::string target = prefix + path;
        httplib::Result res = std::string(method) == "GET"
                                  ? client->Get(target.c_str(), headers)
                                  : client->Post(target.c_str(), headers, body ? *body : std::string("{}"), "application/json");
        if (!res) {
            r.outcome = Outcome::Unavailable;
            r.message = "cannot reach the service (" + httplib::to_string(res.error()) + ")";
            return r;
        }
        // With exceptions turned off, a body that is not JSON gives a discarded value, which is no
        // object and so falls into the branch below.
        r.value = json::parse(res->body, nullptr, false);
        if (!r.value.is_object()) {
            // A 200 without a JSON object must not pass as success. Other statuses keep their
            // meaning, so an HTML error page from a proxy still tells what went wrong.
            r.outcome = res->status == 200 ? Outcome::Failed : outcomeOfHttp(res->status);
            r.message = "the answer (HTTP " + std::to_string(res->status) + ") is not the service's";
            r.value = json::object();
            return r;
        }
        auto time = r.value.find("serverTime");
        if (time != r.value.end() && time->is_number_integer()) r.serverTime = time->get<std::int64_t>();
        r.outcome = outcomeOfHttp(res->status);
        if (res->status != 200) {
            auto code = r.value.find("error");
            if (code != r.value.end() && code->is_string()) {
                // The service's own error code is more exact than the HTTP status and replaces it,
                // unless it maps to Ok or Failed, which would say less.
                Outcome named = outcomeFromCode(code->get<std::string>());
                if (named != Outcome::Ok && named != Outcome::Failed) r.outcome = named;
            }
            // Callers parse the value when the reply is ok, so no status but 200 may leave here as
            // Ok.
            if (r.outcome == Outcome::Ok) r.outcome = Outcome::Failed;
            auto message = r.value.find("message");
            r.message = message != r.value.end() && message->is_string() ? message->get<std::string>()
                                                                         : "HTTP " + std::to_string(res->status);
        }
        return r;
    }
};

HttpLiveConnection::HttpLiveConnection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
HttpLiveConnection::~HttpLiveConnection() = default;

std::unique_ptr<HttpLiveConnection> HttpLiveConnection::create(const std::string& baseUrl,
                                                               std::shared_ptr<const record::SessionToken> token,
                                                               std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->client = http_client::openClient(baseUrl, "the service", 5, 10, impl->prefix, error);
    if (!impl->client) return nullptr;
    impl->token = std::move(token);
    return std::unique_ptr<HttpLiveConnection>(new HttpLiveConnection(std::move(impl)));
}

// Closes the client's socket, so a request waiting on it ends without a result and call() reports
// it as Unavailable.
void HttpLiveConnection::cancel() { impl_->client->stop(); }

Reply<std::vector<RoomInfo>> HttpLiveConnection::rooms() {
    Reply<json> r = impl_->call("GET", "/live/rooms", nullptr);
    auto out = same<std::vector<RoomInfo>>(r);
    if (!r.ok()) return out;
    auto rooms = r.value.find("rooms");
    if (rooms == r.value.end() || !rooms->is_array()) return malformed<std::vector<RoomInfo>>(r);
    // Unlike an event, a room that cannot be read is just left out, and the others are still
    // returned.
    for (const json& j : *rooms) {
        RoomInfo room;
        if (fromJson(j, room)) out.value.push_back(room);
    }
    return out;
}

Reply<QueueState> HttpLiveConnection::joinQueue(int room, Variant variant) {
    std::string body = dumpJson(json{{"room", room}, {"variant", variantName(variant)}});
    Reply<json> r = impl_->call("POST", "/live/queue", &body);
    auto out = same<QueueState>(r);
    if (r.ok() && !fromJson(r.value, out.value)) return malformed<QueueState>(r);
    return out;
}

Reply<QueueState> HttpLiveConnection::queueState(int waitMs) {
    Reply<json> r = impl_->call("GET", "/live/queue?wait=" + std::to_string(std::clamp(waitMs, 0, 20000)), nullptr, waitMs);
    auto out = same<QueueState>(r);
    if (r.ok() && !fromJson(r.value, out.value)) return malformed<QueueState>(r);
    return out;
}

Reply<Ack> HttpLiveConnection::leaveQueue() { return same<Ack>(impl_->call("POST", "/live/queue/leave", nullptr)); }

Reply<MatchView> HttpLiveConnection::match(const std::string& id) {
    if (!isMatchId(id)) return notAMatch<MatchView>();
    Reply<json> r = impl_->call("GET", "/live/matches/" + id, nullptr);
    auto out = same<MatchView>(r);
    if (r.ok() && !fromJson(r.value, out.value)) return malformed<MatchView>(r);
    return out;
}

Reply<std::vector<Event>> HttpLiveConnection::events(const std::string& id, int after, int waitMs) {
    if (!isMatchId(id)) return notAMatch<std::vector<Event>>();
    // Clamped before both uses, so the wait asked of the service and the read timeout agree: 25000
    // becomes 20000 in the path and 30 s for the read.
    waitMs = std::clamp(waitMs, 0, 20000);
    Reply<json> r = impl_->call("GET", "/live/matches/" + id + "/events?after=" + std::to_string(std::max(after, 0)) +
                                           "&wait=" + std::to_string(waitMs),
                                nullptr, waitMs);
    auto out = same<std::vector<Event>>(r);
    if (r.ok() && !eventsOf(r.value, out.value)) return malformed<std::vector<Event>>(r);
    return out;
}

Reply<std::vector<Event>> HttpLiveConnection::shoot(const std::string& id, int turn, const Shot& shot) {
    if (!isMatchId(id)) return notAMatch<std::vector<Event>>();
    std::string body = dumpJson(json{{"turn", turn}, {"x", shot.x}, {"heading", shot.heading}, {"power", shot.power}});
    Reply<json> r = impl_->call("POST", "/live/matches/" + id + "/shot", &body);
    auto out = same<std::vector<Event>>(r);
    if (r.ok() && !eventsOf(r.value, out.value)) return malformed<std::vector<Event>>(r);
    return out;
}

Reply<Event> HttpLiveConnection::chat(const std::string& id, int smiley, const std::string& line) {
    if (!isMatchId(id)) return notAMatch<Event>();
    // A smiley of 0 or more wins and `line` is then not sent; a negative one means the message is
    // the line.
    std::string body = dumpJson(smiley >= 0 ? json{{"smiley", smiley}} : json{{"line", line}});
    Reply<json> r = impl_->call("POST", "/live/matches/" + id + "/chat", &body);
    auto out = same<Event>(r);
    if (r.ok() && !fromJson(r.value, out.value)) return malformed<Event>(r);
    return out;
}

Reply<Leaderboard> HttpLiveConnection::leaderboard() {
    Reply<json> r = impl_->call("GET", "/leaderboard/week", nullptr);
    auto out = same<Leaderboard>(r);
    if (r.ok() && !fromJson(r.value, out.value)) return malformed<Leaderboard>(r);
    return out;
}

}  // namespace live
