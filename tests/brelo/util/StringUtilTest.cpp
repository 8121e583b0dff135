#include "brelo/util/StringUtil.h"

#include <gtest/gtest.h>

#include <vector>

using brelo::String;
using brelo::StringUtil;

TEST(StringUtilTest, FormatsPositionalAndSequentialArguments) {
    EXPECT_EQ(StringUtil::format(U"%1$ls has %2$d items", U"box", 3), String(U"box has 3 items"));
    EXPECT_EQ(StringUtil::format(U"%2$d-%1$d", 1, 2), String(U"2-1"));
    EXPECT_EQ(StringUtil::format(U"%05d|%5d|%.2f|%5.1f", 42, 42, 3.14159, 2.0), String(U"00042|   42|3.14|  2.0"));
    EXPECT_EQ(StringUtil::format(U"%1$05d", 7), String(U"00007"));
    EXPECT_EQ(StringUtil::format(U"%1$.3f", 1.0), String(U"1.000"));
    EXPECT_EQ(StringUtil::format(U"%lld %llx %zu", 1LL << 40, 255LL, size_t{7}), String(U"1099511627776 ff 7"));
    EXPECT_EQ(StringUtil::format(U"[%6s]", "ab"), String(U"[    ab]"));
    EXPECT_EQ(StringUtil::format(U"[%4ls]", U"xyz"), String(U"[ xyz]"));
    EXPECT_EQ(StringUtil::format(U"%p", reinterpret_cast<void*>(0x1a2b)), String(U"0x1a2b"));
    EXPECT_EQ(StringUtil::format(U"%%d"), String(U"%d"));
    EXPECT_EQ(StringUtil::format(U"%ld|%lu|%lX", -5, 7, 255), String(U"-5|7|FF"));
    EXPECT_EQ(StringUtil::format(U"%c%c", 'o', 'k'), String(U"ok"));
    EXPECT_EQ(StringUtil::format(U"%Lf", 0.5), String(U"0.500000"));
    EXPECT_EQ(StringUtil::format(U"%@ and %d", 4), String(U"%@ and 4"));
    EXPECT_EQ(StringUtil::format(U"%1$04d%2$02d%3$02d_%4$d%5$ls", 2026, 1, 9, 3, U".log"), String(U"20260109_3.log"));
    EXPECT_EQ(StringUtil::format(U"%s", "caf\xC3\xA9"), String(U"caf\u00E9"));
}

