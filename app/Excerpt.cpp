/*
 * Copies text byte by byte into a bounded, printable excerpt.
 */
#include "app/Excerpt.h"

#include <algorithm>

namespace app {

std::string excerpt(std::string_view text, std::size_t limit) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), limit) + 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = c >= 0x20 && c <= 0x7e;
        // Tested before adding, so no escape is cut in half: at 38 of 40 characters, a newline
        // needs 4 and ends the excerpt.
        if (out.size() + (plain ? 1 : 4) > limit) return out + "...";
        if (plain) {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace app
