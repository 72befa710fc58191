#pragma once
// The HTTP side of tivolan-cloud: one server, its limits, the route modules and the answers for
// everything no route takes.
#include <memory>
#include <string>

#include "platform/record/RecordService.h"
#include "server/CloudOptions.h"
#include "server/RateLimiter.h"

namespace httplib {
class Server;
}
namespace live_server {
class LiveService;
class TestClock;
}

class CloudServer {
public:
    // The largest request body taken; a match result of the whole record is a few hundred bytes.
    static constexpr std::size_t kMaxBodyBytes = 8192;
    // The longest path looked at; the record's longest is well under 100 bytes.
    static constexpr std::size_t kMaxPathBytes = 512;

    // `live` serves the live matches and the leaderboard; `testClock`, only given with
    // --test-clock, adds the route that moves it.
    CloudServer(record::RecordService& service, const CloudOptions& options, live_server::LiveService* live = nullptr,
                live_server::TestClock* testClock = nullptr);
    ~CloudServer();

    // The port listened on (the one asked for, or the free one taken for 0); -1 on failure.
    int bind(const std::string& host, int port);
    // Serves until stop() (from any thread).
    bool serve();
    void stop();

private:
    std::unique_ptr<httplib::Server> http_;
    RateLimiter perAccount_;
    RateLimiter signIns_;
    struct Wiring;
    std::unique_ptr<Wiring> wiring_;
};
