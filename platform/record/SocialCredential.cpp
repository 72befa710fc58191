/*
 * Makes and checks signed text credentials. Issuing writes the claims as JSON, encodes them after
 * the prefix and appends an HMAC of that whole text. Verifying runs the other way: size, prefix
 * and signature first, and only then the claims' types, ranges and times. Neither side reads a
 * clock, so the caller passes times in seconds.
 */
#include "platform/record/SocialCredential.h"

#include <nlohmann/json.hpp>

#include "platform/record/Crypto.h"
#include "platform/record/Tokens.h"

namespace record {

namespace {

constexpr std::string_view kPrefix = "tvs1.";
constexpr std::size_t kMaxCredentialBytes = 1024;
constexpr std::int64_t kClockSkewSeconds = 60;  // a provider's clock a little ahead is fine

}  // namespace

bool isSocialSubject(std::string_view subject) {
    if (subject.empty() || subject.size() > 128) return false;
    for (char c : subject) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string issueSocialCredential(std::string_view secret, std::string_view subject, std::int64_t issuedAt,
                                  std::int64_t expiresAt) {
    if (secret.size() < kMinSocialSecretBytes || !isSocialSubject(subject)) return {};
    nlohmann::json claims = {{"sub", std::string(subject)}, {"iat", issuedAt}, {"exp", expiresAt}};
    std::string signedPart = std::string(kPrefix) + toBase64Url(claims.dump());
    return signedPart + "." + toBase64Url(hmacSha256(secret, signedPart));
}

std::optional<SocialClaims> verifySocialCredential(std::string_view secret, std::string_view credential,
                                                   std::int64_t now) {
    if (secret.size() < kMinSocialSecretBytes || credential.size() > kMaxCredentialBytes) return std::nullopt;
    if (credential.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    // The prefix itself ends in a dot, so "tvs1.abc", with no signature part, finds its last dot
    // at 4, below the prefix's length of 5, and is refused.
    size_t dot = credential.rfind('.');
    if (dot < kPrefix.size()) return std::nullopt;
    std::string_view signedPart = credential.substr(0, dot);
    std::optional<std::string> signature = fromBase64Url(credential.substr(dot + 1));
    if (!signature || !equalInConstantTime(*signature, hmacSha256(secret, signedPart))) return std::nullopt;

    // Only a signed payload is parsed at all.
    std::optional<std::string> payload = fromBase64Url(signedPart.substr(kPrefix.size()));
    if (!payload) return std::nullopt;
    // With exceptions off, malformed JSON yields a discarded value, which is not an object and
    // fails the next check.
    nlohmann::json claims = nlohmann::json::parse(*payload, nullptr, false);
    if (!claims.is_object()) return std::nullopt;
    auto sub = claims.find("sub");
    auto iat = claims.find("iat");
    auto exp = claims.find("exp");
    if (sub == claims.end() || !sub->is_string() || iat == claims.end() || !iat->is_number_integer() ||
        exp == claims.end() || !exp->is_number_integer())
        return std::nullopt;
    SocialClaims out;
    out.subject = sub->get<std::string>();
    out.issuedAt = iat->get<std::int64_t>();
    out.expiresAt = exp->get<std::int64_t>();
    // Refusing negative times also keeps the lifetime subtraction below from overflowing.
    if (!isSocialSubject(out.subject) || out.issuedAt < 0 || out.expiresAt < 0) return std::nullopt;
    // With `now` at 1000, an issue time of 1060 passes and 1061 does not; an expiry of 1000 is
    // already over.
    if (out.issuedAt > now + kClockSkewSeconds || out.expiresAt <= now) return std::nullopt;
    if (out.expiresAt - out.issuedAt > kMaxSocialCredentialSeconds) return std::nullopt;
    return out;
}

}  // namespace record
