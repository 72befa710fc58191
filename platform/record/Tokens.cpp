/*
 * Converts bytes to text and back, and builds session tokens, their hashes and account identifiers
 * on those encodings. Random bytes become a token through base64url and an identifier through
 * hexadecimal; a token is hashed as its text, not as the bytes behind it. Nothing here keeps
 * state, and the two generators return an empty string when randomness fails, so their callers
 * must check for it.
 */
#include "platform/record/Tokens.h"

#include <array>
#include <cstdint>

#include "platform/record/Crypto.h"

namespace record {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kTokenChars = 43;  // 256 bits in base64url without padding

// Must stay the exact inverse of kAlphabet; -1 marks a character outside it.
int base64UrlValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

std::string toBase64Url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char ch : bytes) {
        // Only the lowest `bits` bits still wait for output; older ones shift out of the unsigned
        // accumulator and the mask drops them.
        acc = (acc << 8) | static_cast<unsigned char>(ch);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(acc >> bits) & 0x3f]);
        }
    }
    // Two or four bits can remain, filled with zeros on the right: the single byte 0xff gives
    // "_w".
    if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 0x3f]);
    return out;
}

std::optional<std::string> fromBase64Url(std::string_view text) {
    // A remainder of one character carries six bits, too few for a byte, so no byte string encodes
    // to such a length.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = base64UrlValue(c);
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | std::uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    // Left-over bits must be zero, so each byte string has exactly one text.
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

std::string toHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0xf]);
    }
    return out;
}

bool equalInConstantTime(std::string_view a, std::string_view b) {
    // Only the contents are compared in constant time; a difference in length returns at once.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::string newSessionToken() {
    std::array<unsigned char, kTokenBytes> raw{};
    if (!secureRandom(raw.data(), raw.size())) return {};
    return toBase64Url(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

std::string sessionTokenHash(std::string_view token) { return toHex(sha256(token)); }

bool looksLikeSessionToken(std::string_view token) {
    if (token.size() != kTokenChars) return false;
    for (char c : token)
        if (base64UrlValue(c) < 0) return false;
    return true;
}

std::string newAccountId() {
    std::array<unsigned char, 16> raw{};
    if (!secureRandom(raw.data(), raw.size())) return {};
    return toHex(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

}  // namespace record
