// The client the game will use: requests on a worker, a follower that long-polls a match's
// events from the last one seen, every answer and event run on the main thread by pump(). And two
// service processes on one PostgreSQL: players queued on either are matched with each other, and
// a long-poll held by one process wakes on the other's event.
#include <gtest/gtest.h>

#include <random>

#include "platform/live/LiveClient.h"
#include "tests/cloud/LiveHarness.h"

namespace live_client_test {

using namespace live_testing;
using namespace std::chrono_literals;

using LiveClientTest = LiveFixture;

std::unique_ptr<live::LiveClient> clientOf(const std::string& url, const Player& p) {
    std::string error;
    auto commands = live::HttpLiveConnection::create(url, p.record->sharedToken(), error);
    auto follower = live::HttpLiveConnection::create(url, p.record->sharedToken(), error);
    return std::make_unique<live::LiveClient>(std::move(commands), std::move(follower));
}

TEST_P(LiveClientTest, AFollowerHandsOutEveryEventOnceInOrderOnTheMainThread) {
    startLive();
    Player a = player("Ana"), b = player("Ben");
    auto ca = clientOf(service.url(), a), cb = clientOf(service.url(), b);

    live::QueueState qa, qb;
    ca->joinQueue(0, live::Variant::Freestyle, [&](const live::Reply<live::QueueState>& r) { qa = r.value; });
    ASSERT_TRUE(ca->settle([&] { return ca->outstanding() == 0; }, 30s));
    EXPECT_EQ(qa.state, live::QueueState::State::Waiting);
    // Ana waits for a match; Ben's arrival makes it, and her wait ends with it.
    ca->queueState(15000, [&](const live::Reply<live::QueueState>& r) { qa = r.value; });
    cb->joinQueue(0, live::Variant::Freestyle, [&](const live::Reply<live::QueueState>& r) { qb = r.value; });
    ASSERT_TRUE(cb->settle([&] { return cb->outstanding() == 0; }, 30s));
    ASSERT_TRUE(ca->settle([&] { return ca->outstanding() == 0; }, 30s));
    ASSERT_EQ(qb.state, live::QueueState::State::Matched);
    ASSERT_EQ(qa.state, live::QueueState::State::Matched);
    ASSERT_EQ(qa.matchId, qb.matchId);
    const std::string id = qa.matchId;

    std::vector<live::Event> seenA, seenB;
    const auto mainThread = std::this_thread::get_id();
    ca->follow(id, 0, [&](const live::Event& e) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        seenA.push_back(e);
    });
    cb->follow(id, 0, [&](const live::Event& e) { seenB.push_back(e); });
    ASSERT_TRUE(ca->settle([&] { return !seenA.empty(); }, 30s));
    ASSERT_TRUE(cb->settle([&] { return !seenB.empty(); }, 30s));
    EXPECT_EQ(seenA[0].kind, live::EventKind::Start);
    const live::TurnInfo turn = seenA[0].turn;

    // A smiley from the player not on turn and the shot of the one on turn, while both follow.
    live::LiveClient& shooter = turn.player == 1 ? *ca : *cb;
    live::LiveClient& other = turn.player == 1 ? *cb : *ca;
    other.chat(id, 5, "");
    live::MatchView view;
    shooter.match(id, [&](const live::Reply<live::MatchView>& r) { view = r.value; });
    ASSERT_TRUE(shooter.settle([&] { return shooter.outstanding() == 0; }, 30s));
    std::mt19937 rng(3);
    std::vector<live::Event> answer;
    shooter.shoot(id, turn.number, aim(view, turn.player, rng), [&](const live::Reply<std::vector<live::Event>>& r) {
        EXPECT_TRUE(r.ok()) << r.message;
        answer = r.value;
    });
    ASSERT_TRUE(shooter.settle([&] { return shooter.outstanding() == 0; }, 30s));
    ASSERT_FALSE(answer.empty());
    auto holdsShot = [&](const std::vector<live::Event>& seen) {
        return std::any_of(seen.begin(), seen.end(), [&](const live::Event& e) { return e.seq == answer[0].seq; });
    };
    ASSERT_TRUE(ca->settle([&] { return holdsShot(seenA) && seenA.size() >= 3; }, 30s));
    ASSERT_TRUE(cb->settle([&] { return holdsShot(seenB) && seenB.size() >= 3; }, 30s));
    for (const auto* seen : {&seenA, &seenB}) {
        for (std::size_t i = 0; i < seen->size(); ++i) EXPECT_EQ((*seen)[i].seq, int(i) + 1);  // once each, in order
        auto chat = std::find_if(seen->begin(), seen->end(), [](const live::Event& e) { return e.kind == live::EventKind::Chat; });
        ASSERT_NE(chat, seen->end());
        EXPECT_EQ(chat->smiley, 5);
    }
    auto shotA = std::find_if(seenA.begin(), seenA.end(), [&](const live::Event& e) { return e.seq == answer[0].seq; });
    auto shotB = std::find_if(seenB.begin(), seenB.end(), [&](const live::Event& e) { return e.seq == answer[0].seq; });
    EXPECT_EQ(shotA->men, answer[0].men);
    EXPECT_EQ(shotB->men, answer[0].men);
    EXPECT_EQ(ca->lastSeq(), seenA.back().seq);
    ASSERT_TRUE(ca->serviceTimeMs().has_value());

