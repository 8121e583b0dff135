#include <gtest/gtest.h>

#include <string>

#include "brelo/util/CharacterUtil.h"
#include "brelo/util/KeyUtil.h"

namespace brelo {
namespace {

constexpr int kL = 0, kR = 1, kAL = 2, kET = 5, kNSM = 8, kBN = 9, kB = 10, kS = 11, kWS = 12, kON = 13;

TEST(CharacterUtilTest, SurrogatesRoundTrip) {
    EXPECT_EQ(CharacterUtil::toCodePoint(0xD83D, 0xDE00), U'\U0001F600');
    char16_t high = 0;
    char16_t low = 0;
    CharacterUtil::toSurrogatePair(U'\U0001F600', &high, &low);
    EXPECT_EQ(high, 0xD83D);
    EXPECT_EQ(low, 0xDE00);
    for (char32_t codePoint : {U'\U00010000', U'\U0010FFFF', U'\U0001F1EF'}) {
        CharacterUtil::toSurrogatePair(codePoint, &high, &low);
        EXPECT_TRUE(CharacterUtil::isSurrogatePair(high, low));
        EXPECT_EQ(CharacterUtil::toCodePoint(high, low), codePoint);
    }
    EXPECT_TRUE(CharacterUtil::isHighSurrogate(char16_t{0xDBFF}));
    EXPECT_FALSE(CharacterUtil::isHighSurrogate(char16_t{0xDC00}));
    EXPECT_TRUE(CharacterUtil::isLowSurrogate(char32_t{0xDFFF}));
    EXPECT_FALSE(CharacterUtil::isLowSurrogate(char32_t{0x1DC00}));
    EXPECT_FALSE(CharacterUtil::isSurrogatePair(0xDC00, 0xD800));
}

TEST(CharacterUtilTest, ClassesOfCharacters) {
    struct Case {
        char32_t codePoint;
        bool whitespace;
        bool wide;
        bool combining;
    };
    const Case cases[] = {
        {0x0009, false, false, false}, {0x000A, false, false, false}, {0x0020, true, false, false},
        {0x00A0, true, false, false},  {0x2000, true, false, false},  {0x200A, true, false, false},
        {0x200B, false, false, false}, {0x3000, true, true, false},   {0x0041, false, false, false},
        {0x3042, false, true, false},  {0x1100, false, true, false},  {0x1160, false, false, false},
        {0x3FFFD, false, true, false}, {0x3FFFE, false, false, false}, {0x0300, false, false, true},
        {0x0301, false, false, true},  {0x036F, false, false, true},  {0x0370, false, false, false},
        {0x0903, false, false, true},  {0x20DD, false, false, true},  {0xE0100, false, false, true},
        {0xE01EF, false, false, true}, {0xE01F0, false, false, false}, {0x1F600, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.codePoint));
        EXPECT_EQ(CharacterUtil::isWhitespace(c.codePoint), c.whitespace);
        EXPECT_EQ(CharacterUtil::isWideCharacter(c.codePoint), c.wide);
        EXPECT_EQ(CharacterUtil::isCombiningMark(c.codePoint), c.combining);
    }
    EXPECT_TRUE(CharacterUtil::isAsciiLetter('z'));
    EXPECT_TRUE(CharacterUtil::isAsciiLetter(0x141));
    EXPECT_FALSE(CharacterUtil::isAsciiLetter('@'));
    EXPECT_FALSE(CharacterUtil::isAsciiLetter('['));
}

TEST(CharacterUtilTest, BidiClasses) {
    const std::pair<char32_t, int> cases[] = {
        {0x0000, kBN},   {0x0008, kBN},  {0x0009, kS},    {0x000A, kB},     {0x000B, kS},     {0x000C, kWS},
        {0x000D, kB},    {0x000E, kBN},  {0x001B, kBN},   {0x001C, kB},     {0x001E, kB},     {0x001F, kS},
        {0x0020, kWS},   {0x0021, kON},  {0x0022, kON},   {0x0023, kET},    {0x0025, kET},    {0x0041, kL},
        {0x0301, kNSM},  {0x05D0, kR},   {0x0627, kAL},   {0x4E00, kL},     {0x4E01, -1},     {0x9FEF, kL},
        {0xAC00, kL},    {0xAC01, -1},   {0xD7A3, kL},    {0x10FFFD, kL},   {0x10FFFE, -1},   {0x110000, -1},
        {0x0378, -1},    {0xFFFFFFFF, -1},
    };
    for (const auto& [codePoint, expected] : cases) {
        SCOPED_TRACE(std::to_string(codePoint));
        EXPECT_EQ(CharacterUtil::getBidiClass(codePoint), expected);
    }
}

TEST(CharacterUtilTest, EmojiModifiersSelectorsAndCarrierSets) {
    EXPECT_TRUE(CharacterUtil::isEmojiModifier(0x1F3FB));
    EXPECT_TRUE(CharacterUtil::isEmojiModifier(0x1F3FF));
    EXPECT_FALSE(CharacterUtil::isEmojiModifier(0x1F400));
    for (char32_t selector : {U'\u180B', U'\u180D', U'\uFE00', U'\uFE0F', U'\U000E0100', U'\U000E01EF'}) {
        EXPECT_TRUE(CharacterUtil::isVariationSelector(selector)) << static_cast<uint32_t>(selector);
    }
    EXPECT_FALSE(CharacterUtil::isVariationSelector(0x180E));

    EXPECT_TRUE(CharacterUtil::isDocomoEmoji(char32_t{0xE63E}));
    EXPECT_FALSE(CharacterUtil::isDocomoEmoji(char32_t{0xE600}));
    EXPECT_TRUE(CharacterUtil::isDocomoEmojiExtended(char32_t{0xE600}));
    EXPECT_TRUE(CharacterUtil::isDocomoEmojiExtended(char32_t{0xE757}));
    EXPECT_TRUE(CharacterUtil::isKddiEmoji(char32_t{0xEB88}));
    EXPECT_FALSE(CharacterUtil::isKddiEmoji(char32_t{0xEB89}));
    EXPECT_TRUE(CharacterUtil::isSoftbankEmoji(char32_t{0xE537}));
    EXPECT_FALSE(CharacterUtil::isSoftbankEmoji(char32_t{0xE05B}));
    // Two units: the first alone unless they form a surrogate pair.
    EXPECT_TRUE(CharacterUtil::isSoftbankEmoji(char16_t{0xE001}, char16_t{0x0041}));
    EXPECT_FALSE(CharacterUtil::isSoftbankEmoji(char16_t{0xD83D}, char16_t{0xDE00}));
}

class EmojiTest : public testing::Test {
protected:
    void SetUp() override { CharacterUtil::initialize(); }
    void TearDown() override { CharacterUtil::terminate(); }
};

TEST_F(EmojiTest, LengthInCodePoints) {
    struct Case {
        char32_t first;
        char32_t second;
        int expected;
    };
    const Case cases[] = {
        {0x1F1EF, 0x1F1F5, 2},  // JP
        {0x1F1EF, 0x1F1EF, 0},  // no such flag, and a lone regional indicator is no emoji
        {0x1F1FF, 0x1F1FC, 2},  // ZW, the last flag
        {0x1F1E6, 0x1F1E8, 2},  // AC, the first flag
        {0x0023, 0x20E3, 2},    {0x002A, 0x20E3, 2},    {0x0039, 0x20E3, 2},
        {0x0023, 0, 0},         {0x0031, 0x0041, 0},    {0x1F600, 0x1F600, 1},
        {0x1F600, 0, 1},        {0x00A9, 0, 1},         {0x1FAF8, 0, 1},
        {0x1FAF9, 0, 0},        {0x0041, 0, 0},         {0x1F3FB, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
        EXPECT_EQ(CharacterUtil::getEmojiLength(c.first, c.second), c.expected);
    }
}

TEST_F(EmojiTest, LengthInUtf16Units) {
    struct Case {
        std::u16string units;
        int expected;
    };
    const Case cases[] = {
        {u"\U0001F1EF\U0001F1F5", 4}, {u"\U0001F1EF\U0001F1EF", 0}, {u"\U0001F600", 2},
        {u"\U0001F600A", 2},          {u"1\u20E3", 2},              {u"\u00A9", 1},
        {u"A", 0},                    {u"", 0},                     {u"#", 0},
    };
    for (const Case& c : cases) {
        std::u16string units = c.units;
        units.resize(4, 0);
        EXPECT_EQ(CharacterUtil::getEmojiLengthUtf16(units[0], units[1], units[2], units[3]), c.expected)
            << std::string(c.units.begin(), c.units.end());
    }
}

TEST(CharacterUtilEmojiLifecycleTest, SetsExistOnlyBetweenInitializeAndTerminate) {
    EXPECT_EQ(CharacterUtil::getEmojiLength(0x1F600, 0), 0);
    CharacterUtil::initialize();
    CharacterUtil::initialize();
    EXPECT_EQ(CharacterUtil::getEmojiLength(0x1F600, 0), 1);
    EXPECT_EQ(CharacterUtil::getEmojiLength(0x1F1EF, 0x1F1F5), 2);
    CharacterUtil::terminate();
    EXPECT_EQ(CharacterUtil::getEmojiLength(0x1F600, 0), 0);
    EXPECT_EQ(CharacterUtil::getEmojiLengthUtf16(0xD83C, 0xDDEF, 0xD83C, 0xDDF5), 0);
}

TEST(KeyUtilTest, ModifierKeysAndFlags) {
    const std::pair<int, int> cases[] = {
        {6, 0x40000},  {150, 0x40000},  {151, 0x40000},  {7, 0x10000},   {152, 0x10000},
        {153, 0x10000}, {8, 0x20000},   {158, 0x20000},  {159, 0x20000}, {9, 0x80000},
        {154, 0x80000}, {155, 0x80000}, {97, 0x100000},  {156, 0x100000}, {157, 0x100000},
        {5, 0},         {143, 0},       {0, 0},          {10, 0},        {160, 0},
    };
    for (const auto& [key, flag] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(KeyUtil::getModifierFlag(static_cast<KeyCodeType>(key)), flag);
        EXPECT_EQ(KeyUtil::isModifierKey(static_cast<KeyCodeType>(key)), flag != 0);
    }
}

}  // namespace
}  // namespace brelo
