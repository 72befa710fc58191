/*
 * Runs live matches over a shared store: pairing players, judging shots and chats, serving
 * long-polls, ruling on expired turns and ranking the week. Calls that act on a match go through
 * onMatch, which loads the stored snapshot, lets a callback alter that copy, then saves snapshot
 * and events together under the version it read. A successful save wakes the polls held on that
 * match. Long-polls start their watch before reading the store, so a wake in between is not lost.
 * A background thread repeats sweep, which puts overdue matches through the same path with no
 * account behind them.
 */
#include "server/LiveService.h"

#include <algorithm>
#include <chrono>

#include "platform/live/LiveJson.h"
#include "platform/record/Crypto.h"
#include "platform/record/Tokens.h"
#include "server/Routes.h"

namespace live_server {

using live::Outcome;
using live::Reply;

namespace {

const char* const kStorageDown = "the service's storage is unavailable; nothing was changed";
// Caps one read of a match's log; a reader further behind gets the rest by asking again from the
// last number it received.
constexpr int kEventsPerAnswer = 200;
constexpr int kSweepEveryMs = 200;
constexpr int kLeaders = 50;

// What a change hands back to onMatch. An outcome other than Ok discards the change, events cause
// a save, and value is what the caller receives.
template <class T>
struct Step {
    Outcome outcome = Outcome::Ok;
    std::string message;
    std::vector<live::Event> events;
    T value{};
};

// What newAccountId() makes: 32 hexadecimal digits.
bool isMatchId(const std::string& id) {
    // Uppercase digits are refused too, so an id has just one accepted spelling.
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The low bit of one random byte picks the side: odd gives player 2, even gives player 1. If the
// random source fails, player 1 starts.
int firstPlayer() {
    unsigned char b = 0;
    return record::secureRandom(&b, 1) && (b & 1) ? 2 : 1;
}

// The sequence number is kept beside the JSON body, so events can be asked for by number without
// parsing them.
std::vector<live::EventRecord> recordsOf(const std::vector<live::Event>& events) {
    std::vector<live::EventRecord> out;
    for (const live::Event& e : events) out.push_back({e.seq, live::dumpJson(live::toJson(e))});
    return out;
}

// Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    // Shifts the origin to 0000-03-01. Years then begin in March and a leap day falls at the very
    // end, which keeps the month arithmetic regular. Day 0 becomes 719468: era 4, year 369 of that
    // era, day 306 of that year, which comes out as 1970-01-01.
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they get one year added back.
    y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// The inverse of civilFromDays, with the same March-based years: 1970-01-01 is taken as day 306 of
// year 1969 and gives 0.
std::int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

// Works in whole UTC days. For ms = 0 the day is 0 and the weekday 3, so Monday is day -3 and
// Thursday is day 0; the week is "1970-W01" and starts at -259200000.
Week weekOf(std::int64_t ms) {
    constexpr std::int64_t kDay = 86400000;
    // Division truncates toward zero, so negative times are shifted first: -1 ms must fall on day
    // -1, not day 0.
    std::int64_t day = ms >= 0 ? ms / kDay : (ms - kDay + 1) / kDay;
    std::int64_t weekday = ((day + 3) % 7 + 7) % 7;  // 1970-01-01 was a Thursday; Monday is 0
    std::int64_t monday = day - weekday;
    int y, m, d;
    civilFromDays(monday + 3, y, m, d);  // the week belongs to the year of its Thursday
    // Counts the Thursdays of the year so far: one on January 1 to 7 gives week 1, one on January
    // 8 gives week 2.
    std::int64_t number = (monday + 3 - daysFromCivil(y, 1, 1)) / 7 + 1;
    Week w;
    w.from = monday * kDay;
    w.to = w.from + 7 * kDay;
    char name[16];
    std::snprintf(name, sizeof name, "%04d-W%02d", y, int(number));
    w.name = name;
    return w;
}

LiveService::LiveService(live::LiveStore& store, const Referee& referee, Clock clock, Settings settings)
    : store_(store), referee_(referee), clock_(std::move(clock)), settings_(settings) {
    // Whoever played before a restart is heard from now: the service's absence blames nobody. A
    // row another session still holds makes the store give up after a moment: tried again, said once.
    for (int attempt = 1; store_.touchAll(clock_(), kAwayMs) != live::StoreStatus::Ok && attempt < 6; ++attempt)
        if (attempt == 1) access_log::line("cannot mark the live players as heard from yet; trying again");
    store_.listen([this](const std::string& key) { wake(key); });
    // Started last, because the thread uses the store, the clock and the locks as soon as it runs.
    if (settings_.sweepByItself) sweeper_ = std::thread([this] { sweepLoop(); });
}

LiveService::~LiveService() {
    {
        // The flag is set under the mutex the sweeper holds while testing it; otherwise the notify
        // could fall between its test and its sleep. The join then waits for a sweep in progress,
        // which still uses the members.
        std::lock_guard<std::mutex> lock(sweepMutex_);
        stopping_ = true;
    }
    sweepWake_.notify_all();
    if (sweeper_.joinable()) sweeper_.join();
}

// Stamps the reply with the service's own clock, refusals included, so a client can relate the
// times in it to its own.
template <class T>
Reply<T> LiveService::answer(Outcome o, std::string message) const {
    Reply<T> r;
    r.outcome = o;
    r.message = std::move(message);
    r.serverTime = clock_();
    return r;
}

// Matches share a fixed set of 64 locks by hash, so two different matches may get the same one.
// Code holding one must not take another: it could block on itself.
std::mutex& LiveService::lockOf(const std::string& matchId) {
    return matchLocks_[std::hash<std::string>{}(matchId) % matchLocks_.size()];
}

Reply<std::vector<live::RoomInfo>> LiveService::rooms() {
    std::array<int, 4> counts{};
    if (store_.roomCounts(clock_(), counts) != live::StoreStatus::Ok)
        return answer<std::vector<live::RoomInfo>>(Outcome::Unavailable, kStorageDown);
    auto r = answer<std::vector<live::RoomInfo>>(Outcome::Ok);
    // The room's index is also its place in counts, so room indexes must stay within 0 to 3.
    for (const live::Room& room : live::rooms())
        r.value.push_back({room.index, room.name, room.fee, room.prize, counts[std::size_t(room.index)]});
    return r;
}

// Asks the store to pair the account or leave it waiting. The store is given a callback that
// builds the new match from the two accounts, and its answer is then turned into the reply.
Reply<live::QueueState> LiveService::enqueue(const std::string& uid, int roomIndex, live::Variant variant) {
    const live::Room* room = live::roomAt(roomIndex);
    if (!room) return answer<live::QueueState>(Outcome::BadRequest, "no such room (0 to 3)");
    std::int64_t now = clock_();
    live::QueueAsk ask;
    ask.uid = uid;
    ask.room = roomIndex;
    ask.variant = int(variant);
    ask.now = now;
    // With the default of 15000 ms, an entry made at 1000000 lapses at 1015000.
    ask.expiresAt = now + settings_.queueEntryMs;
    ask.fee = room->fee;
    ask.awayMs = kAwayMs;
    std::string partner;
    bool madeOne = true;
    // Captures locals by reference, so it is valid only during the enqueue call below. The account
    // that was already waiting becomes player 1 and the arriving one player 2, whichever of them
    // shoots first.
    live::MakeMatch make = [&](const record::Account& waiting, const record::Account& arriving) {
        live::Pairing p;
        p.id = record::newAccountId();
        partner = waiting.uid;
        std::array<live::PlayerInfo, 2> players{{{waiting.uid, waiting.displayName, waiting.photoUrl},
                                                 {arriving.uid, arriving.displayName, arriving.photoUrl}}};
        live::Event start;
        LiveMatch m = referee_.newMatch(p.id, roomIndex, variant, players, firstPlayer(), now, start);
        madeOne = !p.id.empty();
        p.snapshot = live::dumpJson(toSnapshot(m));
        p.startEvent = live::dumpJson(live::toJson(start));
        // The match falls due for the sweep only kLatencyMs after the turn's end, leaving time for
        // a shot still on its way.
        p.turnDue = m.turnEndsAt + kLatencyMs;
        return p;
    };
    live::QueueAnswer out;
    if (store_.enqueue(ask, make, out) != live::StoreStatus::Ok || !madeOne)
        return answer<live::QueueState>(Outcome::Unavailable, kStorageDown);
    auto r = answer<live::QueueState>(Outcome::Ok);
    switch (out.state) {
        case live::QueueAnswer::State::Short:
            return answer<live::QueueState>(Outcome::NotEnoughCoins, "the balance is below the room's entry fee of " +
                                                                         std::to_string(room->fee));
        case live::QueueAnswer::State::Matched:
            r.value.state = live::QueueState::State::Matched;
            r.value.matchId = out.matchId;
            // partner is set only if the callback ran in this call. The arriving account learns of
            // the match from this reply, while the other may be held in queueState and has to be
            // woken. The "u:" prefix keeps account keys apart from match ids.
            if (!partner.empty()) notifier_.wake("u:" + partner);
            return r;
        case live::QueueAnswer::State::Waiting:
            r.value.state = live::QueueState::State::Waiting;
            r.value.room = out.room;
            r.value.variant = live::Variant(out.variant);
            r.value.expiresAt = out.expiresAt;
            return r;
        case live::QueueAnswer::State::None: break;
    }
    return r;
}

Reply<live::Ack> LiveService::leaveQueue(const std::string& uid) {
    if (store_.leaveQueue(uid) != live::StoreStatus::Ok) return answer<live::Ack>(Outcome::Unavailable, kStorageDown);
    return answer<live::Ack>(Outcome::Ok);
}

Reply<live::QueueState> LiveService::queueState(const std::string& uid, int waitMs) {
    // The wait is measured on the steady clock, so a change of wall time cannot stretch or cut it.
    // With the default limit, 60000 becomes 20000, and a negative wait becomes 0: one read and an
    // immediate answer.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::clamp(waitMs, 0, settings_.longestWaitMs));
    Notifier::Watch watch(notifier_, "u:" + uid);
    for (;;) {
        live::QueueAnswer out;
        if (store_.queueState(uid, clock_(), out) != live::StoreStatus::Ok)
            return answer<live::QueueState>(Outcome::Unavailable, kStorageDown);
        auto now = std::chrono::steady_clock::now();
        // The deadline is tested after the read, so even a poll that times out answers with what
        // the store has just said. That is also why the result of the wait below can be ignored.
        if (out.state != live::QueueAnswer::State::Waiting || now >= deadline) {
            auto r = answer<live::QueueState>(Outcome::Ok);
            r.value.state = out.state == live::QueueAnswer::State::Matched   ? live::QueueState::State::Matched
                            : out.state == live::QueueAnswer::State::Waiting ? live::QueueState::State::Waiting
                                                                             : live::QueueState::State::None;
            r.value.room = out.room;
            r.value.variant = live::Variant(out.variant);
            r.value.expiresAt = out.expiresAt;
            r.value.matchId = out.matchId;
            return r;
        }
        watch.wait(deadline);
    }
}

// Fills m and the version that a later save must present. On false, failure tells an absent match
// from storage that cannot be read, and m must not be used.
bool LiveService::load(const std::string& matchId, LiveMatch& m, std::int64_t& version, Outcome& failure) {
    live::MatchRecord rec;
    // A malformed id counts as missing without troubling the store.
    live::StoreStatus s = isMatchId(matchId) ? store_.loadMatch(matchId, rec) : live::StoreStatus::Missing;
    if (s == live::StoreStatus::Missing) {
        failure = Outcome::NotFound;
        return false;
    }
    // Parsing runs with exceptions off: broken JSON yields a discarded value for fromSnapshot to
    // judge instead of a throw.
    if (s != live::StoreStatus::Ok || !fromSnapshot(nlohmann::json::parse(rec.snapshot, nullptr, false), m)) {
        failure = Outcome::Unavailable;
        return false;
    }
    version = rec.version;
    // Presence is also written on its own by touch, without saving a snapshot, so the snapshot's
    // times can lag behind the record's; the later of each pair counts.
    m.seen = {std::max(m.seen[0], rec.seen1), std::max(m.seen[1], rec.seen2)};
    return true;
}

// Limits presence writes to one per player and match in each touchEveryMs. With 5000, after a
// write at 10000 a call at 12000 is dropped and one at 15000 is written. The mutex covers only the
// map, so a slow store write does not hold up other players.
void LiveService::touch(const std::string& matchId, int player, std::int64_t now) {
    std::string key = matchId + (player == 1 ? "/1" : "/2");
    {
        std::lock_guard<std::mutex> lock(touchMutex_);
        auto it = touched_.find(key);
        // The last test lets a write through when the clock has gone backwards; otherwise presence
        // would stay unwritten until it caught up.
        if (it != touched_.end() && now - it->second < settings_.touchEveryMs && now >= it->second) return;
        touched_[key] = now;
        if (touched_.size() > 100000) touched_.clear();  // forgetting only costs a write
    }
    store_.touch(matchId, player, now, kAwayMs);
}

// The lock orders changes within this process, and the expected version catches those of other
// processes. On a conflict the match is loaded afresh and change runs again, up to 8 times, so
// change must act only on the match it is given and keep no effects outside it. It must not call
// onMatch either, since the lock is already held.
template <class T, class Change>
Reply<T> LiveService::onMatch(const std::string& uid, const std::string& matchId, Change change) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::lock_guard<std::mutex> lock(lockOf(matchId));
        LiveMatch m;
        std::int64_t version = 0;
        Outcome failure = Outcome::Failed;
        if (!load(matchId, m, version, failure))
            return answer<T>(failure, failure == Outcome::NotFound ? "no such match" : kStorageDown);
        // An empty uid stands for the clock: it acts as player 0, skips the ownership test and
        // leaves no trace of presence.
        int player = uid.empty() ? 0 : m.playerOf(uid);
        if (!uid.empty() && player == 0) return answer<T>(Outcome::Forbidden, "an account acts only in its own matches");
        std::int64_t now = clock_();
        if (player) touch(matchId, player, now);
        Step<T> step = change(m, player, now);
        if (step.outcome != Outcome::Ok) return answer<T>(step.outcome, step.message);
        // No events means nothing is saved, and whatever change did to m is dropped with the copy.
        // A change that must last therefore has to produce an event.
        if (step.events.empty()) {
            auto r = answer<T>(Outcome::Ok);
            r.value = std::move(step.value);
            return r;
        }
        live::MatchChange c;
        c.id = matchId;
        c.now = now;
        // Ties the save to the version loaded above, so a match altered in between is reported as
        // a conflict instead of being overwritten.
        c.expectVersion = version;
        c.snapshot = live::dumpJson(toSnapshot(m));
        c.turnDue = m.over ? now : m.turnEndsAt + kLatencyMs;
        c.over = m.over;
        c.events = recordsOf(step.events);
        // Winner first, then loser: winner 1 gives players[0] and players[1], winner 2 gives
        // players[1] and players[0]. A match that ends with winner 0 has no settlement.
        if (m.over && m.winner != 0)
            c.settle = live::Settlement{m.players[std::size_t(m.winner - 1)].uid, m.players[std::size_t(2 - m.winner)].uid,
                                        m.prize};
        live::Saved saved = store_.saveMatch(c, kAwayMs);
        if (saved == live::Saved::Ok) {
            // Woken only after the save, so a poll that reads at once finds the new events.
            notifier_.wake(matchId);
            auto r = answer<T>(Outcome::Ok);
            r.value = std::move(step.value);
            return r;
        }
        if (saved != live::Saved::Conflict) return answer<T>(Outcome::Unavailable, kStorageDown);
        // Another process moved the match on meanwhile: judge again from where it stands.
    }
    return answer<T>(Outcome::Unavailable, "the match is busy; try again");
}

// Returns no events, so onMatch saves no snapshot; looking still counts as presence.
Reply<live::MatchView> LiveService::view(const std::string& uid, const std::string& matchId) {
    return onMatch<live::MatchView>(uid, matchId, [&](LiveMatch& m, int player, std::int64_t) {
        Step<live::MatchView> s;
        s.value = viewOf(m, player);
        return s;
    });
}

// Reads the log directly rather than through onMatch: a poll may last many seconds and must not
// hold the match's lock, or the shot it waits for could not be stored.
Reply<std::vector<live::Event>> LiveService::events(const std::string& uid, const std::string& matchId, int after,
                                                    int waitMs) {
    if (!isMatchId(matchId)) return answer<std::vector<live::Event>>(Outcome::NotFound, "no such match");
    live::MatchRecord rec;
    live::StoreStatus s = store_.loadMatch(matchId, rec);
    if (s == live::StoreStatus::Missing) return answer<std::vector<live::Event>>(Outcome::NotFound, "no such match");
    if (s != live::StoreStatus::Ok) return answer<std::vector<live::Event>>(Outcome::Unavailable, kStorageDown);
    int player = uid == rec.p1 ? 1 : uid == rec.p2 ? 2 : 0;
    if (player == 0) return answer<std::vector<live::Event>>(Outcome::Forbidden, "an account reads only its own matches");
    // Presence is noted once, when the poll arrives, and not again while it is held.
    if (!rec.over) touch(matchId, player, clock_());

    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::clamp(waitMs, 0, settings_.longestWaitMs));
    Notifier::Watch watch(notifier_, matchId);
    for (;;) {
        std::vector<live::EventRecord> found;
        if (store_.events(matchId, std::max(after, 0), kEventsPerAnswer, found) != live::StoreStatus::Ok)
            return answer<std::vector<live::Event>>(Outcome::Unavailable, kStorageDown);
        auto now = std::chrono::steady_clock::now();
        if (!found.empty() || now >= deadline) {
            auto r = answer<std::vector<live::Event>>(Outcome::Ok);
            for (const live::EventRecord& e : found) {
                live::Event ev;
                if (live::fromJson(nlohmann::json::parse(e.body, nullptr, false), ev)) r.value.push_back(std::move(ev));
            }
            return r;
        }
        watch.wait(deadline);
    }
}

