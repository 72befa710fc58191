// Live matches under load: a driver of our own (headless protocol clients, one thread a player)
// plays many matches at once against a real tivolan-cloud, on SQLite and on PostgreSQL, and with
// two service processes on one PostgreSQL, each player of a match on a different one. Each
// service process is pinned to two cores of its own (the last ones this run may use); the
// drivers and PostgreSQL run on the others.
//
// A player on turn thinks for a random 0.5 to 3.5 s and shoots at a pocket; the other long-polls
// the match's events. Counters: shots judged; the median and 99th percentile from a shot sent to
// its outcome published (the shot's answer, stored before it is sent) and to the opponent's poll
// holding it; the service's processor time per shot; the live matches one core carries at one
// shot every 10 s a match (a person's pace); and the service's resident memory per live match.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/backends/http/HttpLiveConnection.h"
#include "platform/backends/http/HttpRecordConnection.h"
#include "tests/cloud/CloudBackends.h"
#include "tests/cloud/LiveAim.h"

namespace {

using namespace cloud_testing;
using Clock = std::chrono::steady_clock;

constexpr int kShotsPerMatch = 12;

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    auto at = v.begin() + std::ptrdiff_t(p * double(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// The cores this run may use.
std::vector<int> allowedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set)) cores.push_back(c);
    return cores;
}

// Every thread of `pid` on `cores`.
void pin(pid_t pid, const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cores) CPU_SET(c, &set);
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
        sched_setaffinity(pid_t(std::stoi(task.path().filename().string())), sizeof set, &set);
}

double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stol(f);
        if (i == 15) stime = std::stol(f);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double residentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct Seat {
    std::unique_ptr<record::HttpRecordConnection> record;
    std::unique_ptr<live::HttpLiveConnection> live;
};

