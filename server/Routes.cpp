/*
 * Turns HTTP requests into calls on the record service and its results into JSON answers, and
 * writes the access log. A handler mounted through Routes is wrapped so that a request first notes
 * its route name for the log, then gets a Call of its own. When a check of Call gives nothing or
 * false because it refused, the response is already written and the handler must just return. The
 * log gathers its facts in a per-thread note, from begin() through route() and account() to end(),
 * so these have to run on the request's own thread.
 */
#include "server/Routes.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/record/RecordSchema.h"
#include "platform/record/Tokens.h"

using nlohmann::json;

int httpStatus(record::Status status) {
    switch (status) {
        case record::Status::Ok: return 200;
        case record::Status::BadRequest: return 400;
        case record::Status::Unauthorized: return 401;
        case record::Status::Forbidden: return 403;
        case record::Status::NotFound: return 404;
        case record::Status::TooLarge: return 413;
        case record::Status::RateLimited: return 429;
        case record::Status::NotConfigured:
        case record::Status::Unavailable: return 503;
        case record::Status::Failed: break;
    }
    return 500;
}

Call::Call(const httplib::Request& request, httplib::Response& response, CloudContext& context)
    : context(context), request_(request), response_(response) {}

std::string Call::pathPart(std::size_t n) const {
    return n < request_.matches.size() ? std::string(request_.matches[n]) : std::string();
}

