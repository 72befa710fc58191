/*
 * Turns the live match types into JSON and reads them back. Writers for events, men and queue
 * states emit only the fields that go with the kind, place or state at hand. Readers take a field
 * when its type and bounds fit and otherwise leave the target's value alone, so a missing or
 * malformed field keeps whatever the caller's object held. A read fails when the value is no
 * object or when a field it cannot do without is unusable: an event's seq and kind, a match's id,
 * a queue's state, a room's index. Enum names are written and compared in separate places, which
 * must change together.
 */
#include "platform/live/LiveJson.h"

#include <cmath>
#include <limits>

namespace live {

using nlohmann::json;

namespace {

// The names must match those compared in ManState's fromJson. The return after the switch serves a
// value outside the enumerators.
const char* manAtName(ManAt a) {
    switch (a) {
        case ManAt::Absent: return "absent";
        case ManAt::Board: return "board";
        case ManAt::Tray: return "tray";
        case ManAt::Waiting: return "waiting";
    }
    return "absent";
}

// The names must match those compared in Event's fromJson, where an unknown one reads as None.
const char* foulName(Foul f) {
    switch (f) {
        case Foul::None: return "none";
        case Foul::Striker: return "striker";
        case Foul::WrongColour: return "wrong_colour";
        case Foul::LastMan: return "last_man";
    }
    return "none";
}

// Readers: a field of the right type, within bounds, or left alone.
bool text(const json& j, const char* name, std::string& out, std::size_t limit = 4096) {
    // On a value that is no object, find() gives end(), so the readers simply report the field as
    // absent.
    auto it = j.find(name);
    if (it == j.end() || !it->is_string()) return false;
    const std::string& s = it->get_ref<const std::string&>();
    // The limit counts bytes of UTF-8, not characters. A longer text is refused whole, never cut.
    if (s.size() > limit) return false;
    out = s;
    return true;
}

// Reads an integer within low and high, both included. A number written as 3.0 is a float to the
// parser and is refused.
template <class I>
bool whole(const json& j, const char* name, I& out, std::int64_t low, std::int64_t high) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer()) return false;
    // Converting such a value to int64 would wrap it: 18446744073709551615 would become -1 and
    // pass wherever `low` is -1, as for firstTouched.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return false;
    std::int64_t v = it->get<std::int64_t>();
    if (v < low || v > high) return false;
    // Loses nothing as long as the caller's bounds fit I, since the range was checked on the
    // 64-bit value.
    out = static_cast<I>(v);
    return true;
}

// Takes integers as well as floats. The bound is checked on the double, before it is narrowed to
// float.
bool number(const json& j, const char* name, float& out) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_number()) return false;
    double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return false;
    out = float(v);
    return true;
}

// Only true and false count; 0 and 1 are refused.
bool flag(const json& j, const char* name, bool& out) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// 2^53, up to which a double holds each whole number exactly, so a JSON reader that keeps numbers
// as doubles does not round these values.
constexpr std::int64_t kTimeMax = std::int64_t(1) << 53;

json tallyJson(const Tally& t) { return {{"blacks", t.blacks}, {"whites", t.whites}, {"queen", t.queen}}; }

// Each field stands alone: a bad count leaves that count as it was and the others are still read.
void readTally(const json& j, Tally& t) {
    if (!j.is_object()) return;
    whole(j, "blacks", t.blacks, 0, kMen);
    whole(j, "whites", t.whites, 0, kMen);
    flag(j, "queen", t.queen);
}

json talliesJson(const std::array<Tally, 2>& t) { return json::array({tallyJson(t[0]), tallyJson(t[1])}); }

// Needs exactly two entries, one per player; with any other size both tallies stay as they were.
void readTallies(const json& j, const char* name, std::array<Tally, 2>& out) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_array() || it->size() != 2) return;
    readTally((*it)[0], out[0]);
    readTally((*it)[1], out[1]);
}

