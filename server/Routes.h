#pragma once
// The service's routes as modules: each module mounts its own (accounts, the record, the remote
// configuration; live matches later) on the one HTTP server, and every handler gets a Call that
// knows how to find the signed-in account, read the body and answer in the service's form.
#include <httplib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/live/LiveTypes.h"
#include "platform/record/RecordService.h"
#include "platform/record/RecordTypes.h"
#include "server/RateLimiter.h"

namespace live_server {
class LiveService;
class TestClock;
}

struct CloudContext {
    record::RecordService& service;
    RateLimiter& perAccount;  // every request made with a session
    RateLimiter& signIns;     // sign-ins and public pages, by the caller's address
    live_server::LiveService* live = nullptr;
    live_server::TestClock* testClock = nullptr;  // only with --test-clock
};

// The HTTP status of an outcome.
int httpStatus(record::Status status);

class Call {
public:
    Call(const httplib::Request& request, httplib::Response& response, CloudContext& context);

    // The account of the request's bearer token, counted against its rate. Nothing when the
    // request has been refused for it (the refusal is answered already).
    std::optional<std::string> signedIn();
    // The token of "Authorization: Bearer <token>"; empty without one.
    std::string bearerToken() const;
    // The caller's address counted against the sign-in rate; false when refused (answered).
    bool mayTrySignIn();
    // The body as a JSON object (an empty body is an empty object); nothing when refused.
    std::optional<nlohmann::json> body();
    // The route pattern's n-th group.
    std::string pathPart(std::size_t n) const;
    // A whole number of the query, within [low, high]; `fallback` when absent; nothing (refused)
    // when it is given and is not such a number.
    std::optional<int> queryNumber(const char* name, int low, int high, int fallback);
    // The account of a bearer token when one is given and valid; empty otherwise (never refused).
    std::string maybeSignedIn();
    // True for a caller on this machine's loopback.
    bool fromLoopback() const;
    // A page of the service's own (HTML, script), with the headers a browser is told.
    void page(const std::string& body, const char* type);

    // 200 with `answer`, an object, and the service's clock.
    void reply(nlohmann::json answer);
    void refuse(record::Status status, const std::string& message);
    void refuse(live::Outcome outcome, const std::string& message);
    template <class T>
    bool refused(const live::Reply<T>& r) {
        if (r.ok()) return false;
        refuse(r.outcome, r.message);
        return true;
    }
    // Answers a failed reply as its refusal; false for an Ok one, which the caller answers.
    template <class T>
    bool refused(const record::Reply<T>& r) {
        if (r.ok()) return false;
        refuse(r.status, r.message);
        return true;
    }

    CloudContext& context;

private:
    const httplib::Request& request_;
    httplib::Response& response_;
};

using RouteHandler = std::function<void(Call&)>;

class Routes {
public:
    Routes(httplib::Server& server, CloudContext& context) : server_(server), context_(context) {}
    // `pattern` is matched against the whole path; `name` is what the access log shows of it.
    void get(const std::string& pattern, const char* name, RouteHandler handler);
    void post(const std::string& pattern, const char* name, RouteHandler handler);
    void put(const std::string& pattern, const char* name, RouteHandler handler);
    void patch(const std::string& pattern, const char* name, RouteHandler handler);

private:
    httplib::Server::Handler wrap(const char* name, RouteHandler handler);
    httplib::Server& server_;
    CloudContext& context_;
};

// The access log: one line a request with the route's name (never the path as sent, the query,
// a header or the body, so a token never reaches it), the status, the time taken and the account.
namespace access_log {
void begin();                          // a request arrives
void route(const char* name);          // it matched this route
void account(const std::string& uid);  // it was made by this account
void end(const httplib::Request& request, const httplib::Response& response);
void line(const std::string& text);    // a line of the service's own, with the time
}  // namespace access_log

// The modules.
void mountAccountRoutes(Routes& routes);
void mountRecordRoutes(Routes& routes);
void mountConfigRoutes(Routes& routes);
void mountLiveRoutes(Routes& routes);
void mountLeaderboardRoutes(Routes& routes);
void mountTestClockRoutes(Routes& routes);