// `answer` must be an object (or null, which becomes one): indexing another kind by a key throws.
// A "serverTime" already in it is overwritten.
void Call::reply(json answer) {
    answer["serverTime"] = context.service.now();
    response_.status = 200;
    // With the replace handler, bytes that are not valid UTF-8 come out as the replacement
    // character; the default handler would throw here.
    response_.set_content(answer.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void Call::refuse(live::Outcome outcome, const std::string& message) {
    json answer = {{"error", live::outcomeCode(outcome)}, {"message", message}, {"serverTime", context.service.now()}};
    response_.status = live::httpStatusOf(outcome);
    if (outcome == live::Outcome::Unauthorized) response_.set_header("WWW-Authenticate", "Bearer");
    response_.set_content(answer.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

std::optional<int> Call::queryNumber(const char* name, int low, int high, int fallback) {
    if (!request_.has_param(name)) return fallback;
    std::string text = request_.get_param_value(name);
    bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    // At most nine digits keep the value within 999999999, so stoll cannot throw and the int
    // conversion loses nothing. "-12" is split into a sign and "12"; "-", "+5" and an empty value
    // are refused.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
        refuse(record::Status::BadRequest, std::string("\"") + name + "\" must be a whole number");
        return std::nullopt;
    }
    long long v = std::stoll(digits) * (negative ? -1 : 1);
    if (v < low || v > high) {
        refuse(record::Status::BadRequest, std::string("\"") + name + "\" must be from " + std::to_string(low) + " to " +
                                               std::to_string(high));
        return std::nullopt;
    }
    return int(v);
}

// Unlike signedIn(), this takes nothing from the account's rate, and a failed authentication
// counts as having no account.
std::string Call::maybeSignedIn() {
    std::string token = bearerToken();
    if (token.empty()) return {};
    record::Reply<std::string> who = context.service.authenticate(token);
    if (!who.ok()) return {};
    access_log::account(who.value);
    return who.value;
}

bool Call::fromLoopback() const {
    const std::string& a = request_.remote_addr;
    // rfind from position 0 is a prefix test. The last form is IPv4 loopback as an IPv6 socket
    // reports it, such as ::ffff:127.0.0.1.
    return a == "::1" || a.rfind("127.", 0) == 0 || a.rfind("::ffff:127.", 0) == 0;
}

void Call::page(const std::string& body, const char* type) {
    response_.status = 200;
    response_.set_header("Content-Security-Policy", "default-src 'self'; style-src 'self' 'unsafe-inline'");
    response_.set_header("X-Content-Type-Options", "nosniff");
    response_.set_header("Cache-Control", "no-store");
    response_.set_content(body, type);
}

void Call::refuse(record::Status status, const std::string& message) {
    json answer = {{"error", record::statusCode(status)}, {"message", message}, {"serverTime", context.service.now()}};
    response_.status = httpStatus(status);
    if (status == record::Status::Unauthorized) response_.set_header("WWW-Authenticate", "Bearer");
    response_.set_content(answer.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

namespace {

void refuseForRate(Call& call, httplib::Response& response, double retryAfter, const char* what) {
    // The cap of a day comes before the cast, since a huge or infinite wait does not fit a long
    // long. Rounding up keeps the caller from returning too early: 0.2 becomes 1.
    response.set_header("Retry-After", std::to_string(static_cast<long long>(std::ceil(std::min(retryAfter, 86400.0)))));
    call.refuse(record::Status::RateLimited, what);
}

}  // namespace

std::string Call::bearerToken() const {
    std::string header = request_.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    // The scheme is matched exactly, capitals and the one space included. A header shorter than
    // the prefix simply differs, and "Bearer " alone gives an empty token, which the callers here
    // treat as absent.
    if (header.compare(0, kBearer.size(), kBearer) != 0) return {};
    return header.substr(kBearer.size());
}

std::optional<std::string> Call::signedIn() {
    std::string token = bearerToken();
    if (token.empty()) {
        refuse(record::Status::Unauthorized, "a session token is required (Authorization: Bearer ...)");
        return std::nullopt;
    }
    record::Reply<std::string> who = context.service.authenticate(token);
    if (refused(who)) return std::nullopt;
    // Noted before the rate check, so the log line of a 429 carries the account too.
    access_log::account(who.value);
    double retryAfter = 0;
    if (!context.perAccount.allow(who.value, retryAfter)) {
        refuseForRate(*this, response_, retryAfter, "too many requests from this account; try again later");
        return std::nullopt;
    }
    return who.value;
}

bool Call::mayTrySignIn() {
    double retryAfter = 0;
    if (context.signIns.allow(request_.remote_addr, retryAfter)) return true;
    refuseForRate(*this, response_, retryAfter, "too many sign-ins from this address; try again later");
    return false;
}

std::optional<json> Call::body() {
    if (request_.body.empty()) return json::object();
    // With exceptions off, bad syntax yields a discarded value, which is not an object either, so
    // it gets the same refusal as an array or a number.
    json parsed = json::parse(request_.body, nullptr, false);
    if (!parsed.is_object()) {
        refuse(record::Status::BadRequest, "the body must be a JSON object");
        return std::nullopt;
    }
    return parsed;
}

// The returned handler keeps `this` and the bare `name` pointer, so the Routes object and the text
// must outlive the server's use of them; a string literal does.
httplib::Server::Handler Routes::wrap(const char* name, RouteHandler handler) {
    return [this, name, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        access_log::route(name);
        Call call(req, res, context_);
        handler(call);
    };
}

void Routes::get(const std::string& pattern, const char* name, RouteHandler handler) {
    server_.Get(pattern, wrap(name, std::move(handler)));
}
void Routes::post(const std::string& pattern, const char* name, RouteHandler handler) {
    server_.Post(pattern, wrap(name, std::move(handler)));
}
void Routes::put(const std::string& pattern, const char* name, RouteHandler handler) {
    server_.Put(pattern, wrap(name, std::move(handler)));
}
void Routes::patch(const std::string& pattern, const char* name, RouteHandler handler) {
    server_.Patch(pattern, wrap(name, std::move(handler)));
}

// --- the access log ---

namespace access_log {

namespace {

// What is known so far of the request on this thread. An empty uid means no account was noted, "?"
// one whose form was not accepted.
struct Note {
    bool begun = false;
    std::chrono::steady_clock::time_point at;
    const char* route = nullptr;
    std::string uid;
};

// A request is handled on one thread from its arrival to its log line.
thread_local Note note;
std::mutex outputMutex;

std::string utcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // gmtime_r fills the caller's own tm, where gmtime would share one buffer between threads.
    // Years count from 1900 and months from 0, hence the additions below.
    gmtime_r(&t, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return text;
}

// The method as a word of capitals, or "?": httplib takes only known ones, but the log trusts nothing.
std::string word(const std::string& s) {
    if (s.empty() || s.size() > 10) return "?";
    for (char c : s)
        if (c < 'A' || c > 'Z') return "?";
    return s;
}

}  // namespace

void begin() {
    // A thread can serve one request after another, so a fresh note keeps an earlier request's
    // route and account out of this one's line.
    note = Note{};
    note.begun = true;
    note.at = std::chrono::steady_clock::now();
}

void route(const char* name) { note.route = name; }

// The first 16 hexadecimal digits of the identifier's SHA-256.
static std::string accountTag(const std::string& uid) { return record::sessionTokenHash(uid).substr(0, 16); }

void account(const std::string& uid) { note.uid = record::isAccountId(uid) ? uid : "?"; }

void end(const httplib::Request& request, const httplib::Response& response) {
    char ms[32] = "-";
    if (note.begun) {
        double taken = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - note.at).count();
        std::snprintf(ms, sizeof ms, "%.2fms", taken);
    }
    std::string address = request.remote_addr;
    // 45 characters is the longest text of an IPv6 address with an IPv4 tail. A character other
    // than a hexadecimal digit, dot or colon turns the whole address into "?", so it cannot bring
    // spaces or line breaks into the log.
    bool plain = !address.empty() && address.size() <= 45;
    for (char c : address)
        plain = plain && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '.' || c == ':');
    if (!plain) address = "?";
    std::string text = utcNow() + " " + address + " " + word(request.method) + " " +
                       (note.route ? note.route : "(no route)") + " " + std::to_string(response.status) + " " + ms;
    // The account by a digest of its identifier: lines of one account can be told apart and
    // followed, and the log never holds the identifier itself.
    if (!note.uid.empty()) text += " acct=" + (note.uid == "?" ? note.uid : accountTag(note.uid));
    note = Note{};
    std::lock_guard<std::mutex> lock(outputMutex);
    std::fprintf(stderr, "%s\n", text.c_str());
}

void line(const std::string& text) {
    std::string out = utcNow() + " " + text;
    std::lock_guard<std::mutex> lock(outputMutex);
    std::fprintf(stderr, "%s\n", out.c_str());
    std::fflush(stderr);
}

}  // namespace access_log
