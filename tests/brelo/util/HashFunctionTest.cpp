#include "brelo/util/HashFunction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/HmacAlgorithm.h"
#include "brelo/util/Md5Hash.h"
#include "brelo/util/Sha1Hash.h"
#include "brelo/util/Sha256Hash.h"
#include "brelo/util/StringUtil.h"

using brelo::ErrorUtil;
using brelo::Exception;
using brelo::HashFunction;
using brelo::HmacAlgorithm;
using brelo::Md5Hash;
using brelo::Sha1Hash;
using brelo::Sha256EqualFunction;
using brelo::Sha256Hash;
using brelo::Sha256HashFunction;
using brelo::String;
using brelo::StringUtil;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;
constexpr uint64_t kInvalidState = 0x0001000200000000ULL;

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string toHex(const Bytes& bytes) {
    return StringUtil::toHexStdString(bytes.data(), bytes.size(), false);
}

// Runs f and returns the Exception it throws.
template <typename F>
Exception thrownBy(F f) {
    try {
        f();
    } catch (const Exception& e) {
        return e;
    }
    ADD_FAILURE() << "nothing was thrown";
    return Exception(0, U"");
}

std::unique_ptr<HashFunction> makeDigest(int hashType) {
    switch (hashType) {
        case HashFunction::kTypeMd5:
            return std::make_unique<Md5Hash>();
        case HashFunction::kTypeSha1:
            return std::make_unique<Sha1Hash>();
        default: {
            // SHA-384 and SHA-512 have no class of their own; a digest object takes any type.
            auto digest = std::make_unique<Sha256Hash>();
            digest->initializeHash(hashType, 0, nullptr, 0);
            return digest;
        }
    }
}

const std::string kMillionA(1000000, 'a');

struct DigestAnswer {
    const char* source;
    int hashType;
    std::string message;
    std::string digest;
};

