// tivolan-cloud: the record service. See the README for the API and how to run it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BoardDescription.h"
#include "platform/backends/physics/PhysicsBackends.h"
#include "platform/backends/postgres/PostgresLiveStore.h"
#include "platform/backends/postgres/PostgresRecordStore.h"
#include "platform/backends/sqlite/SqliteLiveStore.h"
#include "platform/backends/sqlite/SqliteRecordStore.h"
#include "platform/record/RecordSchema.h"
#include "platform/record/RecordService.h"
#include "platform/record/SocialCredential.h"
#include "server/CloudOptions.h"
#include "server/CloudServer.h"
#include "server/LiveMatch.h"
#include "server/LiveService.h"
#include "server/Routes.h"
#include "server/TestClock.h"

#ifndef TIVOLAN_VERSION
// Has to be a string literal, as the start line below joins it to its neighbours at compile time.
#define TIVOLAN_VERSION "0.1.0"
#endif

namespace {

constexpr std::size_t kMaxConfigBytes = 64 * 1024;

// Gives back the exit status for main to return: 2 for bad options or input files, 1 where a
// database or the port cannot be had.
int fail(const std::string& line, int status = 2) {
    std::fprintf(stderr, "tivolan-cloud: %s\n", line.c_str());
    return status;
}

bool readSmallFile(const std::string& path, std::size_t limit, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    // A file of exactly `limit` bytes passes, and so does an empty one. On false, `out` may still
    // hold what was read.
    return !in.bad() && out.size() <= limit;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CloudOptions options;
    std::string error;
    if (!parseCloudOptions(args, options, error)) return fail(error + " (see --help)");
    if (options.help) {
        std::fputs(cloudUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tivolan-cloud %s\n", TIVOLAN_VERSION);
        return 0;
    }

    record::RecordService::Settings settings;
    settings.sessionLifetimeMs = static_cast<std::int64_t>(options.sessionDays * 24 * 3600 * 1000);
    if (!options.configFile.empty()) {
        std::string text;
        if (!readSmallFile(options.configFile, kMaxConfigBytes, text))
            return fail("cannot read the configuration " + record::excerpt(options.configFile) + " (at most 64 KB)");
        nlohmann::json config = nlohmann::json::parse(text, nullptr, false);
        if (!config.is_object())
            return fail("the configuration " + record::excerpt(options.configFile) + " is not a JSON object");
        settings.config = std::move(config);
    }
    if (!options.socialSecretFile.empty()) {
        std::string secret;
        if (!readSmallFile(options.socialSecretFile, 4096, secret))
            return fail("cannot read the social secret " + record::excerpt(options.socialSecretFile));
        while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
        // Counted after the line ends are stripped, so 31 characters and a newline do not reach
        // 32.
        if (secret.size() < record::kMinSocialSecretBytes)
            return fail("the social secret must be at least 32 bytes");
        settings.socialSecret = std::move(secret);
    }

    // The signals that stop the service are taken by one thread of their own, so the serving
    // threads (which inherit this mask) never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must run before the stores and the server are opened, since a thread started earlier would
    // not have the mask and a stop signal could end the process there. sigwait() below also needs
    // the signals blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then returns an error and does not kill the
    // process.
    signal(SIGPIPE, SIG_IGN);

    // The live matches are kept in the record's own database, beside it.
    std::unique_ptr<record::RecordStore> store;
    // Declared after `store`, so it is destroyed first: it was opened on that store's object.
    // Moving the unique_ptr below does not move the object itself.
    std::unique_ptr<live::LiveStore> liveStore;
    if (isPostgresAddress(options.db)) {
        auto pg = record::PostgresRecordStore::open(options.db, error, access_log::line);
        if (!pg) return fail("cannot use the PostgreSQL database: " + error, 1);
        liveStore = live::PostgresLiveStore::open(*pg, error);
        store = std::move(pg);
    } else {
        auto file = record::SqliteRecordStore::open(options.db, {}, error);
        if (!file) return fail(error, 1);
        liveStore = live::SqliteLiveStore::open(*file, error);
        store = std::move(file);
    }
    if (!liveStore) return fail(error, 1);

    std::unique_ptr<live_server::TestClock> testClock;
    record::RecordService::Clock clock = record::systemClockMs;
    // A negative start means the real clock, 0 a test clock starting at the present time, and 5000
    // one starting at 5000 ms. The lambda holds a bare pointer, so testClock is declared before
    // the services that use the clock and outlives them.
    if (options.testClockStart >= 0) {
        testClock = std::make_unique<live_server::TestClock>(options.testClockStart > 0 ? options.testClockStart
                                                                                        : record::systemClockMs());
        clock = [c = testClock.get()] { return c->now(); };
    }

    record::RecordService service(*store, std::move(settings), clock);
    // The same board and engine code the game plays on.
    live_server::Referee referee(board::describeBoard(engine::physicsFactory(options.physics)));
    live_server::LiveService::Settings liveSettings;
    liveSettings.sweepByItself = !testClock;
    live_server::LiveService liveService(*liveStore, referee, clock, liveSettings);
    CloudServer server(service, options, &liveService, testClock.get());
    int port = server.bind(options.host, options.port);
    if (port < 0) return fail("cannot listen on " + options.host + ":" + std::to_string(options.port), 1);

    // An IPv6 host needs brackets before the port: ::1 with 8080 becomes [::1]:8080. The port is
    // the one bind() returned.
    std::string where = (options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host) +
                        ":" + std::to_string(port);
    access_log::line("tivolan-cloud " TIVOLAN_VERSION " serving the record from " + store->describe() +
                     (testClock ? " on a test clock" : ""));
    std::printf("tivolan-cloud listening on http://%s\n", where.c_str());
    // Stdout is buffered when it goes to a pipe, so the flush lets a waiting parent process see
    // the line at once.
    std::fflush(stdout);

    // Started after the last early return, because destroying a thread that was not joined
    // terminates the process.
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        access_log::line("stopping");
        server.stop();
    });
    bool served = server.serve();
    // Without a stop signal the stopper is still in sigwait(), and join() would wait with it for
    // good. The signal is blocked in this thread, so it is left for that wait to take.
    if (!served) {
        // Listening ended by itself: let the stopper go.
        kill(getpid(), SIGTERM);
    }
    stopper.join();
    access_log::line("stopped");
    return served ? 0 : 1;
}