TEST(StringUtilTest, ValidatesFormats) {
    struct Case {
        const char32_t* format;
        int result;
        std::vector<int> types;
    };
    const Case cases[] = {
        {U"plain", 0, {}},
        {U"%d %ls %f", 0, {4, 7, 1}},
        {U"%2$lld %1$c", 0, {5, 2}},
        {U"%1$d %1$d", 0, {4}},
        {U"%Lf %zu %lu", 0, {0, 6, 3}},
        {U"%1$d %d", 4, {}},
        {U"%d %1$d", 4, {}},
        {U"%1$d %1$s", 5, {}},
        {U"%", 6, {}},
        {U"%5%", 6, {}},
        {U"%Ld", 6, {}},
        {U"%zd", 6, {}},
        {U"%lq", 6, {}},
        {U"%llf", 6, {}},
        {U"%q", 6, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> types = {99};
        EXPECT_EQ(StringUtil::parseFormatArgumentTypes(c.format, types), c.result) << String(c.format).toStdString();
        EXPECT_EQ(types, c.types) << String(c.format).toStdString();
    }
}

TEST(StringUtilTest, UnmatchableFormatsReadNoArgument) {
    EXPECT_EQ(StringUtil::format(U"%1$d %3$d"), String(U"%1$d %3$d"));
    EXPECT_EQ(StringUtil::format(U"tail %"), String(U"tail %"));
    EXPECT_EQ(StringUtil::format(U"%1$d %d"), String(U"%1$d %d"));
}

TEST(StringUtilTest, NumberTexts) {
    struct Size {
        int64_t bytes;
        const char32_t* text;
    };
    const Size sizes[] = {{1023, U"1023B"},       {1024, U"1.00KB"},      {1048575, U"1024KB"},
                          {1048576, U"1.00MB"},   {-5, U"-5B"},            {1536, U"1.50KB"},
                          {102400, U"100KB"},     {5000000000, U"4.66GB"}, {1099511627776LL, U"1.00TB"}};
    for (const Size& s : sizes) {
        EXPECT_EQ(StringUtil::formatFileSize(s.bytes), String(s.text)) << s.bytes;
    }
    EXPECT_EQ(StringUtil::formatWithThousandsSeparators(1234567), String(U"1,234,567"));
    EXPECT_EQ(StringUtil::formatWithThousandsSeparators(-1234567), String(U"-1,234,567"));
    EXPECT_EQ(StringUtil::formatWithThousandsSeparators(1000), String(U"1,000"));
    EXPECT_EQ(StringUtil::formatWithThousandsSeparators(-1000), String(U"-1,000"));
    EXPECT_EQ(StringUtil::formatWithThousandsSeparators(999), String(U"999"));
    EXPECT_EQ(StringUtil::formatWithThousandsSeparators(0), String(U"0"));
    EXPECT_EQ(StringUtil::formatWithThousandsSeparators(-2147483647 - 1), String(U"-2,147,483,648"));

    const uint8_t data[] = {0x0A, 0xFF};
    EXPECT_EQ(StringUtil::toHexString(data, 2, false), String(U"0aff"));
    EXPECT_EQ(StringUtil::toHexString(data, 2, true), String(U"0AFF"));
    EXPECT_EQ(StringUtil::toHexStdString(data, 2, false), "0aff");
    EXPECT_EQ(StringUtil::toHexStdString(data, 2, true), "0AFF");

    String target = U"v=";
    StringUtil::appendFormattedInt(target, 7, "%03d");
    StringUtil::appendFormattedDouble(target, 0.25, " %.1f");
    EXPECT_EQ(target, String(U"v=007 0.2"));
    EXPECT_FALSE(StringUtil::formatDateTime(0.0).empty());
}

TEST(StringUtilTest, RandomIdentifiersLiveBetweenInitializeAndTerminate) {
    EXPECT_TRUE(StringUtil::generateRandomString(8).empty());
    StringUtil::initialize();
    for (String (*generate)(int) : {&StringUtil::generateRandomString, &StringUtil::generateSecureRandomString}) {
        EXPECT_TRUE(generate(0).empty());
        EXPECT_TRUE(generate(-3).empty());
        String text = generate(16);
        ASSERT_EQ(text.size(), 16u);
        for (char32_t c : text) {
            EXPECT_TRUE((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'));
        }
        EXPECT_NE(generate(16), text);
    }
    StringUtil::terminate();
    EXPECT_TRUE(StringUtil::generateSecureRandomString(8).empty());
}

TEST(StringUtilTest, ScrambledTexts) {
    const std::string text = std::string("caf\xC3\xA9 \0 key", 12);
    std::vector<uint8_t> scrambled(text.size());
    EXPECT_EQ(StringUtil::scrambleText(text, 0x1234, scrambled.data()), 12);
    EXPECT_NE(std::string(scrambled.begin(), scrambled.end()), text);
    EXPECT_EQ(StringUtil::descrambleBytes(scrambled.data(), 12, 0x1234), text);
    EXPECT_NE(StringUtil::descrambleBytes(scrambled.data(), 12, 0x1235), text);
    EXPECT_EQ(StringUtil::descrambleText(scrambled.data(), 5, 0x1234), String(U"caf\u00E9"));

    EXPECT_EQ(StringUtil::scrambleText("abc", 1, nullptr), 3);
    EXPECT_EQ(StringUtil::scrambleText("", 1, scrambled.data()), 0);
    EXPECT_TRUE(StringUtil::descrambleBytes(nullptr, 4, 1).empty());
    EXPECT_TRUE(StringUtil::descrambleBytes(scrambled.data(), 0, 1).empty());
}