// range(0): 0 SQLite, 1 PostgreSQL; range(1): service processes; range(2): live matches.
void BM_LiveLoad(benchmark::State& state) {
    const Backend kind = state.range(0) == 0 ? Backend::Sqlite : Backend::Postgres;
    const int processes = int(state.range(1));
    const int matches = int(state.range(2));
    TempFolder folder("live-load");
    BackendSetup backend;
    std::string error;
    if (!backend.prepare(kind, folder.path(), error)) return state.SkipWithError(error.c_str());
    std::vector<int> cores = allowedCores();
    if (int(cores.size()) < 2 * processes + 2) return state.SkipWithError("needs two cores a service process and two more");
    std::vector<std::unique_ptr<CloudService>> services;
    for (int p = 0; p < processes; ++p) {
        services.push_back(std::make_unique<CloudService>());
        std::vector<std::string> args = backend.serviceArgs();
        for (const char* a : {"--rate", "1000000000", "--burst", "1000000000", "--sign-in-rate", "1000000000",
                              "--sign-in-burst", "1000000000", "--threads", "1024"})
            args.push_back(a);
        if (!services.back()->start(folder.path(), args, error, backend.serviceEnv())) return state.SkipWithError(error.c_str());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the thread pools are up
    std::vector<int> driverCores(cores.begin(), cores.end() - 2 * processes);
    for (int p = 0; p < processes; ++p)
        pin(services[std::size_t(p)]->pid(), {cores[cores.size() - 2 * std::size_t(p) - 1], cores[cores.size() - 2 * std::size_t(p) - 2]});
    cpu_set_t mine;
    CPU_ZERO(&mine);
    for (int c : driverCores) CPU_SET(c, &mine);
    sched_setaffinity(0, sizeof mine, &mine);

    // Players 2i and 2i+1 play match i, on different processes when there are two.
    std::vector<Seat> seats(static_cast<std::size_t>(2 * matches));
    for (std::size_t i = 0; i < seats.size(); ++i) {
        CloudService& s = *services[i % std::size_t(processes)];
        seats[i].record = record::HttpRecordConnection::create(s.url(), error);
        if (!seats[i].record->signInAnonymously().ok() || !seats[i].record->write("b", "C", 1000000).ok())
            return state.SkipWithError("sign-in failed");
        seats[i].live = live::HttpLiveConnection::create(s.url(), seats[i].record->sharedToken(), error);
    }
    std::vector<double> rssBefore;
    for (auto& s : services) rssBefore.push_back(residentMb(s->pid()));
    std::vector<std::string> ids(static_cast<std::size_t>(matches));
    for (int m = 0; m < matches; ++m) {
        auto a = seats[2 * std::size_t(m)].live->joinQueue(m % 4, live::Variant::Freestyle);
        auto b = seats[2 * std::size_t(m) + 1].live->joinQueue(m % 4, live::Variant::Freestyle);
        if (a.value.state != live::QueueState::State::Waiting || b.value.state != live::QueueState::State::Matched)
            return state.SkipWithError("players were not matched with each other");
        ids[std::size_t(m)] = b.value.matchId;
    }

    std::mutex resultsMutex;
    std::vector<double> judged, heard;
    std::atomic<long> shots{0}, refused{0}, failed{0};
    std::vector<std::atomic<std::int64_t>> sentAt(static_cast<std::size_t>(matches));  // steady ns of the last shot sent
    double cpuBefore = 0, cpuAfter = 0, rssDuring = 0, wall = 0;
    for (auto _ : state) {
        for (auto& s : services) cpuBefore += cpuSeconds(s->pid());
        auto start = Clock::now();
        std::vector<std::thread> players;
        for (std::size_t i = 0; i < seats.size(); ++i) {
            players.emplace_back([&, i] {
                const std::size_t m = i / 2;
                std::mt19937 rng(static_cast<unsigned>(i));
                std::uniform_int_distribution<int> think(500, 3500);
                live::HttpLiveConnection& c = *seats[i].live;
                std::vector<double> myJudged, myHeard;
                int after = 0, played = 0;
                live::MatchView view;
                auto v = c.match(ids[m]);
                if (!v.ok()) return ++failed, void();
                view = v.value;
                after = view.seq;
                while (played < kShotsPerMatch && !view.over) {
                    if (view.turn.player == view.you) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(think(rng)));
                        auto t0 = Clock::now();
                        sentAt[m] = t0.time_since_epoch().count();
                        auto r = c.shoot(ids[m], view.turn.number, live_testing::aim(view, view.you, rng));
                        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                        if (!r.ok()) {
                            ++refused;
                        } else {
                            myJudged.push_back(ms);
                            ++shots;
                            ++played;
                        }
                    }
                    auto e = c.events(ids[m], after, 15000);
                    if (!e.ok()) {
                        ++failed;
                        return;
                    }
                    for (const live::Event& ev : e.value) {
                        after = ev.seq;
                        if (ev.kind == live::EventKind::Shot && ev.by != view.you) {
                            auto sent = sentAt[m].load();
                            myHeard.push_back(double(Clock::now().time_since_epoch().count() - sent) / 1e6);
                            ++played;
                        }
                        if (ev.kind == live::EventKind::End) view.over = true;
                        if (!ev.men.empty()) view.men = ev.men;
                        if (ev.turn.number) view.turn = ev.turn;
                    }
                }
                std::lock_guard<std::mutex> lock(resultsMutex);
                judged.insert(judged.end(), myJudged.begin(), myJudged.end());
                heard.insert(heard.end(), myHeard.begin(), myHeard.end());
            });
        }
        // Memory with every match live and played.
        std::this_thread::sleep_for(std::chrono::seconds(5));
        for (auto& s : services) rssDuring += residentMb(s->pid());
        for (std::thread& t : players) t.join();
        wall = std::chrono::duration<double>(Clock::now() - start).count();
        for (auto& s : services) cpuAfter += cpuSeconds(s->pid());
        state.SetIterationTime(wall);
    }
    double cpu = cpuAfter - cpuBefore;
    double before = 0;
    for (double r : rssBefore) before += r;
    state.counters["matches"] = matches;
    state.counters["shots"] = double(shots);
    state.counters["shots_per_s"] = double(shots) / wall;
    state.counters["judged_p50_ms"] = percentile(judged, 0.5);
    state.counters["judged_p99_ms"] = percentile(judged, 0.99);
    state.counters["heard_p50_ms"] = percentile(heard, 0.5);
    state.counters["heard_p99_ms"] = percentile(heard, 0.99);
    state.counters["service_cpu_ms_per_shot"] = shots ? 1000.0 * cpu / double(shots) : 0;
    state.counters["service_cores_busy"] = cpu / wall;
    state.counters["matches_per_core_at_10s_a_shot"] = shots ? 10.0 * double(shots) / cpu : 0;
    state.counters["rss_kb_per_match"] = 1024.0 * (rssDuring - before) / matches;
    state.counters["refused"] = double(refused);
    state.counters["failed"] = double(failed);
}

BENCHMARK(BM_LiveLoad)
    ->Args({0, 1, 500})
    ->Args({1, 1, 500})
    ->Args({1, 2, 500})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