json menJson(const std::vector<ManState>& men) {
    // Starts as an array, not the default null, so that no men give [], which readMen() accepts as
    // an empty list.
    json a = json::array();
    for (const ManState& m : men) a.push_back(toJson(m));
    return a;
}

// Replaces the list when the field is an array of at most kMen entries; a longer or missing one
// leaves `out` untouched.
void readMen(const json& j, std::vector<ManState>& out) {
    auto it = j.find("men");
    if (it == j.end() || !it->is_array() || it->size() > std::size_t(kMen)) return;
    out.clear();
    for (const json& m : *it) {
        // A fresh man per entry, so fields missing from one do not carry over from the one before.
        // An entry that is no object is still added with its defaults, which keeps the later men
        // at their index.
        ManState s;
        fromJson(m, s);
        out.push_back(s);
    }
}

json playerJson(const PlayerInfo& p) { return {{"uid", p.uid}, {"name", p.name}, {"photo", p.photo}}; }

// Reads both players or neither list entry by size, but within the pair a bad entry or field is
// passed over by itself.
void readPlayers(const json& j, std::array<PlayerInfo, 2>& out) {
    auto it = j.find("players");
    if (it == j.end() || !it->is_array() || it->size() != 2) return;
    for (std::size_t i = 0; i < 2; ++i) {
        const json& p = (*it)[i];
        if (!p.is_object()) continue;
        text(p, "uid", out[i].uid, 64);
        text(p, "name", out[i].name, 256);
        text(p, "photo", out[i].photo, 2048);
    }
}

void readVariant(const json& j, Variant& out) {
    std::string name;
    if (!text(j, "variant", name, 32)) return;
    // A name variantFromName() does not know leaves the variant as it was.
    if (auto v = variantFromName(name)) out = *v;
}

void readTurn(const json& j, TurnInfo& out) {
    auto it = j.find("turn");
    if (it != j.end()) fromJson(*it, out);
}

}  // namespace

