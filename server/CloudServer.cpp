#include "server/CloudServer.h"

#include <httplib.h>

#include <thread>

#include "server/Routes.h"

using nlohmann::json;

struct CloudServer::Wiring {
    Wiring(httplib::Server& server, CloudContext c) : context(c), routes(server, context) {}
    CloudContext context;
    Routes routes;
};

namespace {

record::Status statusOfHttp(int http) {
    switch (http) {
        case 400:
        case 411: return record::Status::BadRequest;
        case 401: return record::Status::Unauthorized;
        case 403: return record::Status::Forbidden;
        case 404:
        case 405: return record::Status::NotFound;
        case 413:
        case 414: return record::Status::TooLarge;
        case 429: return record::Status::RateLimited;
        case 503: return record::Status::Unavailable;
        default: return record::Status::Failed;
    }
}

const char* messageOfHttp(int http) {
    switch (http) {
        case 400: return "not a request of the record service";
        case 411: return "a request with a body gives its Content-Length";
        case 404: return "no such operation";
        case 413: return "the request is too large";
        case 414: return "the address is too long";
        default: return "the request failed";
    }
}

// For what no route answered: the service's form of the status httplib chose.
void answerPlain(record::RecordService& service, httplib::Response& res, int http) {
    json answer = {{"error", record::statusCode(statusOfHttp(http))},
                   {"message", messageOfHttp(http)},
                   {"serverTime", service.now()}};
    res.status = http;
    res.set_content(answer.dump(), "application/json");
}

}  // namespace

CloudServer::CloudServer(record::RecordService& service, const CloudOptions& options, live_server::LiveService* live,
                         live_server::TestClock* testClock)
    : http_(std::make_unique<httplib::Server>()),
      perAccount_(options.rate, options.burst),
      signIns_(options.signInRate / 60.0, options.signInBurst) {
    wiring_ = std::make_unique<Wiring>(*http_, CloudContext{service, perAccount_, signIns_, live, testClock});
    httplib::Server& http = *http_;

    // A kept-alive connection holds a thread of its own, so the pool is as large as the
    // connections served at once.
    const std::size_t threads = std::size_t(options.threads);
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_keep_alive_max_count(1000);
    http.set_keep_alive_timeout(5);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    http.set_payload_max_length(kMaxBodyBytes);
    http.set_tcp_nodelay(true);

    http.set_pre_routing_handler([&service](const httplib::Request& req, httplib::Response& res) {
        access_log::begin();
        // Patterns are matched by std::regex, whose cost grows with the path: a long one is
        // refused before any is tried.
        if (req.path.size() > kMaxPathBytes) {
            answerPlain(service, res, 414);
            return httplib::Server::HandlerResponse::Handled;
        }
        // Without a length httplib would read the body until the client closes, holding a
        // thread for as long as the client likes; such a request has no body, so it is refused.
        bool carriesBody = req.method == "POST" || req.method == "PUT" || req.method == "PATCH";
        if (carriesBody && !req.has_header("Content-Length") && !req.has_header("Transfer-Encoding")) {
            answerPlain(service, res, 411);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_error_handler(httplib::Server::HandlerWithResponse(
        [&service](const httplib::Request&, httplib::Response& res) {
            // A route's own refusal has its body already.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            answerPlain(service, res, res.status);
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler([&service](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        answerPlain(service, res, 500);
    });
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) { access_log::end(req, res); });

    mountAccountRoutes(wiring_->routes);
    mountRecordRoutes(wiring_->routes);
    mountConfigRoutes(wiring_->routes);
    if (live) {
        mountLiveRoutes(wiring_->routes);
        mountLeaderboardRoutes(wiring_->routes);
    }
    if (testClock) mountTestClockRoutes(wiring_->routes);
}

CloudServer::~CloudServer() = default;

int CloudServer::bind(const std::string& host, int port) {
    if (port == 0) return http_->bind_to_any_port(host);
    return http_->bind_to_port(host, port) ? port : -1;
}

bool CloudServer::serve() { return http_->listen_after_bind(); }

void CloudServer::stop() { http_->stop(); }
