// The record service under load: 50 clients at once, each signed in to its own account, each
// making 1,000 writes of its record and reading it back after every one, against a real
// tivolan-cloud on SQLite and on a PostgreSQL server started for the run. Counters: requests a
// second, the median and 99th percentile of each kind, and the writes lost or refused (both
// must be 0). The clients run on the same machine as the service.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/backends/http/HttpRecordConnection.h"
#include "tests/cloud/CloudBackends.h"

namespace {

using namespace cloud_testing;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 50;
constexpr int kRounds = 1000;

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    auto at = v.begin() + std::ptrdiff_t(p * double(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

void BM_CloudLoad(benchmark::State& state) {
    const Backend backendKind = state.range(0) == 0 ? Backend::Sqlite : Backend::Postgres;
    TempFolder folder("cloud-load");
    BackendSetup backend;
    CloudService service;
    std::string error;
    if (!backend.prepare(backendKind, folder.path(), error)) return state.SkipWithError(error.c_str());
    std::vector<std::string> args = backend.serviceArgs();
    for (const char* a : {"--rate", "1000000000", "--burst", "1000000000", "--sign-in-burst", "1000", "--threads", "64"})
        args.push_back(a);
    if (!service.start(folder.path(), args, error, backend.serviceEnv())) return state.SkipWithError(error.c_str());

    std::vector<std::unique_ptr<record::HttpRecordConnection>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(record::HttpRecordConnection::create(service.url(), error));
        if (!clients.back() || !clients.back()->signInAnonymously().ok()) return state.SkipWithError("sign-in failed");
    }

    std::vector<std::vector<double>> writeMs(kClients), readMs(kClients);
    std::atomic<long> refused{0}, lost{0};
    double seconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < kClients; ++c) {
            threads.emplace_back([&, c] {
                record::HttpRecordConnection& client = *clients[size_t(c)];
                writeMs[size_t(c)].reserve(kRounds);
                readMs[size_t(c)].reserve(kRounds);
                for (int i = 1; i <= kRounds; ++i) {
                    auto t0 = Clock::now();
                    // Alternately one number and a match's result of three in one transaction.
                    bool ok = i % 2 ? client.write("b", "C", i).ok()
                                    : client.writeMany({{"b", "C", i}, {"b", "w", i}, {"g", "P", i}}).ok();
                    auto t1 = Clock::now();
                    record::Reply<record::Record> r = client.read();
                    auto t2 = Clock::now();
                    writeMs[size_t(c)].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                    readMs[size_t(c)].push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
                    if (!ok || !r.ok()) ++refused;
                    else if (r.value["b"]["C"] != i) ++lost;
                }
            });
        }
        for (auto& t : threads) t.join();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
    }

    std::vector<double> writes, reads, all;
    for (int c = 0; c < kClients; ++c) {
        writes.insert(writes.end(), writeMs[size_t(c)].begin(), writeMs[size_t(c)].end());
        reads.insert(reads.end(), readMs[size_t(c)].begin(), readMs[size_t(c)].end());
    }
    all = writes;
    all.insert(all.end(), reads.begin(), reads.end());
    state.counters["req_per_s"] = double(all.size()) / seconds;
    state.counters["p50_ms"] = percentile(all, 0.50);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["write_p99_ms"] = percentile(writes, 0.99);
    state.counters["read_p99_ms"] = percentile(reads, 0.99);
    state.counters["refused"] = double(refused.load());
    state.counters["lost"] = double(lost.load());
    state.SetLabel(backendKind == Backend::Sqlite ? "sqlite" : "postgresql");
    if (refused.load() || lost.load()) state.SkipWithError("writes were refused or lost");
}
BENCHMARK(BM_CloudLoad)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
