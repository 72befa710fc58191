/*
 * Holds the constant tables of live play and the lookups over them, which turn rooms, variants,
 * outcomes and event kinds into names, codes or statuses and some of them back. Text is matched
 * exactly, and an unknown word gives nullopt, false or Failed. A new Outcome needs a row in the
 * outcome table, which serves code and status alike; the way back from a status is a switch of its
 * own.
 */
#include "platform/live/LiveTypes.h"

#include <algorithm>

namespace live {

namespace {

// A room's index must equal its position, since roomAt subscripts by position and never reads the
// field.
constexpr std::array<Room, 4> kRooms{{
    {0, "MUMBAI", 400, 1000},
    {1, "MOSCOW", 1000, 2000},
    {2, "WASHINGTON", 3000, 6000},
    {3, "THAILAND", 10000, 20000},
}};

// The size has to match the lines listed: a larger one would leave empty views at the end, and
// isChatLine would then accept an empty line.
constexpr std::array<std::string_view, 26> kChatLines{
    "Awesome",      "Play Fast",  "Good Game",     "Hi",           "Hello",          "Oops",      "Nice Shot",
    "Thanks",       "You're Welcome", "Lucky Shot", "So Close!",   "Trick Shot",     "Ehh..",     "You'll Lose",
    "I'll Win",     "Queen is mine!", "Bye",        "Well Played", "Master Stroke",  "Later",     "Play Later",
    "Clock is Ticking", "Add Me",  "Let's Play",   "Well Done",    "Royal Master",
};

struct OutcomeName {
    Outcome outcome;
    const char* code;
    int http;
};
// Codes must stay distinct because outcomeFromCode takes the first match; statuses may repeat.
constexpr OutcomeName kOutcomes[] = {
    {Outcome::Ok, "ok", 200},
    {Outcome::BadRequest, "bad_request", 400},
    {Outcome::Unauthorized, "unauthorized", 401},
    {Outcome::Forbidden, "forbidden", 403},
    {Outcome::NotFound, "not_found", 404},
    {Outcome::TooLarge, "too_large", 413},
    {Outcome::RateLimited, "rate_limited", 429},
    {Outcome::Unavailable, "unavailable", 503},
    {Outcome::Failed, "failed", 500},
    {Outcome::NotYourTurn, "not_your_turn", 409},
    {Outcome::ClockRanOut, "clock_ran_out", 409},
    {Outcome::MatchOver, "match_over", 409},
    {Outcome::IllegalShot, "illegal_shot", 422},
    {Outcome::NotEnoughCoins, "not_enough_coins", 409},
    {Outcome::InMatch, "in_match", 409},
};

}  // namespace

const char* variantName(Variant v) { return v == Variant::BlackWhite ? "black-white" : "freestyle"; }

std::optional<Variant> variantFromName(std::string_view name) {
    if (name == "freestyle") return Variant::Freestyle;
    if (name == "black-white") return Variant::BlackWhite;
    return std::nullopt;
}

std::span<const Room> rooms() { return kRooms; }

// The sign is checked before the cast, which would turn -1 into a huge subscript.
const Room* roomAt(int index) { return index >= 0 && index < int(kRooms.size()) ? &kRooms[std::size_t(index)] : nullptr; }

std::span<const std::string_view> chatLines() { return kChatLines; }

bool isChatLine(std::string_view line) {
    return std::find(kChatLines.begin(), kChatLines.end(), line) != kChatLines.end();
}

const char* outcomeCode(Outcome o) {
    for (const OutcomeName& n : kOutcomes)
        if (n.outcome == o) return n.code;
    return "failed";
}

Outcome outcomeFromCode(std::string_view code) {
    for (const OutcomeName& n : kOutcomes)
        if (code == n.code) return n.outcome;
    return Outcome::Failed;
}

int httpStatusOf(Outcome o) {
    for (const OutcomeName& n : kOutcomes)
        if (n.outcome == o) return n.http;
    return 500;
}

// Not the inverse of httpStatusOf: NotYourTurn goes out as 409 and comes back as Failed, so the
// finer reason has to travel as the code. Only 200 is Ok; a 204 is Failed too.
Outcome outcomeOfHttp(int status) {
    switch (status) {
        case 200: return Outcome::Ok;
        case 400: return Outcome::BadRequest;
        case 401: return Outcome::Unauthorized;
        case 403: return Outcome::Forbidden;
        case 404: return Outcome::NotFound;
        case 413:
        case 414: return Outcome::TooLarge;
        case 429: return Outcome::RateLimited;
        case 502:
        case 503:
        case 504: return Outcome::Unavailable;
        default: return Outcome::Failed;
    }
}

const char* eventKindName(EventKind k) {
    switch (k) {
        case EventKind::Start: return "start";
        case EventKind::Shot: return "shot";
        case EventKind::Skip: return "skip";
        case EventKind::Chat: return "chat";
        case EventKind::End: return "end";
    }
    // Reached only by a value outside the enum.
    return "start";
}

}  // namespace live
