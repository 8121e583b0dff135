#include <gtest/gtest.h>

#include "brelo/platform/win32/Win32Util.h"
#include "compat/win32/Keyboard.h"
#include "compat/win32/Module.h"
#include "compat/win32/Shell.h"

namespace brelo {
namespace {

class Win32UtilTest : public ::testing::Test {
protected:
    void TearDown() override {
        compat::win32::setModuleFileNameForTesting(u"");
        compat::win32::setKeyboardLanguage(0x0409);
        compat::win32::setShellExecuteRecording(false);
    }
};

TEST_F(Win32UtilTest, ModuleFilePathIsTheExecutableOrAFileBesideIt) {
    compat::win32::setModuleFileNameForTesting(u"/opt/app/bin/paint");
    std::u16string path = u"unchanged";
    ASSERT_TRUE(Win32Util::getModuleFilePath(nullptr, &path));
    EXPECT_EQ(path, u"/opt/app/bin/paint");
    ASSERT_TRUE(Win32Util::getModuleFilePath(u"", &path));
    EXPECT_EQ(path, u"/opt/app/bin/paint");
    ASSERT_TRUE(Win32Util::getModuleFilePath(u"Resources.dll", &path));
    EXPECT_EQ(path, u"/opt/app/bin/Resources.dll");
}

TEST_F(Win32UtilTest, LongExecutablePathIsReadWithAGrownBuffer) {
    std::u16string longPath = u"/" + std::u16string(300, u'x') + u"/paint";
    compat::win32::setModuleFileNameForTesting(longPath);
    std::vector<uint32_t> capacities;
    std::u16string path;
    uint32_t result = Win32Util::getStringFromBuffer(
        [&](char16_t* buffer, uint32_t capacity) {
            capacities.push_back(capacity);
            return static_cast<uint32_t>(GetModuleFileNameW(nullptr, buffer, capacity));
        },
        &path);
    EXPECT_EQ(capacities, (std::vector<uint32_t>{260, 520}));
    EXPECT_EQ(result, longPath.size());
    EXPECT_EQ(path, longPath);
    std::u16string viaPart;
    ASSERT_TRUE(Win32Util::getModuleFilePath(nullptr, &viaPart));
    EXPECT_EQ(viaPart, longPath);
}

TEST_F(Win32UtilTest, JoinThatWouldNotFitIsRetriedWithADoubledBuffer) {
    // 250 units of folder: the join with a 20-unit name needs more than 260.
    std::u16string folder = u"/" + std::u16string(249, u'd');
    compat::win32::setModuleFileNameForTesting(folder + u"/exe");
    std::u16string path = u"unchanged";
    bool done = Win32Util::getModuleFilePath(u"aaaaaaaaaaaaaaaaaaaa", &path);
    // The platform's join is limited to 260 units: the path is refused, never cut.
    EXPECT_FALSE(done);
    EXPECT_EQ(path, u"unchanged");
}

TEST_F(Win32UtilTest, FailingFillerLeavesTheOutputAndNullOutputAsksNothing) {
    std::u16string output = u"kept";
    int calls = 0;
    EXPECT_EQ(Win32Util::getStringFromBuffer([&](char16_t*, uint32_t) { ++calls; return 0u; }, &output), 0u);
    EXPECT_EQ(output, u"kept");
    EXPECT_EQ(Win32Util::getStringFromBuffer([&](char16_t*, uint32_t) { ++calls; return 1u; }, nullptr), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(Win32UtilTest, KeyCodesOfVirtualKeys) {
    struct Case {
        WPARAM virtualKey;
        LPARAM flags;
        int expected;
    };
    constexpr LPARAM kExtended = 1L << 24;
    const Case cases[] = {
        {'A', 0, 'A'},
        {'7', 0, '7'},
        {VK_NUMPAD0 + 5, 0, 132},
        {VK_MULTIPLY, 0, 139},
        {VK_OEM_1, 0, ';'},
        {VK_OEM_7, 0, '\''},
        {VK_OEM_MINUS, 0, '-'},
        {VK_RETURN, 0, 5},
        {VK_RETURN, kExtended, 143},
        {VK_CONTROL, 0, 152},
        {VK_CONTROL, kExtended, 153},
        {VK_MENU, 0, 154},
        {VK_MENU, kExtended, 155},
        {VK_DIVIDE, kExtended, 140},
        {VK_DIVIDE, 0, 140},
        {VK_SHIFT, 0x2AL << 16, 150},
        {VK_SHIFT, 0x36L << 16, 151},
        {VK_SHIFT, 0, 6},
        {VK_F1, 0, 160},
        {VK_F24, 0, 183},
        {VK_PRIOR, 0, 15},
        {VK_DOWN, 0, 22},
        {0xA6, 0, 192},
        {0xB3, 0, 211},
        {0xC3, 0, 272},
        {0xCE, 0, 307},
        {0xF2, 0, 115},
        {0xF4, 0, 114},
        {VK_ESCAPE, 0, 14},
        {0x07, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "vk " << c.virtualKey);
        EXPECT_EQ(static_cast<int>(Win32Util::getKeyCode(c.virtualKey, c.flags)), c.expected);
    }
}

TEST_F(Win32UtilTest, KanaAndHanjaFollowTheKeyboardLanguage) {
    EXPECT_EQ(static_cast<int>(Win32Util::getKeyCodeFromVirtualKey(VK_KANA)), 104);
    EXPECT_EQ(static_cast<int>(Win32Util::getKeyCodeFromVirtualKey(VK_HANJA)), 110);
    compat::win32::setKeyboardLanguage(0x0412);
    EXPECT_EQ(static_cast<int>(Win32Util::getKeyCodeFromVirtualKey(VK_KANA)), 105);
    EXPECT_EQ(static_cast<int>(Win32Util::getKeyCodeFromVirtualKey(VK_HANJA)), 109);
    compat::win32::setKeyboardLayoutFailure(ERROR_INVALID_PARAMETER);
    EXPECT_EQ(static_cast<int>(Win32Util::getKeyCodeFromVirtualKey(VK_KANA)), 104);
}

TEST_F(Win32UtilTest, ImeKeyClasses) {
    for (WPARAM vk : {0x16u, 0x1Au, 0xF0u, 0xF1u, 0xF2u}) {
        EXPECT_TRUE(Win32Util::isImeModeKey(vk));
        EXPECT_FALSE(Win32Util::isImeToggleKey(vk));
    }
    for (WPARAM vk : {0xF3u, 0xF4u, 0xF5u, 0xF6u}) {
        EXPECT_TRUE(Win32Util::isImeToggleKey(vk));
        EXPECT_FALSE(Win32Util::isImeModeKey(vk));
    }
    EXPECT_FALSE(Win32Util::isImeModeKey(0x15));
}

TEST_F(Win32UtilTest, OpenWithDefaultProgramStartsNothingForEmptyText) {
    compat::win32::setShellExecuteRecording(true);
    Win32Util::openWithDefaultProgram(String());
    Win32Util::openWithDefaultProgram(String(U"https://example.invalid/page"));
    EXPECT_EQ(compat::win32::takeShellExecuteTargets(), (std::vector<std::u16string>{u"https://example.invalid/page"}));
}

}  // namespace
}  // namespace brelo
