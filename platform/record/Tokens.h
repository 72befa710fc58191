#pragma once
// Session tokens, account identifiers and the encodings they travel in.
#include <optional>
#include <string>
#include <string_view>

namespace record {

// Base64 with the URL's alphabet and no padding.
std::string toBase64Url(std::string_view bytes);
std::optional<std::string> fromBase64Url(std::string_view text);
std::string toHex(std::string_view bytes);

// Compares without stopping at the first difference, so the time taken tells nothing of where.
bool equalInConstantTime(std::string_view a, std::string_view b);

// A new session token: 256 random bits as 43 characters of base64url. Empty when the system
// has no random source to give.
std::string newSessionToken();
// What the store keeps of a token: its SHA-256 in hexadecimal, never the token itself.
std::string sessionTokenHash(std::string_view token);
// True when `token` has the form newSessionToken() gives (checked before any look-up).
bool looksLikeSessionToken(std::string_view token);
// A new account identifier: 128 random bits as 32 hexadecimal digits; empty without randomness.
std::string newAccountId();

}  // namespace record
