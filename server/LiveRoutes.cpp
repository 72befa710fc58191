// Live matches: the rooms, the queue, a match's view, its events (a long-poll from a sequence
// number), the shot and the chat. Every request carries the session; an account acts only in
// its own matches.
#include <cmath>

#include "platform/live/LiveJson.h"
#include "platform/record/RecordSchema.h"
#include "server/LiveService.h"
#include "server/Routes.h"
#include "server/TestClock.h"

using nlohmann::json;

namespace {

// Ids are exactly 32 digits or small letters a to f; any other id does not match the route. The
// brackets make the id group 1, which the handlers read with pathPart(1).
const char* const kMatchPattern = R"(/live/matches/([0-9a-f]{32}))";

// The rest goes behind the pattern, so the id stays group 1 in the longer paths.
std::string matchPath(const char* rest) { return std::string(kMatchPattern) + rest; }

// A number of the body within bounds; refused otherwise.
std::optional<double> bodyNumber(Call& call, const json& body, const char* name) {
    // Missing, not a number and not finite get the same answer. The refusal is sent here, so a
    // caller with an empty result has only to return.
    auto it = body.find(name);
    if (it == body.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
        call.refuse(record::Status::BadRequest, std::string("\"") + name + "\" must be given as a number");
        return std::nullopt;
    }
    return it->get<double>();
}

// Takes whole numbers from low to high, both included, and answers the refusal itself. A value
// written as 3.0 is a float to the JSON library and is refused.
std::optional<int> bodyWhole(Call& call, const json& body, const char* name, int low, int high) {
    auto it = body.find(name);
    // Numbers above 2147483647 are refused while still unsigned, because the signed reading
    // further on would wrap: 18446744073709551615 would turn into -1 and could pass a range that
    // includes it.
    if (it == body.end() || !it->is_number_integer() || (it->is_number_unsigned() && it->get<std::uint64_t>() > 0x7fffffffULL) ||
        it->get<std::int64_t>() < low || it->get<std::int64_t>() > high) {
        call.refuse(record::Status::BadRequest, std::string("\"") + name + "\" must be a whole number from " +
                                                     std::to_string(low) + " to " + std::to_string(high));
        return std::nullopt;
    }
    return int(it->get<std::int64_t>());
}

// Keeps the order of the list; the events route takes the last one's number as the point to go on
// from.
json eventsJson(const std::vector<live::Event>& events) {
    json a = json::array();
    for (const live::Event& e : events) a.push_back(live::toJson(e));
    return a;
}

}  // namespace

