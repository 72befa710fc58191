/*
 * Decides what may enter the record and an account's texts, with pure functions that touch no
 * storage and signal a refusal by false or nullopt. One table of group and key pairs drives the
 * key check, the value check and the SQL condition, so the three agree on which places exist. The
 * text checks build on isUtf8 and isControl and count their limits in bytes, while excerpt makes
 * refused input printable for messages.
 */
#include "platform/record/RecordSchema.h"

#include <array>
#include <limits>
#include <string>

namespace record {

namespace {

// The size must match the entries: a larger number would compile and leave empty pairs at the end,
// which isRecordKey would accept. Keep each group's keys together, so that recordPlacesCondition
// writes one term per group. The names go into SQL between single quotes unescaped, so none may
// contain a quote.
constexpr std::array<RecordKey, 13> kKeys{{
    {kEconomyGroup, "C"},  // coin balance
    {kEconomyGroup, "w"},  // total winnings
    {kEconomyGroup, "l"},  // total entry fees paid
    {kEconomyGroup, "r"},  // rewards collected
    {kGameGroup, "P"},     // played
    {kGameGroup, "W"},     // won
    {kGameGroup, "L"},     // lost
    {kGameGroup, "s"},     // current winning streak
    {kGameGroup, "b"},     // best winning streak
    {kGameGroup, "lp"},    // level progress
    {kGameGroup, "lo"},    // challenge level reached
    {kGameGroup, "lo2"},   // skill-shot level reached
    {kGameGroup, kRatingKey},
}};

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Folds only `s`, and only ASCII letters; `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::span<const RecordKey> recordKeys() { return kKeys; }

// Names the groups itself instead of reading the table, so a new group has to be added here as
// well.
bool isRecordGroup(std::string_view group) { return group == kEconomyGroup || group == kGameGroup; }

bool isRecordKey(std::string_view group, std::string_view key) {
    for (const RecordKey& k : kKeys)
        if (k.group == group && k.key == key) return true;
    return false;
}

bool isRecordValue(std::string_view group, std::string_view key, std::int32_t value) {
    // The rating is the one key with bounds of its own: 99 is refused, 100 and 4000 pass.
    if (group == kGameGroup && key == kRatingKey) return value >= kRatingMin && value <= kRatingMax;
    return isRecordKey(group, key);
}

std::string recordPlacesCondition(std::string_view groupColumn, std::string_view keyColumn) {
    // Built by appending: GCC 12 warns falsely about a literal added in front of a string.
    std::string sql = "(";
    // Empty until the first key, which marks that no term is open yet and keeps an OR from being
    // written in front.
    std::string_view group;
    for (const RecordKey& k : kKeys) {
        if (k.group != group) {
            // Closes the IN list and the group's term. For columns x and y the result reads ((x =
            // 'b' AND y IN ('C', 'w', 'l', 'r')) OR (x = 'g' AND y IN ('P', ...))).
            if (!group.empty()) sql.append(")) OR ");
            sql.append("(").append(groupColumn).append(" = '").append(k.group).append("' AND ");
            sql.append(keyColumn).append(" IN (");
            group = k.group;
        } else {
            sql.append(", ");
        }
        sql.append("'").append(k.key).append("'");
    }
    return sql.append(")))");
}

std::optional<std::int32_t> parseWholeNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Ten digits are enough for any 32-bit value and keep `v` below 10^10, so the 64-bit sum
    // cannot overflow. Leading zeros count towards the ten, and a lone minus is refused as empty.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    // The sign is applied before the range check, so -2147483648 is accepted while 2147483648 is
    // not.
    if (negative) v = -v;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

bool isAccountId(std::string_view uid) {
    if (uid.empty() || uid.size() > 64) return false;
    for (char c : uid)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Decodes each sequence: the lead byte gives the number of continuation bytes and the top bits,
// and each continuation byte adds six more. For c3 a9, cp starts at 3 and becomes 3 * 64 + 0x29 =
// 0xe9.
bool isUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp;
        if ((c & 0xe0) == 0xc0) {
            extra = 1;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + size_t(extra) >= text.size()) return false;  // cut short
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Indexed by `extra`: a code point below the smallest that needs this length is an
        // overlong form. c0 80 decodes to 0, under 0x80, and is refused.
        if (cp < kSmallest[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += size_t(extra) + 1;
    }
    return true;
}

bool isDisplayName(std::string_view name) {
    if (name.size() > 100 || !isUtf8(name)) return false;
    // Scanning single bytes is enough: in valid UTF-8 the bytes of a longer sequence are all 0x80
    // or above, so none is mistaken for a control character.
    for (char c : name)
        if (isControl(static_cast<unsigned char>(c))) return false;
    return true;
}

bool isEmail(std::string_view email) {
    if (email.empty() || email.size() > 254 || !isUtf8(email)) return false;
    size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
    std::string_view domain = email.substr(at + 1);
    size_t dot = domain.find('.');
    if (domain.empty() || dot == std::string_view::npos || dot == 0 || domain.back() == '.') return false;
    for (char c : email) {
        unsigned char u = static_cast<unsigned char>(c);
        if (isControl(u) || c == ' ') return false;
    }
    return true;
}

bool isPhotoUrl(std::string_view url) {
    if (url.empty()) return true;
    if (url.size() > 2048) return false;
    if (!startsWithNoCase(url, "https://") && !startsWithNoCase(url, "http://")) return false;
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        // Non-ASCII bytes are refused too, so such characters must arrive percent-encoded.
        if (isControl(u) || c == ' ' || u >= 0x80) return false;
    }
    return true;
}

// The limit counts bytes of input, and one byte can become four characters: with a limit of 8 the
// result has at most 32, plus the dots and the two quotes. Cutting inside a UTF-8 sequence does no
// harm, since its bytes are escaped one by one.
std::string excerpt(std::string_view text, std::size_t limit) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            out += "\\x";
            out += kDigits[c >> 4];
            out += kDigits[c & 0xf];
        } else {
            out += char(c);
        }
    }
    if (text.size() > limit) out += "...";
    return out + "\"";
}

}  // namespace record
