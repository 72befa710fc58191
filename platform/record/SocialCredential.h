#pragma once
// The credential of the stand-in social provider: its signed word that a profile is its user
// `subject`, for a short while. Whoever holds the provider's secret can issue one, and the record
// service, holding the same secret (a setting of both, never built in), checks it:
//   "tvs1." base64url({"sub": subject, "iat": issued, "exp": expires}) "." base64url(HMAC-SHA256)
// where the HMAC, under the secret, covers everything before the last dot. Times are seconds of
// the Unix clock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace record {

inline constexpr std::size_t kMinSocialSecretBytes = 32;
// The longest a credential may be valid for; a longer one is refused whatever its signature.
inline constexpr std::int64_t kMaxSocialCredentialSeconds = 24 * 3600;

struct SocialClaims {
    std::string subject;
    std::int64_t issuedAt = 0;
    std::int64_t expiresAt = 0;
};

// The provider's user identifier: 1 to 128 of letters, digits, ".", "_" and "-".
bool isSocialSubject(std::string_view subject);

// Empty when the secret is too short or the subject not a provider's identifier.
std::string issueSocialCredential(std::string_view secret, std::string_view subject, std::int64_t issuedAt,
                                  std::int64_t expiresAt);

// The claims of a credential signed with `secret` and valid at `now`; nothing otherwise (a
// forged, altered, expired, not yet valid or malformed credential).
std::optional<SocialClaims> verifySocialCredential(std::string_view secret, std::string_view credential,
                                                   std::int64_t now);

}  // namespace record
