#pragma once
// The few cryptographic primitives the record's accounts need. One implementation, on OpenSSL
// (platform/backends/openssl), which every program that links the record links too.
#include <cstddef>
#include <string>
#include <string_view>

namespace record {

// SHA-256 of `data`: 32 bytes.
std::string sha256(std::string_view data);
// HMAC-SHA256 of `data` under `key`: 32 bytes.
std::string hmacSha256(std::string_view key, std::string_view data);
// Fills `out` from the system's cryptographically secure source; false when it has none to give.
bool secureRandom(void* out, std::size_t size);

}  // namespace record
