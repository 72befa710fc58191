/*
 * Checks a service address, splits it into host and path, and builds the client that the
 * connection classes send through, with the path handed back for them to put before their own. Its
 * other half blocks SIGPIPE around a call, so a write to a closed connection comes back as an
 * error.
 */
#include "platform/backends/http/HttpClient.h"

#include <ctime>

#include "platform/record/RecordSchema.h"

namespace http_client {

NoBrokenPipeSignal::NoBrokenPipeSignal() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
}

NoBrokenPipeSignal::~NoBrokenPipeSignal() {
    sigset_t pending;
    sigpending(&pending);
    // Order matters: a SIGPIPE still pending when the old mask returns would be delivered at once.
    // The zero timeout takes it without waiting. If the caller had it blocked already, it stays
    // pending for the caller.
    if (sigismember(&pending, SIGPIPE) && !sigismember(&old_, SIGPIPE)) {
        timespec zero{0, 0};
        sigtimedwait(&pipe_, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

std::unique_ptr<httplib::Client> openClient(const std::string& baseUrl, const std::string& what, int connectSeconds,
                                            int writeSeconds, std::string& prefix, std::string& error) {
    error.clear();
    std::size_t schemeEnd = baseUrl.find("://");
    std::string scheme = schemeEnd == std::string::npos ? "" : baseUrl.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") {
        error = what + "'s address must start with http:// or https://: " + record::excerpt(baseUrl);
        return nullptr;
    }
    std::size_t pathStart = baseUrl.find('/', schemeEnd + 3);
    std::string hostPort = baseUrl.substr(0, pathStart);
    prefix = pathStart == std::string::npos ? "" : baseUrl.substr(pathStart);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (hostPort.size() <= schemeEnd + 3 || baseUrl.find_first_of(" \t\r\n?#") != std::string::npos) {
        error = "not an address of " + what + ": " + record::excerpt(baseUrl);
        return nullptr;
    }
    auto client = std::make_unique<httplib::Client>(hostPort);
    if (!client->is_valid()) {
        error = "not an address of " + what + ": " + record::excerpt(baseUrl);
        return nullptr;
    }
    client->set_keep_alive(true);
    // A request goes out as headers and then a body: without this the body waits for the
    // service to acknowledge the headers, some 40 ms.
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(connectSeconds, 0);
    client->set_write_timeout(writeSeconds, 0);
    return client;
}

}  // namespace http_client