// The referee checks the shot against the match as loaded in this attempt, so after a conflict the
// turn is checked again and a shot that has become stale can be refused.
Reply<std::vector<live::Event>> LiveService::shoot(const std::string& uid, const std::string& matchId, int turn,
                                                   const live::Shot& shot) {
    return onMatch<std::vector<live::Event>>(uid, matchId, [&](LiveMatch& m, int player, std::int64_t now) {
        Step<std::vector<live::Event>> s;
        Verdict v = referee_.check(m, player, turn, shot, now);
        if (v.outcome != Outcome::Ok) {
            s.outcome = v.outcome;
            s.message = v.message;
            return s;
        }
        s.events = referee_.play(m, shot, now);
        // The shooter receives the same events that go into the log for the opponent's poll.
        s.value = s.events;
        return s;
    });
}

Reply<live::Event> LiveService::chat(const std::string& uid, const std::string& matchId, int smiley, const std::string& line) {
    // Needs nothing from the match, so bad input is turned away before any lock or load.
    if (smiley >= live::kSmileyCount || (smiley < 0 && !live::isChatLine(line)))
        return answer<live::Event>(Outcome::BadRequest, "a chat is a smiley from 0 to 31 or one of the game's lines");
    return onMatch<live::Event>(uid, matchId, [&](LiveMatch& m, int player, std::int64_t now) {
        Step<live::Event> s;
        if (m.over) {
            s.outcome = Outcome::MatchOver;
            s.message = "the match is over";
            return s;
        }
        if (m.chats[std::size_t(player - 1)] >= kMaxChats) {
            s.outcome = Outcome::RateLimited;
            s.message = "no more chat in this match";
            return s;
        }
        // Count and event go out in one save; after a conflict both start again from the stored
        // match, so a retry does not count a chat twice.
        ++m.chats[std::size_t(player - 1)];
        live::Event e;
        e.kind = live::EventKind::Chat;
        e.at = now;
        e.from = player;
        e.smiley = smiley >= 0 ? smiley : -1;
        if (smiley < 0) e.line = line;
        // Takes the next number of the match's log: with seq at 7 this event becomes 8, and the
        // snapshot saved with it carries 8 as well.
        e.seq = ++m.seq;
        s.events.push_back(e);
        s.value = e;
        return s;
    });
}