    // The service goes away and comes back: the follower says so, then asks for what it missed.
    std::vector<live::Outcome> trouble;
    ca->follow(id, ca->lastSeq(), [&](const live::Event& e) { seenA.push_back(e); },
               [&](const live::Reply<live::Ack>& r) { trouble.push_back(r.outcome); });
    service.kill(SIGKILL);
    ASSERT_TRUE(ca->settle([&] { return !trouble.empty(); }, 30s));
    EXPECT_EQ(trouble[0], live::Outcome::Unavailable);
    const std::size_t before = seenA.size();
    // Not on the old port: the client is made again for the new one, as the game would on a
    // service behind one address.
    startLive();
    ca = clientOf(service.url(), a);
    std::string error;
    b.live = live::HttpLiveConnection::create(service.url(), b.record->sharedToken(), error);
    ca->follow(id, int(before), [&](const live::Event& e) { seenA.push_back(e); });
    ASSERT_TRUE(b.live->chat(id, -1, "Hello").ok());
    ASSERT_TRUE(ca->settle([&] { return seenA.size() > before; }, 30s));
    EXPECT_EQ(seenA.back().line, "Hello");
    EXPECT_EQ(seenA.back().seq, int(before) + 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, LiveClientTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendNameOf);

// Two processes on one PostgreSQL, with the system's clock (each process would have a test clock of
// its own).
class TwoProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend.prepare(Backend::Postgres, folder.path(), error)) << error;
        for (CloudService* s : {&first, &second}) {
            std::vector<std::string> args = backend.serviceArgs();
            ASSERT_TRUE(s->start(folder.path(), args, error, backend.serviceEnv())) << error;
        }
    }
    Player playerOn(CloudService& s, const std::string& name) {
        Player p;
        std::string error;
        p.record = record::HttpRecordConnection::create(s.url(), error);
        EXPECT_TRUE(p.record->signInAnonymously().ok());
        EXPECT_TRUE(p.record->updateProfile(name, "").ok());
        EXPECT_TRUE(p.record->write("b", "C", 2000).ok());
        p.uid = p.record->uid();
        p.live = live::HttpLiveConnection::create(s.url(), p.record->sharedToken(), error);
        return p;
    }
    TempFolder folder{"live-two"};
    BackendSetup backend;
    CloudService first, second;
};

TEST_F(TwoProcessesTest, PlayersOnEitherProcessAreMatchedAndALongPollWakesOnTheOthersEvent) {
    Player a = playerOn(first, "First"), b = playerOn(second, "Second");
    auto waiting = a.live->joinQueue(0, live::Variant::BlackWhite);
    ASSERT_TRUE(waiting.ok()) << waiting.message;
    ASSERT_EQ(waiting.value.state, live::QueueState::State::Waiting);
    // a's wait for a match is held by the first process; b's arrival is stored by the second.
    std::thread join([&] {
        std::this_thread::sleep_for(200ms);  // lets a's long-poll begin; not a measure of anything
        auto matched = b.live->joinQueue(0, live::Variant::BlackWhite);
        EXPECT_EQ(matched.value.state, live::QueueState::State::Matched);
    });
    auto woken = a.live->queueState(20000);
    join.join();
    ASSERT_TRUE(woken.ok());
    ASSERT_EQ(woken.value.state, live::QueueState::State::Matched);
    const std::string id = woken.value.matchId;

    auto view = b.live->match(id);
    ASSERT_TRUE(view.ok());
    Player& shooter = view.value.turn.player == 1 ? a : b;
    Player& watcher = view.value.turn.player == 1 ? b : a;
    // The watcher holds a long-poll for the next event on its process; the shot is judged by the
    // other. Without the other's NOTIFY the poll would end empty at its 20 s.
    std::vector<live::Event> got;
    std::thread hold([&] {
        auto r = watcher.live->events(id, 1, 20000);
        EXPECT_TRUE(r.ok());
        got = r.value;
    });
    std::this_thread::sleep_for(200ms);
    std::mt19937 rng(5);
    auto shot = shooter.live->shoot(id, view.value.turn.number, aim(view.value, view.value.turn.player, rng));
    hold.join();
    ASSERT_TRUE(shot.ok()) << shot.message;
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].seq, 2);
    EXPECT_EQ(got[0].men, shot.value[0].men);
}

}  // namespace live_client_test
