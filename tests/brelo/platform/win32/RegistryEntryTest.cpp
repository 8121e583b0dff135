#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/RegistryEntry.h"
#include "compat/win32/Registry.h"
#include "tests/brelo/platform/win32/PlatformTestSupport.h"

namespace brelo {
namespace {

constexpr char32_t kKey[] = U"Software\\Brelo\\Tests";

class RegistryEntryTest : public ::testing::Test {
protected:
    RegistryEntryTest() : config("XDG_CONFIG_HOME", folder.getPath()) { compat::win32::resetRegistryCache(); }
    ~RegistryEntryTest() override { compat::win32::resetRegistryCache(); }

    void storeRaw(const char16_t* name, DWORD type, const std::vector<uint8_t>& bytes) {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Brelo\\Tests", 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
        RegCloseKey(key);
    }

    testing::TemporaryFolder folder;
    testing::EnvironmentScope config;
};

TEST_F(RegistryEntryTest, WrittenValuesReadBackAsQwordsAndSurviveAReload) {
    RegistryEntry entry(HKEY_CURRENT_USER, String(kKey));
    EXPECT_TRUE(entry.isWritable());
    EXPECT_EQ(entry.write(String(U"Count"), 0x0123456789ABCDEFULL), ERROR_SUCCESS);
    compat::win32::resetRegistryCache();
    RegistryEntry again(HKEY_CURRENT_USER, String(kKey));
    uint64_t value = 0;
    EXPECT_EQ(again.read(String(U"count"), &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 0x0123456789ABCDEFULL);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Brelo\\Tests", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Count", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_QWORD);
    RegCloseKey(key);
}

TEST_F(RegistryEntryTest, MissingValueLeavesTheOutput) {
    RegistryEntry entry(HKEY_CURRENT_USER, String(kKey));
    uint64_t value = 42;
    EXPECT_EQ(entry.read(String(U"Never"), &value), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, 42u);
}

// A 4-byte value fills the whole output: no high bytes stay from before.
TEST_F(RegistryEntryTest, ShortValueIsZeroExtended) {
    RegistryEntry entry(HKEY_CURRENT_USER, String(kKey));
    storeRaw(u"Small", REG_DWORD, {0x78, 0x56, 0x34, 0x12});
    uint64_t value = 0xFFFFFFFFFFFFFFFFULL;
    EXPECT_EQ(entry.read(String(U"Small"), &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 0x12345678u);
}

TEST_F(RegistryEntryTest, LongValueIsMoreDataAndLeavesTheOutput) {
    RegistryEntry entry(HKEY_CURRENT_USER, String(kKey));
    storeRaw(u"Big", REG_BINARY, std::vector<uint8_t>(9, 0xAB));
    uint64_t value = 7;
    EXPECT_EQ(entry.read(String(U"Big"), &value), ERROR_MORE_DATA);
    EXPECT_EQ(value, 7u);
}

TEST_F(RegistryEntryTest, ReadOnlyKeyRefusesWritesWithoutTouchingTheValue) {
    RegistryEntry entry(HKEY_CURRENT_USER, String(kKey));
    ASSERT_EQ(entry.write(String(U"Kept"), 5), ERROR_SUCCESS);
    compat::win32::setRegistryKeyReadOnly(HKEY_CURRENT_USER, u"Software\\Brelo\\Tests", true);
    EXPECT_FALSE(entry.isWritable());
    EXPECT_EQ(entry.write(String(U"Kept"), 6), ERROR_ACCESS_DENIED);
    uint64_t value = 0;
    EXPECT_EQ(entry.read(String(U"Kept"), &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 5u);
}

TEST_F(RegistryEntryTest, ConstructingTwiceKeepsValuesAndABadRootThrows) {
    RegistryEntry first(HKEY_CURRENT_USER, String(kKey));
    ASSERT_EQ(first.write(String(U"A"), 1), ERROR_SUCCESS);
    RegistryEntry second(HKEY_CURRENT_USER, String(kKey));
    uint64_t value = 0;
    EXPECT_EQ(second.read(String(U"A"), &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    try {
        RegistryEntry bad(reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234)), String(kKey));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), 0x0001001000000000ULL);
        EXPECT_EQ(exception.getMessage().toUtf8(), "Failed to create registry key. The handle is invalid. (6)");
    }
}

}  // namespace
}  // namespace brelo
