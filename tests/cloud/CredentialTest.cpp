// Session tokens and the social provider's credential: drawn from the system's secure source, kept
// only as hashes, and a credential is taken only as its signer issued it and only while it lasts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/record/Crypto.h"
#include "platform/record/SocialCredential.h"
#include "platform/record/Tokens.h"

namespace credential_test {

using namespace record;

// Checks the hashes, the base64url text, the session tokens and the social credential by known
// answers, by round trips and by inputs that must be refused. The forged credentials of the last
// test are put together from the same toBase64Url and hmacSha256 that the earlier tests pin to
// fixed values, so a failure up here explains failures further down. No test leaves state for
// another, and the credential's times are passed in as numbers, so those results do not depend on
// the clock.
TEST(Credential, HashesMatchTheirPublishedVectors) {
    EXPECT_EQ(toHex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(toHex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // HMAC-SHA256, the second case of RFC 4231.
    EXPECT_EQ(toHex(hmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Credential, Base64UrlHasOneTextForEachByteString) {
    // The lengths 1, 2 and 3 cover the three ways a last group of bytes can end. The string with a
    // zero byte is given its length, as the literal alone would stop at the zero.
    for (std::string bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                              std::string("\x00\xff\xfe", 3), std::string(100, '\x7f')}) {
        std::string text = toBase64Url(bytes);
        EXPECT_EQ(text.find_first_of("+/="), std::string::npos);
        EXPECT_EQ(fromBase64Url(text), bytes);
    }
    // The bits 111110 111111 1111, filled up with 00, are 62, 63 and 60: "-", "_" and "8". Both
    // characters that differ from plain base64 are covered.
    EXPECT_EQ(toBase64Url("\xfb\xff"), "-_8");
    EXPECT_FALSE(fromBase64Url("Zm9v!"));
    EXPECT_FALSE(fromBase64Url("Zm9vY"));   // a length no bytes have
    EXPECT_FALSE(fromBase64Url("Zm9=" ));
    // "h" is 33, binary 100001: two bits finish the byte and 0001 is left over. Taking it would
    // give "f" a second text.
    EXPECT_FALSE(fromBase64Url("Zh"));      // "f" is "Zg": leftover bits must be zero
}

TEST(Credential, SessionTokensAreRandom256BitsAndStoredOnlyAsTheirHash) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string t = newSessionToken();
        // 256 bits at six a character need 43 characters, since 42 carry 252.
        EXPECT_EQ(t.size(), 43u);
        EXPECT_EQ(fromBase64Url(t)->size(), 32u);
        EXPECT_TRUE(looksLikeSessionToken(t));
        EXPECT_TRUE(seen.insert(t).second);
        std::string h = sessionTokenHash(t);
        EXPECT_EQ(h.size(), 64u);
        EXPECT_EQ(h.find(t), std::string::npos);
    }
    EXPECT_NE(newAccountId(), newAccountId());
    EXPECT_EQ(newAccountId().size(), 32u);
    for (const char* bad : {"", "short", "x", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"})
        EXPECT_FALSE(looksLikeSessionToken(bad)) << bad;
    EXPECT_FALSE(looksLikeSessionToken(newSessionToken() + "A"));
    EXPECT_TRUE(equalInConstantTime("abc", "abc"));
    EXPECT_FALSE(equalInConstantTime("abc", "abd"));
    EXPECT_FALSE(equalInConstantTime("abc", "abcd"));
}

TEST(Credential, SocialCredentialHoldsOnlyWhatItsSignerIssuedWhileItLasts) {
    const std::string secret(40, 's');
    const std::int64_t now = 1'800'000'000;
    const std::string good = issueSocialCredential(secret, "ann.example-7", now, now + 3600);
    ASSERT_FALSE(good.empty());
    auto claims = verifySocialCredential(secret, good, now + 10);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->subject, "ann.example-7");

    auto flipped = [](std::string s, std::size_t at) {
        // An 'A' becomes 'B' and anything else 'A', so the text is sure to change.
        s[at] = s[at] == 'A' ? 'B' : 'A';
        return s;
    };
    // A payload of another subject signed with another secret, then given this one's signature.
    std::string other = issueSocialCredential(std::string(40, 't'), "bob", now, now + 3600);
    std::string spliced = other.substr(0, other.rfind('.')) + good.substr(good.rfind('.'));
    // Index 8 lies behind the five characters of "tvs1.", inside the payload. The signature is
    // changed three characters from its end because the last one also holds leftover bits, and a
    // change there could be refused for its encoding alone. The expired row asks at exactly now +
    // 3600, so the end itself is already too late.
    const struct {
        const char* what;
        std::string credential;
        std::int64_t at;
    } refused[] = {
        {"another secret", issueSocialCredential(std::string(40, 'x'), "ann.example-7", now, now + 3600), now},
        {"a changed payload", flipped(good, 8), now},
        {"a changed signature", flipped(good, good.size() - 3), now},
        {"a signature moved onto another payload", spliced, now},
        {"no signature", good.substr(0, good.rfind('.')), now},
        {"expired", good, now + 3600},
        {"not yet issued", good, now - 120},
        {"valid for too long", issueSocialCredential(secret, "ann", now, now + 2 * 86400), now},
        {"another form", "tvs2" + good.substr(4), now},
        {"empty", "", now},
        {"far too long", good + std::string(2000, 'A'), now},
    };
    for (const auto& r : refused) EXPECT_FALSE(verifySocialCredential(secret, r.credential, r.at)) << r.what;

    // A signature over claims that do not make a credential is still refused.
    auto forge = [&](const nlohmann::json& claimsJson) {
        std::string signedPart = "tvs1." + toBase64Url(claimsJson.dump());
        return signedPart + "." + toBase64Url(hmacSha256(secret, signedPart));
    };
    // Shows that forge builds an acceptable credential; without this the refusals below could come
    // from a mistake in the forging.
    EXPECT_TRUE(verifySocialCredential(secret, forge({{"sub", "ann"}, {"iat", now}, {"exp", now + 60}}), now));
    EXPECT_FALSE(verifySocialCredential(secret, forge({{"sub", "a/b"}, {"iat", now}, {"exp", now + 60}}), now));
    EXPECT_FALSE(verifySocialCredential(secret, forge({{"sub", 5}, {"iat", now}, {"exp", now + 60}}), now));
    EXPECT_FALSE(verifySocialCredential(secret, forge({{"sub", "ann"}, {"exp", now + 60}}), now));
    // This time is one above the smallest 64-bit integer, so a plain exp - iat would overflow.
    EXPECT_FALSE(verifySocialCredential(secret, forge({{"sub", "ann"}, {"iat", -9223372036854775807LL}, {"exp", now + 60}}), now));
    EXPECT_FALSE(verifySocialCredential(secret, forge(nlohmann::json::array({1, 2})), now));

    // Neither side works with a secret too short to be one.
    EXPECT_EQ(issueSocialCredential("short", "ann", now, now + 60), "");
    EXPECT_FALSE(verifySocialCredential("short", good, now));
    EXPECT_FALSE(verifySocialCredential("", good, now));
}

}  // namespace credential_test