// The handlers use context.live without a null test, so these routes need a live service. Each
// handler signs the caller in first, then reads the input, then asks the service; a step that
// yields nothing ends the request. The account always comes from the session, never from the body
// or the path.
void mountLiveRoutes(Routes& routes) {
    routes.get("/live/rooms", "/live/rooms", [](Call& call) {
        if (!call.signedIn()) return;
        auto r = call.context.live->rooms();
        if (call.refused(r)) return;
        json rooms = json::array();
        for (const live::RoomInfo& room : r.value) rooms.push_back(live::toJson(room));
        call.reply({{"rooms", rooms}});
    });

    routes.post("/live/queue", "/live/queue", [](Call& call) {
        auto uid = call.signedIn();
        if (!uid) return;
        auto body = call.body();
        if (!body) return;
        auto room = bodyWhole(call, *body, "room", 0, 3);
        if (!room) return;
        auto variant = body->find("variant");
        // Stays empty when the variant is missing or is not a string, so one test below covers
        // these cases.
        std::optional<live::Variant> v;
        if (variant != body->end() && variant->is_string()) v = live::variantFromName(variant->get<std::string>());
        if (!v) return call.refuse(record::Status::BadRequest, "\"variant\" must be \"freestyle\" or \"black-white\"");
        auto r = call.context.live->enqueue(*uid, *room, *v);
        if (!call.refused(r)) call.reply(live::toJson(r.value));
    });

    routes.get("/live/queue", "/live/queue", [](Call& call) {
        auto uid = call.signedIn();
        if (!uid) return;
        // The wait is held to 20000 at most, which bounds how long one request can ask to be kept.
        auto wait = call.queryNumber("wait", 0, 20000, 0);
        if (!wait) return;
        auto r = call.context.live->queueState(*uid, *wait);
        if (!call.refused(r)) call.reply(live::toJson(r.value));
    });

    routes.post("/live/queue/leave", "/live/queue/leave", [](Call& call) {
        auto uid = call.signedIn();
        // The body must be readable though nothing in it is used; without one the player is not
        // taken out of the queue.
        if (!uid || !call.body()) return;
        auto r = call.context.live->leaveQueue(*uid);
        if (!call.refused(r)) call.reply(json::object());
    });

    routes.get(kMatchPattern, "/live/matches/:id", [](Call& call) {
        auto uid = call.signedIn();
        if (!uid) return;
        auto r = call.context.live->view(*uid, call.pathPart(1));
        if (!call.refused(r)) call.reply(live::toJson(r.value));
    });

    routes.get(matchPath("/events"), "/live/matches/:id/events", [](Call& call) {
        auto uid = call.signedIn();
        if (!uid) return;
        auto after = call.queryNumber("after", 0, 2147483647, 0);
        if (!after) return;
        auto wait = call.queryNumber("wait", 0, 20000, 0);
        if (!wait) return;
        auto r = call.context.live->events(*uid, call.pathPart(1), *after, *wait);
        if (call.refused(r)) return;
        // The number to send as after next time. With after 7 and events 8 and 9 it is 9; with no
        // events it stays 7, so a poll that ran dry neither skips nor repeats anything. This needs
        // the events in rising order.
        int last = r.value.empty() ? *after : r.value.back().seq;
        call.reply({{"events", eventsJson(r.value)}, {"last", last}});
    });

    routes.post(matchPath("/shot"), "/live/matches/:id/shot", [](Call& call) {
        auto uid = call.signedIn();
        if (!uid) return;
        auto body = call.body();
        if (!body) return;
        // The client names the turn it is shooting in, so a shot sent twice or too late can be
        // told from one for the turn in play.
        auto turn = bodyWhole(call, *body, "turn", 0, 2147483647);
        if (!turn) return;
        // Fields are read one by one, and the first bad one gives the answer. Only their form is
        // tested here; the limits on place, heading and power are in Referee::check.
        auto x = bodyNumber(call, *body, "x");
        if (!x) return;
        auto heading = bodyNumber(call, *body, "heading");
        if (!heading) return;
        auto power = bodyNumber(call, *body, "power");
        if (!power) return;
        live::Shot shot{float(*x), float(*heading), float(*power)};
        auto r = call.context.live->shoot(*uid, call.pathPart(1), *turn, shot);
        if (!call.refused(r)) call.reply({{"events", eventsJson(r.value)}});
    });

    routes.post(matchPath("/chat"), "/live/matches/:id/chat", [](Call& call) {
        auto uid = call.signedIn();
        if (!uid) return;
        auto body = call.body();
        if (!body) return;
        // -1 means that a line is sent, as 0 is already a smiley.
        int smiley = -1;
        std::string line;
        // A smiley goes before a line when both are given, and a bad smiley is refused instead of
        // falling back to the line.
        if (body->contains("smiley")) {
            auto s = bodyWhole(call, *body, "smiley", 0, live::kSmileyCount - 1);
            if (!s) return;
            smiley = *s;
        } else if (auto l = body->find("line"); l != body->end() && l->is_string()) {
            line = l->get<std::string>();
        } else {
            return call.refuse(record::Status::BadRequest, "a chat carries \"smiley\" or \"line\"");
        }
        auto r = call.context.live->chat(*uid, call.pathPart(1), smiley, line);
        if (!call.refused(r)) call.reply(live::toJson(r.value));
    });
}

// --- the weekly leaderboard: a page for browsers and JSON for the game ---

