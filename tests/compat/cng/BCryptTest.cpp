#include "compat/cng/BCrypt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class BCryptAesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(BCryptOpenAlgorithmProvider(&provider, BCRYPT_AES_ALGORITHM, nullptr, 0), STATUS_SUCCESS);
    }
    void TearDown() override {
        if (key != nullptr) {
            EXPECT_EQ(BCryptDestroyKey(key), STATUS_SUCCESS);
        }
        EXPECT_EQ(BCryptCloseAlgorithmProvider(provider, 0), STATUS_SUCCESS);
    }

    void makeKey(const char16_t* mode) {
        std::u16string_view value(mode);
        ASSERT_EQ(BCryptSetProperty(provider, BCRYPT_CHAINING_MODE, reinterpret_cast<const uint8_t*>(value.data()),
                                    static_cast<ULONG>(value.size() * sizeof(char16_t)), 0),
                  STATUS_SUCCESS);
        const Bytes secret(16, 0x5A);
        ASSERT_EQ(BCryptGenerateSymmetricKey(provider, &key, nullptr, 0, secret.data(), 16, 0), STATUS_SUCCESS);
    }

    BCRYPT_ALG_HANDLE provider = nullptr;
    BCRYPT_KEY_HANDLE key = nullptr;
};

TEST_F(BCryptAesTest, SizeQueryAndPaddingOnEveryCall) {
    makeKey(BCRYPT_CHAIN_MODE_CBC);
    uint8_t iv[16] = {};
    const Bytes input(20, 0x01);
    ULONG size = 0;
    EXPECT_EQ(BCryptEncrypt(key, input.data(), 20, nullptr, iv, 16, nullptr, 0, &size, BCRYPT_BLOCK_PADDING),
              STATUS_SUCCESS);
    EXPECT_EQ(size, 32u);
    EXPECT_EQ(BCryptEncrypt(key, input.data(), 16, nullptr, iv, 16, nullptr, 0, &size, BCRYPT_BLOCK_PADDING),
              STATUS_SUCCESS);
    EXPECT_EQ(size, 32u);
    EXPECT_EQ(BCryptEncrypt(key, input.data(), 20, nullptr, iv, 16, nullptr, 0, &size, 0), STATUS_INVALID_BUFFER_SIZE);
    // The size query leaves the vector alone.
    EXPECT_EQ(Bytes(iv, iv + 16), Bytes(16, 0));

    Bytes output(32);
    EXPECT_EQ(BCryptEncrypt(key, input.data(), 20, nullptr, iv, 16, output.data(), 31, &size, BCRYPT_BLOCK_PADDING),
              STATUS_BUFFER_TOO_SMALL);
    ASSERT_EQ(BCryptEncrypt(key, input.data(), 20, nullptr, iv, 16, output.data(), 32, &size, BCRYPT_BLOCK_PADDING),
              STATUS_SUCCESS);
    EXPECT_EQ(size, 32u);
    // The vector now holds the last cipher block, so the next call continues the chain.
    EXPECT_EQ(Bytes(iv, iv + 16), Bytes(output.begin() + 16, output.end()));

    uint8_t decryptIv[16] = {};
    Bytes plain(32);
    ASSERT_EQ(BCryptDecrypt(key, output.data(), 32, nullptr, decryptIv, 16, plain.data(), 32, &size,
                            BCRYPT_BLOCK_PADDING),
              STATUS_SUCCESS);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + size), input);
    EXPECT_EQ(BCryptDecrypt(key, output.data(), 20, nullptr, decryptIv, 16, plain.data(), 32, &size,
                            BCRYPT_BLOCK_PADDING),
              STATUS_INVALID_BUFFER_SIZE);
}

TEST_F(BCryptAesTest, InPlaceAndCfbTakesAnyLength) {
    makeKey(BCRYPT_CHAIN_MODE_CFB);
    Bytes data = {1, 2, 3, 4, 5, 6, 7};
    const Bytes original = data;
    uint8_t iv[16] = {9};
    ULONG size = 0;
    ASSERT_EQ(BCryptEncrypt(key, data.data(), 7, nullptr, iv, 16, data.data(), 7, &size, 0), STATUS_SUCCESS);
    EXPECT_EQ(size, 7u);
    EXPECT_NE(data, original);
    uint8_t decryptIv[16] = {9};
    ASSERT_EQ(BCryptDecrypt(key, data.data(), 7, nullptr, decryptIv, 16, data.data(), 7, &size, 0), STATUS_SUCCESS);
    EXPECT_EQ(data, original);
    EXPECT_EQ(Bytes(iv, iv + 16), Bytes(decryptIv, decryptIv + 16));
}