const DigestAnswer kDigestAnswers[] = {
    {"RFC 1321", 0, "", "d41d8cd98f00b204e9800998ecf8427e"},
    {"RFC 1321", 0, "a", "0cc175b9c0f1b6a831c399e269772661"},
    {"RFC 1321", 0, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"RFC 1321", 0, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"RFC 1321", 0, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {"FIPS 180 SHA-1", 1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"FIPS 180 SHA-1", 1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {"FIPS 180 SHA-1", 1, kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {"FIPS 180 SHA-256", 3, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"FIPS 180 SHA-256", 3, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"FIPS 180 SHA-256", 3, kMillionA, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {"FIPS 180 SHA-384", 4, "abc",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {"FIPS 180 SHA-512", 5, "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
     "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {"FIPS 180 SHA-512", 5,
     "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
     "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
};

TEST(HashFunctionTest, PublishedDigests) {
    for (const DigestAnswer& answer : kDigestAnswers) {
        SCOPED_TRACE(std::string(answer.source) + " " + answer.message.substr(0, 20));
        const Bytes expected = fromHex(answer.digest);
        // Fed in two pieces: the digest must not depend on how the data arrives.
        const size_t half = answer.message.size() / 2;
        std::unique_ptr<HashFunction> digest = makeDigest(answer.hashType);
        digest->update(answer.message.data(), static_cast<int>(half));
        digest->update(answer.message.data() + half, static_cast<int>(answer.message.size() - half));
        Bytes result(expected.size());
        digest->finish(result.data());
        EXPECT_EQ(toHex(result), answer.digest);
    }
}

struct HmacAnswer {
    const char* source;
    int hashType;
    std::string key;  // hex
    std::string message;
    std::string mac;
};

const std::string kKey0b20 = "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b";
const std::string kJefe = "4a656665";
const std::string kKeyAa131(262, 'a');
const std::string kLargeKeyMessage = "Test Using Larger Than Block-Size Key - Hash Key First";

const HmacAnswer kHmacAnswers[] = {
    {"RFC 2202 1", 0, "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
    {"RFC 2202 2", 0, kJefe, "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
    {"RFC 2202 1", 1, kKey0b20, "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
    {"RFC 2202 2", 1, kJefe, "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
    {"RFC 4231 1", 3, kKey0b20, "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
    {"RFC 4231 2", 3, kJefe, "what do ya want for nothing?",
     "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    {"RFC 4231 6", 3, kKeyAa131, kLargeKeyMessage, "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    {"RFC 4231 1", 4, kKey0b20, "Hi There",
     "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
    {"RFC 4231 6", 4, kKeyAa131, kLargeKeyMessage,
     "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163f44952"},
    {"RFC 4231 2", 5, kJefe, "what do ya want for nothing?",
     "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
     "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
    {"RFC 4231 6", 5, kKeyAa131, kLargeKeyMessage,
     "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f352"
     "6b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec8b915a985d786598"},
};

TEST(HashFunctionTest, PublishedHmacs) {
    for (const HmacAnswer& answer : kHmacAnswers) {
        SCOPED_TRACE(std::string(answer.source) + " type " + std::to_string(answer.hashType));
        const Bytes key = fromHex(answer.key);
        HmacAlgorithm hmac;
        hmac.initialize(answer.hashType, key.data(), static_cast<int>(key.size()));
        EXPECT_EQ(hmac.getHashType(), answer.hashType);
        EXPECT_EQ(hmac.getDigestLength(), static_cast<int>(answer.mac.size() / 2));
        hmac.update(answer.message.data(), static_cast<int>(answer.message.size()));
        EXPECT_EQ(hmac.finishToHex(false), answer.mac);
    }
}

TEST(HashFunctionTest, DigestClassesAndHexForms) {
    Md5Hash md5;
    EXPECT_EQ(md5.getHashType(), 0);
    EXPECT_EQ(md5.getDigestLength(), 16);
    EXPECT_EQ(md5.finishToHex(true), "D41D8CD98F00B204E9800998ECF8427E");
    ASSERT_TRUE(md5.initialize(nullptr));
    EXPECT_EQ(md5.finishToHexString(false), String(U"d41d8cd98f00b204e9800998ecf8427e"));

    Sha1Hash sha1;
    EXPECT_EQ(sha1.getHashType(), 1);
    EXPECT_EQ(sha1.getDigestLength(), 20);
    std::string hex;
    String error;
    ASSERT_TRUE(sha1.update("abc", 3, &error));
    ASSERT_TRUE(sha1.finishToHex(true, &hex, &error));
    EXPECT_EQ(hex, "A9993E364706816ABA3E25717850C26C9CD0D89D");

    Sha256Hash sha256;
    EXPECT_EQ(sha256.getHashType(), 3);
    EXPECT_EQ(sha256.getDigestLength(), 32);
    String text;
    ASSERT_TRUE(sha256.finishToHexString(false, &text, &error));
    EXPECT_EQ(text, String(U"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));

    EXPECT_FALSE(sha256.finishToHex(true, nullptr, &error));
    EXPECT_EQ(error, String(U"[HF] Parameter is invalid."));
    error.clear();
    EXPECT_FALSE(sha256.finishToHexString(true, nullptr, &error));
    EXPECT_EQ(error, String(U"[HF] Parameter is invalid."));
}

TEST(HashFunctionTest, OneCallSha256) {
    uint8_t digest[32];
    Sha256Hash::calculate("abc", 3, digest);
    EXPECT_EQ(toHex(Bytes(digest, digest + 32)), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const uint8_t nothing = 0;
    Sha256Hash::calculate(&nothing, 0, digest);
    EXPECT_EQ(toHex(Bytes(digest, digest + 32)), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

    for (Exception e : {thrownBy([&] { Sha256Hash::calculate(nullptr, 0, digest); }),
                        thrownBy([&] { Sha256Hash::calculate("abc", -1, digest); }),
                        thrownBy([&] { Sha256Hash::calculate("abc", 3, nullptr); })}) {
        EXPECT_EQ(e.getCode(), kInvalidParameter);
        EXPECT_EQ(e.getMessage(), String(U"[S2] Parameter(s) is/are invalid."));
    }
}

TEST(HashFunctionTest, FinishingConsumesTheDigest) {
    Sha256Hash sha256;
    sha256.update("abc", 3);
    uint8_t digest[32];
    sha256.finish(digest);

    Exception e = thrownBy([&] { sha256.finish(digest); });
    EXPECT_EQ(e.getCode(), kInvalidState);
    EXPECT_EQ(e.getMessage(), String(U"[HF] CNG hash object is not created yet."));
    e = thrownBy([&] { sha256.update("abc", 3); });
    EXPECT_EQ(e.getMessage(), String(U"[HF] CNG hash object is not created yet."));
    String error;
    EXPECT_FALSE(sha256.finish(digest, &error));
    EXPECT_EQ(error,
              ErrorUtil::getExceptionMessage(Exception(kInvalidState, U"[HF] CNG hash object is not created yet.")));

    // Initialised again it starts from nothing.
    sha256.initialize();
    sha256.update("abc", 3);
    EXPECT_EQ(sha256.finishToHex(false), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(HashFunctionTest, RefusedArgumentsAndTypes) {
    Md5Hash md5;
    Exception e = thrownBy([&] { md5.update("abc", -1); });
    EXPECT_EQ(e.getCode(), kInvalidParameter);
    EXPECT_EQ(e.getMessage(), String(U"[HF] Parameter(s) is/are invalid."));
    String error;
    EXPECT_FALSE(md5.update("abc", -1, &error));
    EXPECT_EQ(error,
              ErrorUtil::getExceptionMessage(Exception(kInvalidParameter, U"[HF] Parameter(s) is/are invalid.")));
    EXPECT_FALSE(md5.update(nullptr, 1, nullptr));
    EXPECT_EQ(thrownBy([&] { md5.finish(nullptr); }).getMessage(), String(U"[HF] Parameter(s) is/are invalid."));

    struct TypeCase {
        int hashType;
        int secretLength;
        const char32_t* message;
    };
    const TypeCase typeCases[] = {
        {-1, 0, U"[HF] Parameter(s) is/are invalid."},
        {3, -1, U"[HF] Parameter(s) is/are invalid."},
        {2, 0, U"[HF] CNG does not support SHA-224."},
        {6, 0, U"[HF] Unknown hash function type: 6"},
        {-2, 0, U"[HF] Unknown hash function type: -2"},
    };
    for (const TypeCase& c : typeCases) {
        SCOPED_TRACE(c.hashType);
        Sha256Hash digest;
        e = thrownBy([&] { digest.initializeHash(c.hashType, 0, nullptr, c.secretLength); });
        EXPECT_EQ(e.getCode(), kInvalidParameter);
        EXPECT_EQ(e.getMessage(), String(c.message));
    }

    // SHA-224 is refused before anything is released: the digest in progress goes on.
    Sha256Hash digest;
    digest.update("a", 1);
    EXPECT_ANY_THROW(digest.initializeHash(2, 0, nullptr, 0));
    digest.update("bc", 2);
    EXPECT_EQ(digest.finishToHex(false), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(HashFunctionTest, HmacNeedsItsKey) {
    const uint8_t key[4] = {1, 2, 3, 4};
    HmacAlgorithm hmac;
    EXPECT_EQ(hmac.getHashType(), -1);
    EXPECT_EQ(hmac.getDigestLength(), 0);

    Exception e = thrownBy([&] { hmac.initialize(); });
    EXPECT_EQ(e.getCode(), kInvalidState);
    EXPECT_EQ(e.getMessage(), String(U"[HA] This initialize method cannot be used."));
    String error;
    EXPECT_FALSE(hmac.initialize(&error));
    EXPECT_EQ(error, ErrorUtil::getExceptionMessage(e));

    for (auto refused : {thrownBy([&] { hmac.initialize(3, key, 0); }),
                         thrownBy([&] { hmac.initialize(3, nullptr, 4); }),
                         thrownBy([&] { hmac.initialize(-1, key, 4); })}) {
        EXPECT_EQ(refused.getCode(), kInvalidParameter);
        EXPECT_EQ(refused.getMessage(), String(U"[HA] Parameter(s) is/are invalid."));
    }
    e = thrownBy([&] { hmac.initialize(2, key, 4); });
    EXPECT_EQ(e.getMessage(), String(U"[HF] CNG does not support SHA-224."));
    EXPECT_EQ(hmac.getHashType(), -1);
    EXPECT_EQ(thrownBy([&] { hmac.update("abc", 3); }).getMessage(),
              String(U"[HF] CNG hash object is not created yet."));
}

TEST(HashFunctionTest, DigestKeysOfHashTables) {
    uint8_t first[32];
    uint8_t second[32];
    uint8_t other[32];
    Sha256Hash::calculate("abc", 3, first);
    Sha256Hash::calculate("abc", 3, second);
    Sha256Hash::calculate("abd", 3, other);
    ASSERT_NE(static_cast<const void*>(first), static_cast<const void*>(second));
    EXPECT_EQ(Sha256HashFunction()(first), Sha256HashFunction()(second));
    EXPECT_TRUE(Sha256EqualFunction()(first, second));
    EXPECT_FALSE(Sha256EqualFunction()(first, other));
    // The last byte counts as much as the first.
    second[31] ^= 1;
    EXPECT_NE(Sha256HashFunction()(first), Sha256HashFunction()(second));
    EXPECT_FALSE(Sha256EqualFunction()(first, second));

    std::unordered_set<const uint8_t*, Sha256HashFunction, Sha256EqualFunction> digests;
    digests.insert(first);
    uint8_t copy[32];
    std::copy(first, first + 32, copy);
    EXPECT_EQ(digests.count(copy), 1u);
    EXPECT_EQ(digests.count(other), 0u);
}

}  // namespace