Reply<live::Leaderboard> LiveService::leaderboard(const std::string& uid) {
    Week w = weekOf(clock_());
    std::vector<live::LeaderRow> rows;
    if (store_.leaderboard(w.from, w.to, kLeaders, rows) != live::StoreStatus::Ok)
        return answer<live::Leaderboard>(Outcome::Unavailable, kStorageDown);
    auto r = answer<live::Leaderboard>(Outcome::Ok);
    r.value.week = w.name;
    r.value.from = w.from;
    r.value.to = w.to;
    int rank = 0;
    // Ranks are the rows' positions in the store's order, from 1; equal results still get
    // different ranks.
    for (const live::LeaderRow& row : rows) r.value.entries.push_back({++rank, row.name, row.wins, row.winnings});
    if (!uid.empty()) {
        live::LeaderRow mine;
        int myRank = 0;
        // The caller's own row is an extra: if it cannot be had, the board is still answered,
        // without it.
        if (store_.leaderRow(uid, w.from, w.to, mine, myRank) == live::StoreStatus::Ok) {
            record::Account a;
            for (const live::LeaderRow& row : rows)
                if (row.uid == uid) mine.name = row.name;
            r.value.you = live::LeaderEntry{myRank, mine.name, mine.wins, mine.winnings};
        }
    }
    return r;
}

void LiveService::sweep() {
    std::vector<std::string> due;
    // At most 500 matches a pass. After a storage failure the pass simply ends, and the next one
    // asks again.
    if (store_.dueMatches(clock_(), 500, due) != live::StoreStatus::Ok) return;
    for (const std::string& id : due) {
        // The list may be out of date by now, so each match is loaded and judged again under its
        // lock. If decideTime gives no events, nothing is stored. The reply is ignored because a
        // match that could not be saved remains due for a later pass.
        onMatch<live::Ack>("", id, [&](LiveMatch& m, int, std::int64_t now) {
            Step<live::Ack> s;
            s.events = referee_.decideTime(m, now);
            return s;
        });
    }
}

void LiveService::sweepLoop() {
    std::unique_lock<std::mutex> lock(sweepMutex_);
    while (!stopping_) {
        // Sweeping without the mutex lets the destructor set the flag at once. The pause starts
        // after a sweep ends, so a slow one delays the next rather than overlapping it.
        lock.unlock();
        sweep();
        lock.lock();
        sweepWake_.wait_for(lock, std::chrono::milliseconds(kSweepEveryMs), [this] { return stopping_; });
    }
}

}  // namespace live_server
