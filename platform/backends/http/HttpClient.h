#pragma once
// What the service's HTTP connections share: the client for an address, and a call that no
// broken connection can end the program with.
#include <httplib.h>
#include <signal.h>

#include <memory>
#include <string>

namespace http_client {

// A write to a connection the service has closed raises SIGPIPE, which would end the game. The
// signal is held back on this thread for the call and any that came of it is taken off after.
class NoBrokenPipeSignal {
public:
    NoBrokenPipeSignal();
    ~NoBrokenPipeSignal();
    NoBrokenPipeSignal(const NoBrokenPipeSignal&) = delete;
    NoBrokenPipeSignal& operator=(const NoBrokenPipeSignal&) = delete;

private:
    sigset_t pipe_{};
    sigset_t old_{};
};

// A kept-alive client for `baseUrl` ("http://host:port" or "https://host:port", optionally with a
// path the service is mounted under, returned in `prefix` without a trailing slash). nullptr, and
// the reason in `error` naming `what` ("the record service"), when it is not such an address.
std::unique_ptr<httplib::Client> openClient(const std::string& baseUrl, const std::string& what, int connectSeconds,
                                            int writeSeconds, std::string& prefix, std::string& error);

}  // namespace http_client
