#pragma once
// What the player's record may hold, and the checks of everything an account sends: whole numbers
// of 32 bits under two groups, at the keys the game writes, and the account's own few texts.
// The service, its storage and the game's embedded record all check with these.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace record {

inline constexpr std::string_view kEconomyGroup = "b";  // the coin balance and its totals
inline constexpr std::string_view kGameGroup = "g";     // matches and levels

struct RecordKey {
    std::string_view group;
    std::string_view key;
};

// The player's rating against the computer and the bounds the game keeps it in.
inline constexpr std::string_view kRatingKey = "rt";
inline constexpr std::int32_t kRatingMin = 100;
inline constexpr std::int32_t kRatingMax = 4000;

// Every place of the record, economy first.
std::span<const RecordKey> recordKeys();
bool isRecordGroup(std::string_view group);
bool isRecordKey(std::string_view group, std::string_view key);
// Whether `value` may stand at a place of the record: any 32-bit number, but the rating only
// within its bounds.
bool isRecordValue(std::string_view group, std::string_view key, std::int32_t value);

// An SQL condition that holds exactly for the record's places, for the stores' table constraint.
// Made from the table above only, never from input.
std::string recordPlacesCondition(std::string_view groupColumn, std::string_view keyColumn);

// A record value written as text: an optional minus and decimal digits, within 32 bits.
std::optional<std::int32_t> parseWholeNumber(std::string_view text);

// An account's identifier: 1 to 64 letters and digits (the service makes 32 hexadecimal digits).
bool isAccountId(std::string_view uid);
// A display name: valid UTF-8 of at most 100 bytes, no control characters; may be empty.
bool isDisplayName(std::string_view name);
// An e-mail address: one "@" between a non-empty local part and a domain with a dot, at most 254
// bytes, no spaces or control characters.
bool isEmail(std::string_view email);
// A photo address: empty, or an http or https address of at most 2048 bytes without spaces or
// control characters.
bool isPhotoUrl(std::string_view url);
// Valid UTF-8 (no overlong forms, no surrogates).
bool isUtf8(std::string_view text);

// What a refusal quotes of what it refused: at most `limit` bytes, quoted, each byte outside
// printable ASCII (and the quote and backslash) as \xNN, "..." when cut.
std::string excerpt(std::string_view text, std::size_t limit = 40);

}  // namespace record
