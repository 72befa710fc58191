// Two protocol clients (not the game) play live matches through the real service: matched with
// each other, both see the same board after every shot, the fee is taken once from each and the
// prize paid once to the winner, and the statistics count the match. Then what the service
// refuses, and why.
#include <gtest/gtest.h>

#include <random>

#include "tests/cloud/LiveHarness.h"

namespace live_match_test {

using namespace live_testing;

using LiveMatchTest = LiveFixture;

std::int32_t value(const record::Record& r, const char* group, const char* key) {
    auto g = r.find(group);
    if (g == r.end()) return 0;
    auto k = g->second.find(key);
    return k == g->second.end() ? 0 : k->second;
}

// Every event after `after` as `p` polls them now.
std::vector<live::Event> poll(Player& p, const std::string& id, int after) {
    auto r = p.live->events(id, after, 0);
    EXPECT_TRUE(r.ok()) << r.message;
    return r.value;
}

TEST_P(LiveMatchTest, TwoClientsPlayAWholeMatchAndTheRecordsAddUp) {
    startLive();
    Player a = player("Asha"), b = player("Bo");
    std::string id = pair(a, b, 0);
    ASSERT_FALSE(id.empty());

    int seenA = 0, seenB = 0;
    auto start = poll(a, id, 0);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].kind, live::EventKind::Start);
    EXPECT_EQ(start[0].players[0].name, "Asha");
    EXPECT_EQ(start[0].players[1].name, "Bo");
    EXPECT_EQ(start[0].fee, 400);
    EXPECT_EQ(start[0].prize, 1000);
    seenA = seenB = 1;
    // Both fees are taken the moment the match is made.
    EXPECT_EQ(value(recordOf(a), "b", "C"), 1600);
    EXPECT_EQ(value(recordOf(b), "b", "C"), 1600);

    std::mt19937 rng(7);
    Player* players[2] = {&a, &b};
    live::Event end;
    int shots = 0;
    for (; shots < 600 && end.seq == 0; ++shots) {
        auto view = a.live->match(id);
        ASSERT_TRUE(view.ok()) << view.message;
        ASSERT_FALSE(view.value.over);
        const int on = view.value.turn.player;
        ASSERT_TRUE(on == 1 || on == 2);
        Player& shooter = *players[on - 1];
        live::Shot shot = aim(view.value, on, rng);
        auto played = shooter.live->shoot(id, view.value.turn.number, shot);
        ASSERT_TRUE(played.ok()) << played.message << " (shot " << shots << ")";
        ASSERT_FALSE(played.value.empty());
        const live::Event& result = played.value[0];
        EXPECT_EQ(result.kind, live::EventKind::Shot);
        EXPECT_EQ(result.by, on);
        // Both players see the service's board of this shot, to the bit.
        for (auto [p, seen] : {std::pair{&a, &seenA}, std::pair{&b, &seenB}}) {
            auto got = poll(*p, id, *seen);
            ASSERT_FALSE(got.empty());
            *seen = got.back().seq;
            const live::Event* mine = nullptr;
            for (const live::Event& e : got)
                if (e.seq == result.seq) mine = &e;
            ASSERT_NE(mine, nullptr);
            EXPECT_EQ(mine->men, result.men);
            EXPECT_EQ(mine->tallies, result.tallies);
            EXPECT_EQ(mine->turn.player, result.turn.player);
            if (got.back().kind == live::EventKind::End) end = got.back();
        }
        auto again = b.live->match(id);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again.value.men, result.men);
    }
    ASSERT_NE(end.seq, 0) << "no end after " << shots << " shots";
    EXPECT_EQ(end.reason, "board");
    ASSERT_TRUE(end.winner == 1 || end.winner == 2);
    Player& winner = *players[end.winner - 1];
    Player& loser = *players[2 - end.winner];

    // The fee once from each, the prize once to the winner, the match in both statistics.
    record::Record w = recordOf(winner), l = recordOf(loser);
    EXPECT_EQ(value(w, "b", "C"), 2000 - 400 + 1000);
    EXPECT_EQ(value(l, "b", "C"), 2000 - 400);
    EXPECT_EQ(value(w, "b", "l"), 400);
    EXPECT_EQ(value(l, "b", "l"), 400);
    EXPECT_EQ(value(w, "b", "w"), 1000);
    EXPECT_EQ(value(l, "b", "w"), 0);
    EXPECT_EQ(value(w, "g", "P"), 1);
    EXPECT_EQ(value(l, "g", "P"), 1);
    EXPECT_EQ(value(w, "g", "W"), 1);
    EXPECT_EQ(value(w, "g", "L"), 0);
    EXPECT_EQ(value(l, "g", "L"), 1);
    EXPECT_EQ(value(w, "g", "s"), 1);
    EXPECT_EQ(value(w, "g", "b"), 1);

    // Over is over: nothing more is taken or paid, and the players may queue again.
    auto late = winner.live->shoot(id, 1000, live::Shot{0, 0, 9000});
    EXPECT_EQ(late.outcome, live::Outcome::MatchOver);
    advance(120000);
    EXPECT_EQ(value(recordOf(winner), "b", "C"), 2600);
    EXPECT_TRUE(poll(a, id, seenA).empty());
    auto board = a.live->leaderboard();
    ASSERT_TRUE(board.ok()) << board.message;
    ASSERT_EQ(board.value.entries.size(), 1u);
    EXPECT_EQ(board.value.entries[0].name, end.winner == 1 ? "Asha" : "Bo");
    EXPECT_EQ(board.value.entries[0].wins, 1);
    EXPECT_EQ(board.value.entries[0].winnings, 1000);
    auto requeue = a.live->joinQueue(1, live::Variant::BlackWhite);
    ASSERT_TRUE(requeue.ok());
    EXPECT_EQ(requeue.value.state, live::QueueState::State::Waiting);
}

