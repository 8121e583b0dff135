#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "compat/cng/DataProtection.h"

namespace {

// The user's data folder points into a folder of the test; the variables come back after.
class DataProtectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* value = std::getenv("XDG_DATA_HOME");
        if (value != nullptr) {
            saved = value;
        }
        char pattern[] = "/tmp/data-protection-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    }
    void TearDown() override {
        if (saved) {
            setenv("XDG_DATA_HOME", saved->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        unlink(keyPath().c_str());
        rmdir((folder + "/data").c_str());
        rmdir(folder.c_str());
    }

    std::string keyPath() const { return folder + "/data/" + compat::cng::dataProtectionKeyFileName(); }

    static std::vector<uint8_t> protect(const std::string& plain, const DATA_BLOB* entropy = nullptr) {
        DATA_BLOB in{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
        DATA_BLOB out{0, nullptr};
        if (!CryptProtectData(&in, nullptr, entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
            return {};
        }
        std::vector<uint8_t> bytes(out.pbData, out.pbData + out.cbData);
        LocalFree(out.pbData);
        return bytes;
    }
    static std::optional<std::string> open(std::vector<uint8_t> blob, const DATA_BLOB* entropy = nullptr) {
        DATA_BLOB in{static_cast<DWORD>(blob.size()), blob.data()};
        DATA_BLOB out{0, nullptr};
        char16_t* description = reinterpret_cast<char16_t*>(1);
        if (!CryptUnprotectData(&in, &description, entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
            return std::nullopt;
        }
        EXPECT_EQ(description, nullptr);
        std::string plain(reinterpret_cast<const char*>(out.pbData), out.cbData);
        LocalFree(out.pbData);
        return plain;
    }

    std::string folder;
    std::optional<std::string> saved;
};

TEST_F(DataProtectionTest, ProtectedDataOpensOnlyUnchangedAndWithItsEntropy) {
    const std::string secret = "token: 6f1d-22aa";
    const std::vector<uint8_t> blob = protect(secret);
    ASSERT_FALSE(blob.empty());
    EXPECT_EQ(std::search(blob.begin(), blob.end(), secret.begin(), secret.end()), blob.end());
    EXPECT_NE(protect(secret), blob);  // a fresh nonce every time
    EXPECT_EQ(open(blob), secret);
    EXPECT_EQ(open(protect("")), std::string());

    for (size_t i = 0; i < blob.size(); i += 7) {
        std::vector<uint8_t> changed = blob;
        changed[i] ^= 0x01;
        EXPECT_EQ(open(changed), std::nullopt) << "byte " << i;
    }
    EXPECT_EQ(open(std::vector<uint8_t>(blob.begin(), blob.begin() + 20)), std::nullopt);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);

    uint8_t salt[] = {1, 2, 3};
    const DATA_BLOB entropy{3, salt};
    const std::vector<uint8_t> salted = protect(secret, &entropy);
    EXPECT_EQ(open(salted, &entropy), secret);
    EXPECT_EQ(open(salted), std::nullopt);
}

TEST_F(DataProtectionTest, KeyIsPrivateToTheUserAndRefusedOtherwise) {
    const std::vector<uint8_t> blob = protect("x");
    ASSERT_FALSE(blob.empty());
    struct stat status {};
    ASSERT_EQ(stat(keyPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A key file others may read is not used.
    ASSERT_EQ(chmod(keyPath().c_str(), 0644), 0);
    EXPECT_EQ(open(blob), std::nullopt);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ASSERT_EQ(chmod(keyPath().c_str(), 0600), 0);
    EXPECT_EQ(open(blob), "x");

    // Another user's key (here: a new one) does not open it.
    ASSERT_EQ(unlink(keyPath().c_str()), 0);
    EXPECT_EQ(open(blob), std::nullopt);
}

}  // namespace
