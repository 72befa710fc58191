/*
 * Reads level lists from text: each line that is not blank is a level, its entries parted by
 * commas and the fields of an entry by colons. load cuts out the fields, the number parsers accept
 * a field whole or not at all, and pieceTypeFor maps the code to a piece type. The first malformed
 * entry ends the load, and the result then holds the error along with the levels of the lines
 * before it.
 */
#include "levels/LevelFileLoader.h"

#include <charconv>
#include <cmath>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a])) ++a;
    while (b > a && isSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Both parsers take the whole field or nothing; a leading '+' is allowed.
std::string_view unsign(std::string_view s) {
    // from_chars takes no leading '+', so it is removed here. "+-5" and a lone "+" are left as
    // they are and fail in the parse.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

bool wholeNumber(std::string_view s, int& out) {
    s = unsign(s);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end test refuses "12a" and "1.0", and the error code refuses a number too large for an
    // int.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool decimal(std::string_view s, float& out) {
    s = unsign(s);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which the last test turns away.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// The entry as it can be shown on one line: printable ASCII only, at most 40 characters.
std::string shown(std::string_view e) {
    std::string out;
    for (char c : e.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (e.size() > 40) out += "...";
    return out;
}

}  // namespace

// The codes are the ones LevelCuration::lineOf writes. -1 tells load to skip the entry, which is
// how obstacles drop out of families other than SKILL_SHOT.
int LevelFileLoader::pieceTypeFor(int code, LEVEL_FROM family) {
    switch (code) {
        case 0: return LevelLayout::COIN_WHITE;
        case 1: return LevelLayout::COIN_BLACK;
        default:
            if (family == LEVEL_FROM::SKILL_SHOT && LevelLayout::isObstacle(code)) return code;
            return -1;
    }
}

LevelFileResult LevelFileLoader::load(std::string_view text, LEVEL_FROM family, std::string_view name) {
    LevelFileResult result;
    int lineNo = 0;
    size_t lineStart = 0;
    // The start moves one past each line end, so after the last line it exceeds the size and the
    // loop stops. A final line break only adds an empty line, which is skipped.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // Blank lines are counted too, so a reported number matches the line in the text.
        ++lineNo;
        // A line of nothing but white space (a CR left by CR LF line ends) is no level.
        if (trim(line).empty()) continue;

        LevelLayout layout;
        int entryNo = 0;
        size_t entryStart = 0;
        while (entryStart <= line.size()) {
            size_t entryEnd = line.find(',', entryStart);
            if (entryEnd == std::string_view::npos) entryEnd = line.size();
            std::string_view entry = line.substr(entryStart, entryEnd - entryStart);
            entryStart = entryEnd + 1;
            ++entryNo;
            // An empty entry, as after a trailing comma, is no error but still counts in the entry
            // number.
            if (trim(entry).empty()) continue;

            auto fail = [&](const std::string& why) {
                result.error = std::string(name) + " line " + std::to_string(lineNo) + ", entry " +
                               std::to_string(entryNo) + " \"" + shown(trim(entry)) + "\": " + why;
                result.errorLine = lineNo;
                result.errorEntry = entryNo;
                return result;
            };
            std::string_view fields[4];
            size_t count = 0, fieldStart = 0;
            // Cutting stops after four fields, so anything behind a fourth colon is ignored. The
            // height in fields[1] must be there but is neither checked nor kept.
            while (count < 4) {
                size_t fieldEnd = entry.find(':', fieldStart);
                bool last = fieldEnd == std::string_view::npos;
                if (last) fieldEnd = entry.size();
                fields[count++] = trim(entry.substr(fieldStart, fieldEnd - fieldStart));
                if (last) break;
                fieldStart = fieldEnd + 1;
            }
            if (count < 4)
                return fail("expected x:height:z:type, found " + std::to_string(count) +
                            (count == 1 ? " field" : " fields"));
            int code = 0;
            if (!wholeNumber(fields[3], code)) return fail("the type is not a whole number");
            const int type = pieceTypeFor(code, family);
            // An unknown code is skipped before its coordinates are read, so bad numbers in such
            // an entry raise no error.
            if (type < 0) continue;
            float x = 0, z = 0;
            if (!decimal(fields[0], x)) return fail("x is not a number");
            if (!decimal(fields[2], z)) return fail("z is not a number");
            layout.pieces.push_back({type, x, z});
        }
        // A line whose entries were all skipped still adds an empty layout, so the levels keep
        // step with the lines that are not blank.
        result.levels.push_back(std::move(layout));
    }
    return result;
}
