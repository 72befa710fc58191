/*
 * Digests, keyed digests and random bytes through OpenSSL; digests come back as raw bytes, not
 * hex, and an empty string or false means failure.
 */
#include "platform/record/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <climits>

namespace record {

std::string sha256(std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), out, &size, EVP_sha256(), nullptr) != 1) return {};
    return std::string(reinterpret_cast<const char*>(out), size);
}

std::string hmacSha256(std::string_view key, std::string_view data) {
    // HMAC takes the key's length as an int, so a longer key is refused rather than cut by the
    // cast.
    if (key.size() > size_t(INT_MAX)) return {};
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
              data.size(), out, &size))
        return {};
    return std::string(reinterpret_cast<const char*>(out), size);
}

bool secureRandom(void* out, std::size_t size) {
    auto* p = static_cast<unsigned char*>(out);
    while (size > 0) {
        // RAND_bytes counts in int, so larger requests are filled in pieces.
        int chunk = size > size_t(INT_MAX) ? INT_MAX : static_cast<int>(size);
        if (RAND_bytes(p, chunk) != 1) return false;
        p += chunk;
        size -= size_t(chunk);
    }
    return true;
}

}  // namespace record