TEST_P(LiveMatchTest, RefusalsSayWhyAndChangeNothing) {
    startLive({"--session-days", "0.01"});  // 864 s
    Player a = player("A"), b = player("B"), c = player("C"), d = player("D"), poor = player("P", 399);
    std::string id = pair(a, b, 0);
    std::string other = pair(c, d, 0);
    auto view = a.live->match(id);
    ASSERT_TRUE(view.ok());
    const int on = view.value.turn.player, turn = view.value.turn.number;
    Player& shooter = on == 1 ? a : b;
    Player& waiting = on == 1 ? b : a;

    struct Case {
        const char* what;
        Player* by;
        std::string match;
        int turn;
        live::Shot shot;
        live::Outcome expected;
    };
    const Case cases[] = {
        {"out of turn", &waiting, id, turn, {0, 0, 9000}, live::Outcome::NotYourTurn},
        {"a turn not in play", &shooter, id, turn + 1, {0, 0, 9000}, live::Outcome::NotYourTurn},
        {"power past the longest pull", &shooter, id, turn, {0, 0, 18000.5f}, live::Outcome::IllegalShot},
        {"too weak", &shooter, id, turn, {0, 0, 150}, live::Outcome::IllegalShot},
        {"off the baseline", &shooter, id, turn, {1.95f, 0, 9000}, live::Outcome::IllegalShot},
        {"another account's match", &c, id, turn, {0, 0, 9000}, live::Outcome::Forbidden},
        {"no such match", &shooter, std::string(32, 'a'), turn, {0, 0, 9000}, live::Outcome::NotFound},
    };
    for (const Case& k : cases) {
        auto r = k.by->live->shoot(k.match, k.turn, k.shot);
        EXPECT_EQ(r.outcome, k.expected) << k.what << ": " << r.message;
        EXPECT_FALSE(r.message.empty()) << k.what;
    }
    // Nothing was played: the log still holds the start alone.
    EXPECT_EQ(poll(a, id, 0).size(), 1u);

    // The statuses on the wire.
    const std::string shotBody = R"({"turn": )" + std::to_string(turn) + R"(, "x": 0, "heading": 0, "power": 20000})";
    Answer tooHard = exchange(service.port(), "POST", "/live/matches/" + id + "/shot", shooter.token(), shotBody);
    EXPECT_EQ(tooHard.status, 422);
    EXPECT_EQ(tooHard.json().value("error", ""), "illegal_shot");
    Answer forged = exchange(service.port(), "GET", "/live/matches/" + id + "/events", std::string(43, 'A'));
    EXPECT_EQ(forged.status, 401);
    EXPECT_TRUE(forged.hasHeader("WWW-Authenticate"));
    Answer none = exchange(service.port(), "GET", "/live/matches/" + id);
    EXPECT_EQ(none.status, 401);
    Answer foreign = exchange(service.port(), "GET", "/live/matches/" + id + "/events", c.token());
    EXPECT_EQ(foreign.status, 403);
    Answer badPath = exchange(service.port(), "GET", "/live/matches/../../X/" + a.uid, a.token());
    EXPECT_NE(badPath.status, 200);
    Answer badWait = exchange(service.port(), "GET", "/live/matches/" + id + "/events?wait=-1", a.token());
    EXPECT_EQ(badWait.status, 400);

    // Chat: only in one's own match, only the game's lines and smileys.
    EXPECT_EQ(c.live->chat(id, 3, "").outcome, live::Outcome::Forbidden);
    EXPECT_EQ(c.live->chat(id, -1, "Hi").outcome, live::Outcome::Forbidden);
    EXPECT_EQ(a.live->chat(id, -1, "meet me at <script>").outcome, live::Outcome::BadRequest);
    EXPECT_EQ(a.live->chat(id, live::kSmileyCount, "").outcome, live::Outcome::BadRequest);
    auto hi = a.live->chat(id, -1, "Hi");
    ASSERT_TRUE(hi.ok()) << hi.message;
    auto got = poll(b, id, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, live::EventKind::Chat);
    EXPECT_EQ(got[0].line, "Hi");
    EXPECT_EQ(got[0].from, view.value.you);
    EXPECT_TRUE(poll(c, other, 1).empty());  // nothing reaches the other match

    // The queue: a balance under the fee, a room that is not there, a player already in a match.
    EXPECT_EQ(poor.live->joinQueue(0, live::Variant::Freestyle).outcome, live::Outcome::NotEnoughCoins);
    EXPECT_EQ(value(recordOf(poor), "b", "C"), 399);
    Answer noRoom = exchange(service.port(), "POST", "/live/queue", poor.token(), R"({"room": 4, "variant": "freestyle"})");
    EXPECT_EQ(noRoom.status, 400);
    auto again = a.live->joinQueue(1, live::Variant::Freestyle);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value.state, live::QueueState::State::Matched);
    EXPECT_EQ(again.value.matchId, id);
    EXPECT_EQ(value(recordOf(a), "b", "C"), 1600);  // one fee, whatever the player asks

    // After the clock ran out: the turn is skipped, and the late shot hears why.
    a.live->events(id, 0, 0);
    b.live->events(id, 0, 0);
    advance(view.value.turn.endsAt - clockNow + 1501);
    auto late = shooter.live->shoot(id, turn, live::Shot{0, 0, 9000});
    EXPECT_EQ(late.outcome, live::Outcome::ClockRanOut) << late.message;
    auto skip = poll(a, id, 2);
    ASSERT_EQ(skip.size(), 1u);
    EXPECT_EQ(skip[0].kind, live::EventKind::Skip);
    EXPECT_EQ(skip[0].turn.player, 3 - on);
    EXPECT_EQ(skip[0].turn.number, turn + 1);

    // An expired session is refused like a forged one.
    advance(900000);
    auto expired = a.live->match(id);
    EXPECT_EQ(expired.outcome, live::Outcome::Unauthorized);
}