namespace {

// The page comes with an empty table and both notices hidden. The script looks the parts up by id
// (week, board, empty, error), so ids must change in both. It shows the empty notice for a list
// without entries and the error notice when loading fails. The week's end is shown as the day of
// to - 1: with to at midnight opening 8 January, the page says 7 January.
const char* const kLeaderboardPage = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Tivolan - this week's leaders</title>
<style>
body { font-family: sans-serif; background: #3b2412; color: #f7e7c6; margin: 0; padding: 1.5em; }
h1 { font-size: 1.6em; margin: 0 0 0.2em; }
#week { margin: 0 0 1em; opacity: 0.8; }
table { border-collapse: collapse; width: 100%; max-width: 36em; background: #5a3a1e; }
th, td { padding: 0.45em 0.8em; text-align: left; }
th { background: #7a5028; }
tr:nth-child(even) td { background: #654222; }
td.n { text-align: right; }
#empty, #error { margin-top: 1em; }
</style>
</head>
<body>
<h1>This week's leaders</h1>
<p id="week">&nbsp;</p>
<table id="board"><thead><tr><th>#</th><th>Player</th><th>Wins</th><th>Winnings</th></tr></thead><tbody></tbody></table>
<p id="empty" hidden>No match has been won this week yet.</p>
<p id="error" hidden>The leaderboard cannot be loaded now.</p>
<script src="/leaderboard.js"></script>
</body>
</html>
)";

// Names are set as text, never as markup.
const char* const kLeaderboardScript = R"(
(function () {
  function cell(row, text, numeric) {
    var td = document.createElement('td');
    td.textContent = text;
    if (numeric) td.className = 'n';
    row.appendChild(td);
  }
  function day(ms) { return new Date(ms).toISOString().slice(0, 10); }
  fetch('/leaderboard/week', { cache: 'no-store' })
    .then(function (r) { if (!r.ok) throw new Error(r.status); return r.json(); })
    .then(function (board) {
      document.getElementById('week').textContent =
        'Week ' + board.week + ' (' + day(board.from) + ' to ' + day(board.to - 1) + ', UTC)';
      var body = document.querySelector('#board tbody');
      board.entries.forEach(function (e) {
        var row = document.createElement('tr');
        cell(row, String(e.rank), true);
        cell(row, e.name || 'Player', false);
        cell(row, String(e.wins), true);
        cell(row, e.winnings.toLocaleString('en-US'), true);
        body.appendChild(row);
      });
      document.getElementById('empty').hidden = board.entries.length > 0;
      document.body.setAttribute('data-loaded', String(board.entries.length));
    })
    .catch(function () {
      document.getElementById('error').hidden = false;
      document.body.setAttribute('data-loaded', 'error');
    });
})();
)";

}  // namespace

void mountLeaderboardRoutes(Routes& routes) {
    // Public: names, wins and winnings of the week, nothing else of any account. Counted by
    // address like the sign-ins.
    routes.get("/leaderboard", "/leaderboard", [](Call& call) {
        // Page, script and data each make this test, so one visit can count three times against
        // the address.
        if (!call.mayTrySignIn()) return;
        call.page(kLeaderboardPage, "text/html; charset=utf-8");
    });
    // The path must stay the one named in the page's script tag.
    routes.get("/leaderboard.js", "/leaderboard.js", [](Call& call) {
        if (!call.mayTrySignIn()) return;
        call.page(kLeaderboardScript, "text/javascript; charset=utf-8");
    });
    routes.get("/leaderboard/week", "/leaderboard/week", [](Call& call) {
        if (!call.mayTrySignIn()) return;
        // Signing in is optional here: the result is handed on as it is, with no early return for
        // a visitor without a session.
        auto r = call.context.live->leaderboard(call.maybeSignedIn());
        if (!call.refused(r)) call.reply(live::toJson(r.value));
    });
}

// Uses context.testClock without a null test, so it may be mounted only when there is a test
// clock.
void mountTestClockRoutes(Routes& routes) {
    routes.post("/test/clock", "/test/clock", [](Call& call) {
        // Tested before the body is read, so a caller from elsewhere cannot move the clock
        // whatever it sends.
        if (!call.fromLoopback()) return call.refuse(record::Status::Forbidden, "the test clock answers the loopback only");
        auto body = call.body();
        if (!body) return;
        auto advance = body->find("advanceMs");
        // Negative steps are refused, so this route never turns the clock back. One step may be at
        // most 86400000 * 365 = 31536000000 ms, or 365 days, which is more than 32 bits hold;
        // hence the 64-bit reading.
        if (advance == body->end() || !advance->is_number_integer() || advance->get<std::int64_t>() < 0 ||
            advance->get<std::int64_t>() > 86400000LL * 365)
            return call.refuse(record::Status::BadRequest, "\"advanceMs\" must be a whole number of milliseconds, 0 or more");
        std::int64_t now = call.context.testClock->advance(advance->get<std::int64_t>());
        // What the step made due is decided before the answer, so a test sees it at once.
        if (call.context.live) call.context.live->sweep();
        // The time after the step, so a test can reckon later deadlines from it.
        call.reply({{"now", now}});
    });
}
