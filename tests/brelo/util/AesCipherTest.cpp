#include "brelo/util/AesCipher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/util/CryptProviderService.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/StringUtil.h"

using brelo::AesCipher;
using brelo::CryptProviderService;
using brelo::ErrorUtil;
using brelo::Exception;
using brelo::String;
using brelo::StringUtil;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

String invalidParameterText() {
    return StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter");
}

const std::string kNistKey128 = "2b7e151628aed2a6abf7158809cf4f3c";
const std::string kNistIv = "000102030405060708090a0b0c0d0e0f";
const std::string kNistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

struct KnownAnswer {
    const char* source;
    std::string key;
    std::string iv;  // empty: no vector
    int chainingMode;
    std::string plain;
    std::string cipher;
};

const KnownAnswer kKnownAnswers[] = {
    {"FIPS-197 C.1", "000102030405060708090a0b0c0d0e0f", "", AesCipher::kChainingModeEcb,
     "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"FIPS-197 C.2", "000102030405060708090a0b0c0d0e0f1011121314151617", "", AesCipher::kChainingModeEcb,
     "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"FIPS-197 C.3", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "",
     AesCipher::kChainingModeEcb, "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"SP 800-38A F.1.1 ECB-AES128", kNistKey128, "", AesCipher::kChainingModeEcb, kNistPlain,
     "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
     "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
    {"SP 800-38A F.1.3 ECB-AES192", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "",
     AesCipher::kChainingModeEcb, kNistPlain,
     "bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
     "ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e"},
    {"SP 800-38A F.2.1 CBC-AES128", kNistKey128, kNistIv, AesCipher::kChainingModeCbc, kNistPlain,
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"SP 800-38A F.2.5 CBC-AES256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", kNistIv,
     AesCipher::kChainingModeCbc, kNistPlain,
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    // The platform's CFB feeds back one byte per step; the published CFB8 vector, cut to a whole block.
    {"SP 800-38A F.3.7 CFB8-AES128", kNistKey128, kNistIv, AesCipher::kChainingModeCfb,
     "6bc1bee22e409f96e93d7e117393172a", "3b79424c9c0dd436bace9e0ed4586a4f"},
};

TEST(AesCipherTest, PublishedVectorsEncryptAndDecrypt) {
    for (const KnownAnswer& answer : kKnownAnswers) {
        SCOPED_TRACE(answer.source);
        const Bytes key = fromHex(answer.key);
        const Bytes iv = fromHex(answer.iv);
        const Bytes plain = fromHex(answer.plain);
        const Bytes cipher = fromHex(answer.cipher);
        const uint8_t* ivPointer = iv.empty() ? nullptr : iv.data();

        Bytes output(plain.size() + 32, 0xEE);
        size_t length = 0;
        String error;
        ASSERT_TRUE(AesCipher::encrypt(plain.data(), static_cast<int>(plain.size()), key.data(),
                                       static_cast<int>(key.size()), ivPointer, answer.chainingMode, false,
                                       output.data(), output.size(), &length, &error))
            << error.toUtf8();
        EXPECT_EQ(Bytes(output.begin(), output.begin() + static_cast<long>(length)), cipher);

        ASSERT_TRUE(AesCipher::decrypt(cipher.data(), static_cast<int>(cipher.size()), key.data(),
                                       static_cast<int>(key.size()), ivPointer, answer.chainingMode, false,
                                       output.data(), output.size(), &length, &error))
            << error.toUtf8();
        EXPECT_EQ(Bytes(output.begin(), output.begin() + static_cast<long>(length)), plain);
        // The caller's vector is copied, never advanced.
        EXPECT_EQ(iv, fromHex(answer.iv));
    }
}

TEST(AesCipherTest, PaddingAddsAWholeBlockAndIsRemovedAgain) {
    const Bytes key = fromHex(kNistKey128);
    const Bytes iv = fromHex(kNistIv);
    struct Case {
        size_t plainLength;
        std::string cipher;  // as PKCS#7-padding CBC encrypters write it
    };
    const Case cases[] = {
        {20, "7649abac8119b246cee98e9b12e9197d2e013f890472d82217b17f45f6e7f539"},
        {16, "7649abac8119b246cee98e9b12e9197d8964e0b149c10b7b682e6e39aaeb731c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plainLength);
        Bytes plain = fromHex(kNistPlain);
        plain.resize(c.plainLength);
        Bytes output(64);
        size_t length = 0;
        ASSERT_TRUE(AesCipher::encrypt(plain.data(), static_cast<int>(plain.size()), key.data(), 16, iv.data(),
                                       AesCipher::kChainingModeCbc, true, output.data(), output.size(), &length,
                                       nullptr));
        ASSERT_EQ(length, 32u);
        EXPECT_EQ(Bytes(output.begin(), output.begin() + 32), fromHex(c.cipher));

        const Bytes cipher = fromHex(c.cipher);
        ASSERT_TRUE(AesCipher::decrypt(cipher.data(), 32, key.data(), 16, iv.data(), AesCipher::kChainingModeCbc, true,
                                       output.data(), output.size(), &length, nullptr));
        EXPECT_EQ(Bytes(output.begin(), output.begin() + static_cast<long>(length)), plain);
    }
}

TEST(AesCipherTest, RefusedArgumentsAndLengths) {
    const Bytes key(16, 0x11);
    const Bytes input(40, 0x22);
    Bytes output(64);
    size_t length = 77;
    String error;

    EXPECT_FALSE(AesCipher::encrypt(input.data(), 20, key.data(), 16, nullptr, AesCipher::kChainingModeEcb, false,
                                    output.data(), output.size(), &length, &error));
    EXPECT_EQ(error, invalidParameterText());
    error.clear();
    EXPECT_FALSE(AesCipher::decrypt(input.data(), 20, key.data(), 16, nullptr, AesCipher::kChainingModeEcb, true,
                                    output.data(), output.size(), &length, &error));
    EXPECT_EQ(error, invalidParameterText());
    error.clear();
    EXPECT_FALSE(AesCipher::encrypt(nullptr, 16, key.data(), 16, nullptr, AesCipher::kChainingModeEcb, false,
                                    output.data(), output.size(), &length, &error));
    EXPECT_EQ(error, invalidParameterText());
    error.clear();
    EXPECT_FALSE(AesCipher::encrypt(input.data(), 16, nullptr, 16, nullptr, AesCipher::kChainingModeEcb, false,
                                    output.data(), output.size(), &length, &error));
    EXPECT_EQ(error, invalidParameterText());
    EXPECT_EQ(length, 77u);

    // A null error pointer silences the texts, not the results.
    EXPECT_FALSE(AesCipher::encrypt(input.data(), 20, key.data(), 16, nullptr, AesCipher::kChainingModeEcb, false,
                                    output.data(), output.size(), &length, nullptr));
    EXPECT_FALSE(AesCipher::encrypt(input.data(), 16, key.data(), 16, nullptr, 3, false, output.data(),
                                    output.size(), &length, nullptr));
    EXPECT_FALSE(AesCipher::encrypt(input.data(), 17, key.data(), 16, nullptr, AesCipher::kChainingModeEcb, true,
                                    output.data(), 16, &length, nullptr));
    EXPECT_EQ(length, 77u);
}

TEST(AesCipherTest, NumberedFailuresOfTheSteps) {
    const Bytes key(16, 0x11);
    const Bytes input(32, 0x22);
    Bytes output(64);
    size_t length = 0;
    String error;

    EXPECT_FALSE(AesCipher::encrypt(input.data(), 17, key.data(), 16, nullptr, AesCipher::kChainingModeEcb, true,
                                    output.data(), 16, &length, &error));
    EXPECT_EQ(error, String(U"[AS] Error 8: 16/32"));

    EXPECT_FALSE(AesCipher::encrypt(input.data(), 16, key.data(), 16, nullptr, 3, false, output.data(),
                                    output.size(), &length, &error));
    EXPECT_EQ(error, String(U"[AS] Error 4: 3"));

    EXPECT_FALSE(AesCipher::encrypt(input.data(), 16, key.data(), 10, nullptr, AesCipher::kChainingModeEcb, false,
                                    output.data(), output.size(), &length, &error));
    EXPECT_EQ(error, String(U"[AS] Error 6: The parameter is incorrect. (87)"));

    // The size query passes whole blocks; only the decryption itself finds the padding broken.
    EXPECT_FALSE(AesCipher::decrypt(input.data(), 32, key.data(), 16, nullptr, AesCipher::kChainingModeEcb, true,
                                    output.data(), output.size(), &length, &error));
    EXPECT_EQ(error, String(U"[AS] Error 9: Data error (cyclic redundancy check). (23)"));

    AesCipher unready;
    EXPECT_FALSE(unready.update(input.data(), 16, output.data(), output.size(), &length, &error));
    EXPECT_EQ(error, String(U"[AS] Error 7: The handle is invalid. (6)"));

    AesCipher cipher;
    EXPECT_FALSE(cipher.initialize(true, nullptr, 16, AesCipher::kChainingModeEcb, false, nullptr, &error));
    EXPECT_EQ(error, invalidParameterText());
    ASSERT_TRUE(cipher.initialize(true, key.data(), 16, AesCipher::kChainingModeEcb, false, nullptr, &error));
    error.clear();
    EXPECT_FALSE(cipher.update(input.data(), 16, nullptr, 16, &length, &error));
    EXPECT_EQ(error, invalidParameterText());
    EXPECT_FALSE(cipher.finish(output.data(), output.size(), nullptr, &error));
    ASSERT_TRUE(cipher.finish(output.data(), output.size(), &length, &error));
    // Finishing ends the key.
    EXPECT_FALSE(cipher.update(input.data(), 16, output.data(), output.size(), &length, &error));
    EXPECT_EQ(error, String(U"[AS] Error 7: The handle is invalid. (6)"));
}

TEST(AesCipherTest, UpdatesContinueTheChain) {
    const Bytes key = fromHex(kNistKey128);
    const Bytes iv = fromHex(kNistIv);
    const Bytes plain = fromHex(kNistPlain);
    const Bytes cbc = fromHex(kKnownAnswers[5].cipher);
    String error;

    struct Stream {
        int chainingMode;
        Bytes plain;
        Bytes cipher;
        std::vector<size_t> pieces;
    };
    // The whole published CFB8 vector, 18 bytes, in uneven pieces.
    const Stream streams[] = {
        {AesCipher::kChainingModeCbc, plain, cbc, {16, 32, 16}},
        {AesCipher::kChainingModeCfb, fromHex("6bc1bee22e409f96e93d7e117393172aae2d"),
         fromHex("3b79424c9c0dd436bace9e0ed4586a4f32b9"), {5, 13}},
    };
    for (const Stream& stream : streams) {
        SCOPED_TRACE(stream.chainingMode);
        for (bool encrypt : {true, false}) {
            const Bytes& from = encrypt ? stream.plain : stream.cipher;
            const Bytes& to = encrypt ? stream.cipher : stream.plain;
            AesCipher cipher;
            ASSERT_TRUE(cipher.initialize(encrypt, key.data(), 16, stream.chainingMode, false, iv.data(), &error))
                << error.toUtf8();
            Bytes result;
            size_t offset = 0;
            for (size_t piece : stream.pieces) {
                Bytes output(piece);
                size_t length = 0;
                ASSERT_TRUE(cipher.update(from.data() + offset, static_cast<int>(piece), output.data(), output.size(),
                                          &length, &error))
                    << error.toUtf8();
                result.insert(result.end(), output.begin(), output.begin() + static_cast<long>(length));
                offset += piece;
            }
            size_t finishLength = 99;
            uint8_t spare[1];
            ASSERT_TRUE(cipher.finish(spare, sizeof spare, &finishLength, &error));
            EXPECT_EQ(finishLength, 99u);
            EXPECT_EQ(result, to);
        }
    }
}

// Counts the providers the cipher opens and closes; opens another algorithm when asked to.
class CountingProviderService : public CryptProviderService {
public:
    BCRYPT_ALG_HANDLE openProvider(const std::u16string& algorithm, uint32_t flags) override {
        if (failOpen) {
            throw Exception(0x0001001000000000ULL, U"Failed to open CNG provider: refused");
        }
        ++opened;
        return CryptProviderService::openProvider(substitute.empty() ? algorithm : substitute, flags);
    }
    void closeProvider(BCRYPT_ALG_HANDLE provider) override {
        if (provider != nullptr) {
            ++closed;
        }
        CryptProviderService::closeProvider(provider);
    }

    bool failOpen = false;
    std::u16string substitute;
    int opened = 0;
    int closed = 0;
};

class AesCipherProviderTest : public testing::Test {
protected:
    void SetUp() override { CryptProviderService::setInstance(&service); }
    void TearDown() override { CryptProviderService::setInstance(nullptr); }

    CountingProviderService service;
};

TEST_F(AesCipherProviderTest, ProviderLifecycleAndItsFailures) {
    const Bytes key(16, 0x11);
    const Bytes iv(16, 0x33);
    String error;
    {
        AesCipher cipher;
        ASSERT_TRUE(cipher.initialize(true, key.data(), 16, AesCipher::kChainingModeCbc, true, iv.data(), &error));
        ASSERT_TRUE(cipher.initialize(false, key.data(), 16, AesCipher::kChainingModeCbc, true, iv.data(), &error));
        EXPECT_EQ(service.opened - service.closed, 1);
        uint8_t spare[1];
        size_t length = 0;
        ASSERT_TRUE(cipher.finish(spare, sizeof spare, &length, &error));
        EXPECT_EQ(service.opened, service.closed);

        // An unknown chaining mode keeps the provider until the cipher goes.
        EXPECT_FALSE(cipher.initialize(true, key.data(), 16, 7, false, nullptr, &error));
        EXPECT_EQ(service.opened - service.closed, 1);
    }
    EXPECT_EQ(service.opened, service.closed);

    service.failOpen = true;
    AesCipher cipher;
    EXPECT_FALSE(cipher.initialize(true, key.data(), 16, AesCipher::kChainingModeEcb, false, nullptr, &error));
    EXPECT_EQ(error, String(U"[AS] Error 1: ") + ErrorUtil::getExceptionMessage(Exception(
                                                     0x0001001000000000ULL, U"Failed to open CNG provider: refused")));

    // A digest provider has no chaining mode to set.
    service.failOpen = false;
    service.substitute = u"SHA256";
    EXPECT_FALSE(cipher.initialize(true, key.data(), 16, AesCipher::kChainingModeEcb, false, nullptr, &error));
    EXPECT_EQ(error, String(U"[AS] Error 5: The request is not supported. (50)"));
    EXPECT_EQ(service.opened, service.closed);
}

TEST(AesCipherTest, ProviderObjectLengthFailure) {
    // A provider handle the platform does not know.
    class StaleProviderService : public CryptProviderService {
    public:
        BCRYPT_ALG_HANDLE openProvider(const std::u16string&, uint32_t) override { return &dummy; }
        void closeProvider(BCRYPT_ALG_HANDLE) override {}
        int dummy = 0;
    } service;
    CryptProviderService::setInstance(&service);
    const Bytes key(16, 0x11);
    String error;
    AesCipher cipher;
    EXPECT_FALSE(cipher.initialize(true, key.data(), 16, AesCipher::kChainingModeEcb, false, nullptr, &error));
    CryptProviderService::setInstance(nullptr);
    EXPECT_EQ(error, String(U"[AS] Error 2: ") +
                         ErrorUtil::getExceptionMessage(
                             Exception(0x0001001000000000ULL,
                                       U"Failed to get the length of CNG object: The handle is invalid. (6)")));
}

}  // namespace