TEST_F(BCryptAesTest, RefusedHandlesAndArguments) {
    makeKey(BCRYPT_CHAIN_MODE_ECB);
    ULONG size = 0;
    const Bytes input(16);
    EXPECT_EQ(BCryptEncrypt(provider, input.data(), 16, nullptr, nullptr, 0, nullptr, 0, &size, 0),
              STATUS_INVALID_HANDLE);
    EXPECT_EQ(BCryptEncrypt(key, input.data(), 16, nullptr, nullptr, 0, nullptr, 0, &size, 0x100),
              STATUS_INVALID_PARAMETER);
    const Bytes shortSecret(10);
    BCRYPT_KEY_HANDLE other = nullptr;
    EXPECT_EQ(BCryptGenerateSymmetricKey(provider, &other, nullptr, 0, shortSecret.data(), 10, 0),
              STATUS_INVALID_PARAMETER);
    Bytes keyObject(4);
    const Bytes secret(32);
    EXPECT_EQ(BCryptGenerateSymmetricKey(provider, &other, keyObject.data(), 4, secret.data(), 32, 0),
              STATUS_BUFFER_TOO_SMALL);
    std::u16string_view gcm(u"ChainingModeGCM");
    EXPECT_EQ(BCryptSetProperty(provider, BCRYPT_CHAINING_MODE, reinterpret_cast<const uint8_t*>(gcm.data()),
                                static_cast<ULONG>(gcm.size() * 2), 0),
              STATUS_NOT_SUPPORTED);
    ULONG value = 0;
    EXPECT_EQ(BCryptGetProperty(provider, BCRYPT_HASH_LENGTH, reinterpret_cast<uint8_t*>(&value), 4, &size, 0),
              STATUS_NOT_SUPPORTED);
    EXPECT_EQ(BCryptGetProperty(provider, BCRYPT_BLOCK_LENGTH, reinterpret_cast<uint8_t*>(&value), 2, &size, 0),
              STATUS_BUFFER_TOO_SMALL);
    ASSERT_EQ(BCryptGetProperty(provider, BCRYPT_BLOCK_LENGTH, reinterpret_cast<uint8_t*>(&value), 4, &size, 0),
              STATUS_SUCCESS);
    EXPECT_EQ(value, 16u);
    ASSERT_EQ(BCryptDestroyKey(key), STATUS_SUCCESS);
    // A destroyed key is not followed.
    EXPECT_EQ(BCryptDestroyKey(key), STATUS_INVALID_HANDLE);
    EXPECT_EQ(BCryptEncrypt(key, input.data(), 16, nullptr, nullptr, 0, nullptr, 0, &size, 0), STATUS_INVALID_HANDLE);
    key = nullptr;
}

TEST(BCryptHashTest, DigestsFinishOnceWithTheirExactLength) {
    BCRYPT_ALG_HANDLE provider = nullptr;
    ASSERT_EQ(BCryptOpenAlgorithmProvider(&provider, BCRYPT_SHA1_ALGORITHM, nullptr, 0), STATUS_SUCCESS);
    BCRYPT_HASH_HANDLE hash = nullptr;
    ASSERT_EQ(BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0), STATUS_SUCCESS);
    ASSERT_EQ(BCryptHashData(hash, reinterpret_cast<const uint8_t*>("abc"), 3, 0), STATUS_SUCCESS);
    uint8_t digest[32];
    EXPECT_EQ(BCryptFinishHash(hash, digest, 32, 0), STATUS_INVALID_PARAMETER);
    ASSERT_EQ(BCryptFinishHash(hash, digest, 20, 0), STATUS_SUCCESS);
    EXPECT_EQ(digest[0], 0xa9);
    EXPECT_EQ(digest[19], 0x9d);
    EXPECT_NE(BCryptFinishHash(hash, digest, 20, 0), STATUS_SUCCESS);
    EXPECT_NE(BCryptHashData(hash, digest, 1, 0), STATUS_SUCCESS);
    EXPECT_EQ(BCryptDestroyHash(hash), STATUS_SUCCESS);
    EXPECT_EQ(BCryptCloseAlgorithmProvider(provider, 0), STATUS_SUCCESS);
    EXPECT_EQ(BCryptCloseAlgorithmProvider(provider, 0), STATUS_INVALID_HANDLE);

    EXPECT_EQ(BCryptOpenAlgorithmProvider(&provider, u"SHA224", nullptr, 0), STATUS_NOT_FOUND);
    EXPECT_EQ(BCryptOpenAlgorithmProvider(&provider, BCRYPT_AES_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG),
              STATUS_NOT_FOUND);
}

// Handles come and go on several threads at once, as digests of worker threads do.
TEST(BCryptHashTest, ConcurrentDigests) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < kRounds; ++round) {
                BCRYPT_ALG_HANDLE provider = nullptr;
                BCRYPT_HASH_HANDLE hash = nullptr;
                uint8_t digest[32];
                const bool done = BCryptOpenAlgorithmProvider(&provider, BCRYPT_SHA256_ALGORITHM, nullptr, 0) == 0 &&
                                  BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0) == 0 &&
                                  BCryptHashData(hash, reinterpret_cast<const uint8_t*>("abc"), 3, 0) == 0 &&
                                  BCryptFinishHash(hash, digest, 32, 0) == 0 && digest[0] == 0xba &&
                                  BCryptDestroyHash(hash) == 0 && BCryptCloseAlgorithmProvider(provider, 0) == 0;
                if (!done) {
                    ++failures[static_cast<size_t>(t)];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

TEST(NtStatusTest, ConversionToWin32Errors) {
    struct Case {
        NTSTATUS status;
        ULONG error;
    };
    const Case cases[] = {
        {STATUS_SUCCESS, 0},
        {STATUS_INVALID_HANDLE, 6},
        {STATUS_INVALID_PARAMETER, 87},
        {STATUS_NO_MEMORY, 8},
        {STATUS_BUFFER_TOO_SMALL, 122},
        {STATUS_DATA_ERROR, 23},
        {STATUS_NOT_SUPPORTED, 50},
        {STATUS_INVALID_BUFFER_SIZE, 1784},
        {STATUS_NOT_FOUND, 1168},
        {static_cast<NTSTATUS>(0xC0070005), 5},
        {static_cast<NTSTATUS>(0xC0001234), 317},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RtlNtStatusToDosError(c.status), c.error) << std::hex << c.status;
    }
}

}  // namespace