TEST_P(LiveMatchTest, APlayerAwayForTheMinuteLosesAndOneBackWithinItResumes) {
    startLive();
    Player a = player("Here"), b = player("Away");
    std::string id = pair(a, b, 1);
    // A 30 s cut: b hears nothing and says nothing, a keeps polling; b then asks for what it missed.
    int seenB = 1;
    for (int step = 0; step < 3; ++step) {
        advance(10000);
        poll(a, id, 0);
        if (step == 1) {
            ASSERT_TRUE(a.live->chat(id, -1, "Play Fast").ok());
        }
    }
    auto missed = poll(b, id, seenB);
    ASSERT_EQ(missed.size(), 1u);  // what was said meanwhile
    EXPECT_EQ(missed[0].line, "Play Fast");
    seenB = missed.back().seq;
    auto view = b.live->match(id);
    ASSERT_TRUE(view.ok());
    EXPECT_FALSE(view.value.over);
    ASSERT_TRUE(b.live->chat(id, 4, "").ok());

    // Then b stops polling for good: after the minute it loses, a wins, and the prize is paid once.
    live::Event end;
    for (int step = 0; step < 8 && end.seq == 0; ++step) {
        advance(10000);
        for (const live::Event& e : poll(a, id, 0))
            if (e.kind == live::EventKind::End) end = e;
    }
    ASSERT_NE(end.seq, 0);
    EXPECT_EQ(end.reason, "inactivity");
    EXPECT_EQ(end.winner, 1);  // a waited, so a is player 1
    advance(300000);
    EXPECT_EQ(value(recordOf(a), "b", "C"), 2000 - 1000 + 2000);
    EXPECT_EQ(value(recordOf(b), "b", "C"), 2000 - 1000);
    EXPECT_EQ(value(recordOf(b), "g", "L"), 1);
    auto afterEnd = b.live->match(id);
    ASSERT_TRUE(afterEnd.ok());
    EXPECT_TRUE(afterEnd.value.over);
    EXPECT_EQ(afterEnd.value.reason, "inactivity");
}