// Writes compact UTF-8 without escaping it to ASCII. With the `replace` handler, invalid bytes in
// a name or chat line become the replacement character; the default handler would throw.
std::string dumpJson(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

json toJson(const ManState& m) {
    json j = {{"type", m.type}, {"at", manAtName(m.at)}};
    // Position goes out only for a man on the board and owner only for one in the tray; elsewhere
    // the reader keeps its own values for them.
    if (m.at == ManAt::Board) {
        j["x"] = m.x;
        j["z"] = m.z;
    }
    if (m.at == ManAt::Tray) j["owner"] = m.owner;
    return j;
}

bool fromJson(const json& j, ManState& out) {
    if (!j.is_object()) return false;
    whole(j, "type", out.type, 0, 2);
    std::string at;
    if (text(j, "at", at, 16)) {
        // An unknown place reads as Absent, while a missing one leaves out.at alone.
        out.at = at == "board" ? ManAt::Board : at == "tray" ? ManAt::Tray : at == "waiting" ? ManAt::Waiting : ManAt::Absent;
    }
    number(j, "x", out.x);
    number(j, "z", out.z);
    whole(j, "owner", out.owner, 0, 2);
    return true;
}

json toJson(const TurnInfo& t) { return {{"player", t.player}, {"number", t.number}, {"endsAt", t.endsAt}}; }

// True for any object, even one with no usable field, so the result does not prove that a turn was
// read.
bool fromJson(const json& j, TurnInfo& out) {
    if (!j.is_object()) return false;
    whole(j, "player", out.player, 0, 2);
    whole(j, "number", out.number, 0, std::numeric_limits<int>::max());
    whole(j, "endsAt", out.endsAt, 0, kTimeMax);
    return true;
}

// The common fields come first, then those of the kind. A field added here also needs its line in
// fromJson below.
json toJson(const Event& e) {
    json j = {{"seq", e.seq}, {"at", e.at}, {"kind", eventKindName(e.kind)}};
    switch (e.kind) {
        case EventKind::Start:
            j["players"] = json::array({playerJson(e.players[0]), playerJson(e.players[1])});
            j["room"] = e.room;
            j["variant"] = variantName(e.variant);
            j["fee"] = e.fee;
            j["prize"] = e.prize;
            j["men"] = menJson(e.men);
            j["tallies"] = talliesJson(e.tallies);
            j["turn"] = toJson(e.turn);
            break;
        // The braces give `credited` its own scope; without them the later case labels would jump
        // over its initialisation, which C++ forbids.
        case EventKind::Shot: {
            j["by"] = e.by;
            j["shot"] = {{"x", e.shot.x}, {"heading", e.shot.heading}, {"power", e.shot.power}};
            j["striker"] = {{"x", e.strikerX}, {"z", e.strikerZ}, {"pocketed", e.strikerPocketed}};
            j["firstTouched"] = e.firstTouched;
            j["foul"] = foulName(e.foul);
            json credited = json::array();
            // A pair {3, 1} becomes {"man": 3, "to": 1}.
            for (const auto& c : e.credited) credited.push_back({{"man", c[0]}, {"to", c[1]}});
            j["credited"] = credited;
            j["sentHome"] = e.sentHome;
            j["queenPocketed"] = e.queenPocketed;
            j["queenCovered"] = e.queenCovered;
            j["failedToCover"] = e.failedToCover;
            j["praise"] = e.praise;
            j["sameTurn"] = e.sameTurn;
            j["seconds"] = e.seconds;
            j["men"] = menJson(e.men);
            j["tallies"] = talliesJson(e.tallies);
            j["turn"] = toJson(e.turn);
            break;
        }
        case EventKind::Skip:
            j["by"] = e.by;
            j["sentHome"] = e.sentHome;
            j["failedToCover"] = e.failedToCover;
            j["men"] = menJson(e.men);
            j["tallies"] = talliesJson(e.tallies);
            j["turn"] = toJson(e.turn);
            break;
        case EventKind::Chat:
            j["from"] = e.from;
            // A chat event carries either a smiley or a line; a negative smiley selects the line.
            if (e.smiley >= 0) j["smiley"] = e.smiley;
            else j["line"] = e.line;
            break;
        case EventKind::End:
            j["winner"] = e.winner;
            j["reason"] = e.reason;
            j["prize"] = e.prize;
            j["tallies"] = talliesJson(e.tallies);
            break;
    }
    return j;
}

// Needs a fresh Event, because credited and sentHome are appended to. On false `out` may be partly
// filled: an unknown kind is found only after seq and at were set.
bool fromJson(const json& j, Event& out) {
    if (!j.is_object()) return false;
    std::string kind;
    // Seq starts at 1 here, so following from 0 covers a match's first event.
    if (!whole(j, "seq", out.seq, 1, std::numeric_limits<int>::max()) || !text(j, "kind", kind, 16)) return false;
    whole(j, "at", out.at, 0, kTimeMax);
    if (kind == "start") out.kind = EventKind::Start;
    else if (kind == "shot") out.kind = EventKind::Shot;
    else if (kind == "skip") out.kind = EventKind::Skip;
    else if (kind == "chat") out.kind = EventKind::Chat;
    else if (kind == "end") out.kind = EventKind::End;
    else return false;
    // From here the fields are read whatever the kind, since many are shared between kinds; those
    // a kind does not carry are absent and keep their defaults.
    readMen(j, out.men);
    readTallies(j, "tallies", out.tallies);
    readTurn(j, out.turn);
    readPlayers(j, out.players);
    whole(j, "room", out.room, 0, 3);
    readVariant(j, out.variant);
    whole(j, "fee", out.fee, 0, std::numeric_limits<int>::max());
    whole(j, "prize", out.prize, 0, std::numeric_limits<int>::max());
    whole(j, "by", out.by, 0, 2);
    if (auto s = j.find("shot"); s != j.end() && s->is_object()) {
        number(*s, "x", out.shot.x);
        number(*s, "heading", out.shot.heading);
        number(*s, "power", out.shot.power);
    }
    if (auto s = j.find("striker"); s != j.end() && s->is_object()) {
        number(*s, "x", out.strikerX);
        number(*s, "z", out.strikerZ);
        flag(*s, "pocketed", out.strikerPocketed);
    }
    // -1 is allowed besides the men's indices 0 to kMen - 1.
    whole(j, "firstTouched", out.firstTouched, -1, kMen - 1);
    std::string foul;
    if (text(j, "foul", foul, 16))
        out.foul = foul == "striker" ? Foul::Striker : foul == "wrong_colour" ? Foul::WrongColour
                   : foul == "last_man" ? Foul::LastMan : Foul::None;
    // A list longer than kMen is ignored whole; within a shorter one, only the entries with a bad
    // man or player are dropped.
    if (auto c = j.find("credited"); c != j.end() && c->is_array() && c->size() <= std::size_t(kMen)) {
        for (const json& e : *c) {
            // Declared per entry, so a value read from one can never complete the next.
            int man = -1, to = 0;
            if (e.is_object() && whole(e, "man", man, 0, kMen - 1) && whole(e, "to", to, 1, 2)) out.credited.push_back({man, to});
        }
    }
    if (auto h = j.find("sentHome"); h != j.end() && h->is_array() && h->size() <= std::size_t(kMen)) {
        // An unsigned value beyond the int64 range turns negative in the conversion, so the >= 0
        // test drops it too.
        for (const json& m : *h)
            if (m.is_number_integer() && m.get<std::int64_t>() >= 0 && m.get<std::int64_t>() < kMen) out.sentHome.push_back(m.get<int>());
    }
    flag(j, "queenPocketed", out.queenPocketed);
    flag(j, "queenCovered", out.queenCovered);
    flag(j, "failedToCover", out.failedToCover);
    flag(j, "praise", out.praise);
    flag(j, "sameTurn", out.sameTurn);
    number(j, "seconds", out.seconds);
    whole(j, "from", out.from, 0, 2);
    // The upper bound keeps the value below kSmileyCount. toJson leaves a negative one out, so a
    // chat line arrives without this field.
    whole(j, "smiley", out.smiley, -1, kSmileyCount - 1);
    text(j, "line", out.line, 64);
    whole(j, "winner", out.winner, 0, 2);
    text(j, "reason", out.reason, 32);
    return true;
}

// Unlike an event, a view writes all its fields each time, whatever the state of the match.
json toJson(const MatchView& v) {
    return {{"id", v.id},
            {"room", v.room},
            {"variant", variantName(v.variant)},
            {"players", json::array({playerJson(v.players[0]), playerJson(v.players[1])})},
            {"you", v.you},
            {"over", v.over},
            {"winner", v.winner},
            {"reason", v.reason},
            {"seq", v.seq},
            {"turn", toJson(v.turn)},
            {"men", menJson(v.men)},
            {"tallies", talliesJson(v.tallies)},
            {"fee", v.fee},
            {"prize", v.prize}};
}

// Only the id is required. Seq may be 0 here, unlike an event's, and men replaces the old list
// when it is read.
bool fromJson(const json& j, MatchView& out) {
    if (!j.is_object() || !text(j, "id", out.id, 64)) return false;
    whole(j, "room", out.room, 0, 3);
    readVariant(j, out.variant);
    readPlayers(j, out.players);
    whole(j, "you", out.you, 0, 2);
    flag(j, "over", out.over);
    whole(j, "winner", out.winner, 0, 2);
    text(j, "reason", out.reason, 32);
    whole(j, "seq", out.seq, 0, std::numeric_limits<int>::max());
    readTurn(j, out.turn);
    readMen(j, out.men);
    readTallies(j, "tallies", out.tallies);
    whole(j, "fee", out.fee, 0, std::numeric_limits<int>::max());
    whole(j, "prize", out.prize, 0, std::numeric_limits<int>::max());
    return true;
}

json toJson(const QueueState& q) {
    const char* state = q.state == QueueState::State::Waiting ? "waiting" : q.state == QueueState::State::Matched ? "matched" : "none";
    json j = {{"state", state}};
    // Room, variant and expiry belong to waiting, the match id to a match found; the state "none"
    // goes out alone.
    if (q.state == QueueState::State::Waiting) {
        j["room"] = q.room;
        j["variant"] = variantName(q.variant);
        j["expiresAt"] = q.expiresAt;
    }
    if (q.state == QueueState::State::Matched) j["matchId"] = q.matchId;
    return j;
}

bool fromJson(const json& j, QueueState& out) {
    std::string state;
    if (!j.is_object() || !text(j, "state", state, 16)) return false;
    // An unknown state reads as None, but a missing one fails the read.
    out.state = state == "waiting" ? QueueState::State::Waiting : state == "matched" ? QueueState::State::Matched
                                                                                     : QueueState::State::None;
    whole(j, "room", out.room, 0, 3);
    readVariant(j, out.variant);
    whole(j, "expiresAt", out.expiresAt, 0, kTimeMax);
    // A missing or overlong id does not fail the read, so Matched alone does not prove that
    // matchId was set.
    text(j, "matchId", out.matchId, 64);
    return true;
}

json toJson(const RoomInfo& r) {
    return {{"index", r.index}, {"name", r.name}, {"fee", r.fee}, {"prize", r.prize}, {"playersOnline", r.playersOnline}};
}

bool fromJson(const json& j, RoomInfo& out) {
    // The index is required, within the same 0 to 3 that bounds `room` in events, views and queue
    // states.
    if (!j.is_object() || !whole(j, "index", out.index, 0, 3)) return false;
    text(j, "name", out.name, 64);
    whole(j, "fee", out.fee, 0, std::numeric_limits<int>::max());
    whole(j, "prize", out.prize, 0, std::numeric_limits<int>::max());
    whole(j, "playersOnline", out.playersOnline, 0, std::numeric_limits<int>::max());
    return true;
}

namespace {

json leaderJson(const LeaderEntry& e) {
    return {{"rank", e.rank}, {"name", e.name}, {"wins", e.wins}, {"winnings", e.winnings}};
}

// False only for a value that is no object, which lets the leaderboard skip such entries.
bool readLeader(const json& j, LeaderEntry& out) {
    if (!j.is_object()) return false;
    whole(j, "rank", out.rank, 0, std::numeric_limits<int>::max());
    text(j, "name", out.name, 256);
    whole(j, "wins", out.wins, 0, std::numeric_limits<int>::max());
    // Winnings get the wide 2^53 bound, where the counts above stop at the int range.
    whole(j, "winnings", out.winnings, 0, kTimeMax);
    return true;
}

}  // namespace

json toJson(const Leaderboard& b) {
    // An array from the start, so a board without entries is written as [] and not null.
    json entries = json::array();
    for (const LeaderEntry& e : b.entries) entries.push_back(leaderJson(e));
    json j = {{"week", b.week}, {"from", b.from}, {"to", b.to}, {"entries", entries}};
    // Written only when the board has an entry for `you`; the reader then leaves its optional as
    // it was.
    if (b.you) j["you"] = leaderJson(*b.you);
    return j;
}

// Entries are appended, so `out` should start empty.
bool fromJson(const json& j, Leaderboard& out) {
    if (!j.is_object()) return false;
    text(j, "week", out.week, 16);
    whole(j, "from", out.from, 0, kTimeMax);
    whole(j, "to", out.to, 0, kTimeMax);
    // A list of 1000 entries is still read; a longer one is ignored whole, not cut to size.
    if (auto e = j.find("entries"); e != j.end() && e->is_array() && e->size() <= 1000) {
        for (const json& x : *e) {
            // New for each entry, because readLeader() leaves missing fields alone and would
            // otherwise keep the previous player's values.
            LeaderEntry l;
            if (readLeader(x, l)) out.entries.push_back(l);
        }
    }
    if (auto y = j.find("you"); y != j.end()) {
        LeaderEntry l;
        // Set only from an object, so a null `you` does not produce an entry of defaults.
        if (readLeader(*y, l)) out.you = l;
    }
    return true;
}

}  // namespace live
