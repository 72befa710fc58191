/*
 * Maps each Status to its text code and back through one shared table, so both directions stay in
 * step.
 */
#include "platform/record/RecordTypes.h"

#include <array>
#include <utility>

namespace record {

namespace {

// No status or code appears twice, so a round trip gives back the same status. A Status without a
// row here is sent as "failed".
constexpr std::array<std::pair<Status, const char*>, 10> kCodes{{
    {Status::Ok, "ok"},
    {Status::BadRequest, "bad_request"},
    {Status::Unauthorized, "unauthorized"},
    {Status::Forbidden, "forbidden"},
    {Status::NotFound, "not_found"},
    {Status::TooLarge, "too_large"},
    {Status::RateLimited, "rate_limited"},
    {Status::NotConfigured, "not_configured"},
    {Status::Unavailable, "unavailable"},
    {Status::Failed, "failed"},
}};

}  // namespace

const char* statusCode(Status status) {
    for (const auto& [s, code] : kCodes)
        if (s == status) return code;
    return "failed";
}

Status statusFromCode(const std::string& code) {
    for (const auto& [s, c] : kCodes)
        if (code == c) return s;
    return Status::Failed;
}

}  // namespace record