TEST_P(LiveMatchTest, ARestartLosesNoLiveMatchAndAPollerResumes) {
    startLive();
    Player a = player("", 5000), b = player("", 5000);
    std::string id = pair(a, b, 2, live::Variant::BlackWhite);
    std::mt19937 rng(11);
    for (int i = 0; i < 3; ++i) {
        auto v = a.live->match(id);
        ASSERT_TRUE(v.ok());
        Player& s = v.value.turn.player == 1 ? a : b;
        ASSERT_TRUE(s.live->shoot(id, v.value.turn.number, aim(v.value, v.value.turn.player, rng)).ok());
    }
    auto before = a.live->match(id);
    ASSERT_TRUE(before.ok());
    service.kill(SIGKILL);
    startLive();
    std::string error;
    a.live = live::HttpLiveConnection::create(service.url(), a.record->sharedToken(), error);
    b.live = live::HttpLiveConnection::create(service.url(), b.record->sharedToken(), error);
    a.record = nullptr;  // the token lives on in the shared holder
    auto after = b.live->match(id);
    ASSERT_TRUE(after.ok()) << after.message;
    EXPECT_EQ(after.value.men, before.value.men);
    EXPECT_EQ(after.value.turn.number, before.value.turn.number);
    EXPECT_EQ(after.value.seq, before.value.seq);
    // A poller that saw up to seq 2 gets the rest, then the play goes on.
    auto rest = a.live->events(id, 2, 0);
    ASSERT_TRUE(rest.ok());
    ASSERT_EQ(int(rest.value.size()), before.value.seq - 2);
    Player& s = after.value.turn.player == 1 ? a : b;
    auto next = s.live->shoot(id, after.value.turn.number, aim(after.value, after.value.turn.player, rng));
    EXPECT_TRUE(next.ok()) << next.message;
}

INSTANTIATE_TEST_SUITE_P(Backends, LiveMatchTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendNameOf);

}  // namespace live_match_test
