#include "brelo/engine/String.h"

#include <gtest/gtest.h>

#include <random>

#include "brelo/engine/Exception.h"

using brelo::Exception;
using brelo::String;

namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) {
        text.push_back(static_cast<char>(value));
    }
    return text;
}

struct MalformedUtf8 {
    std::string input;
    uint64_t code;
    const char* message;
};

}  // namespace

TEST(StringTest, DecodesAndEncodesUtf8) {
    String text = String::fromUtf8Text(bytes({0x41, 0xC3, 0xA9}));
    EXPECT_EQ(text, String(U"\u0041\u00E9"));
    EXPECT_EQ(text.toUtf8(), bytes({0x41, 0xC3, 0xA9}));

    EXPECT_EQ(String::fromUtf8Text(bytes({0xC0, 0x80})), String(std::u32string(1, U'\0')));
    EXPECT_EQ(String::fromUtf8Text(bytes({0xEF, 0xBB, 0xBF})), String(U"\uFEFF"));
    EXPECT_EQ(String::fromUtf8Text(bytes({0xED, 0xA0, 0x80}))[0], 0xD800u);
    EXPECT_EQ(String::fromUtf8Text(bytes({0xF7, 0xBF, 0xBF, 0xBF}))[0], 0x1FFFFFu);
    EXPECT_EQ(String::fromUtf8Text(std::string("a\0b", 3)).size(), 3u);
}

TEST(StringTest, RejectsMalformedUtf8WithPosition) {
    const MalformedUtf8 cases[] = {
        {bytes({0xC3}), 0x2001001100000000ULL, "[fromUtf8] Partial character of 2bytes pattern detected at 0"},
        {bytes({0x41, 0xE2, 0x82}), 0x2001001100000000ULL,
         "[fromUtf8] Partial character of 3bytes pattern detected at 1"},
        {bytes({0xF0, 0x9F, 0x98}), 0x2001001100000000ULL,
         "[fromUtf8] Partial character of 4bytes pattern detected at 0"},
        {bytes({0xC3, 0x41}), 0x2001001100000041ULL,
         "[fromUtf8] Illegal character of 2bytes pattern detected at 0: 0xC3,0x41"},
        {bytes({0xE2, 0x82, 0x41}), 0x2001001100008241ULL,
         "[fromUtf8] Illegal character of 3bytes pattern detected at 0: 0xE2,0x82,0x41"},
        {bytes({0xF0, 0x9F, 0x98, 0x41}), 0x20010011009F9841ULL,
         "[fromUtf8] Illegal character of 4bytes pattern detected at 0: 0xF0,0x9F,0x98,0x41"},
        // Lead bytes are all checked before any continuation byte.
        {bytes({0xC3, 0x41, 0x80}), 0x2001001100000080ULL, "[fromUtf8] Illegal UTF-8 character detected at 2: 0x80"},
        {bytes({0x61, 0xFF}), 0x20010011000000FFULL, "[fromUtf8] Illegal UTF-8 character detected at 1: 0xFF"},
    };
    for (const MalformedUtf8& c : cases) {
        String target = U"kept";
        try {
            target.fromUtf8(c.input);
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.getCode(), c.code) << c.message;
            EXPECT_EQ(e.getMessage(), String(c.message));
        }
        EXPECT_EQ(target, String(U"kept"));
    }
}

TEST(StringTest, DecodesUtf16Leniently) {
    EXPECT_EQ(String(std::u16string{0xD83D, 0xDE00}), String(U"\U0001F600"));
    EXPECT_EQ(String(std::u16string{0xD83D, 0x0041}), String(U"\uFFFD"));
    EXPECT_EQ(String(std::u16string{0x0041, 0xD83D}), String(U"A\uFFFD"));
    EXPECT_EQ(String(std::u16string{0xDE00}), String(U"\uFFFD"));
    EXPECT_EQ(String(u"plain"), String(U"plain"));
}

TEST(StringTest, EncodingErrors) {
    String surrogate(std::u32string(1, char32_t(0xD800)));
    EXPECT_EQ(surrogate.toUtf8(), bytes({0xED, 0xA0, 0x80}));
    try {
        surrogate.toUtf16();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x200100100000D800ULL);
        EXPECT_EQ(e.getMessage(), String("[toUtf16] Illegal Unicode character detected at 0: 0xD800"));
    }
    EXPECT_EQ(String(std::u32string(1, char32_t(0x110000))).toUtf8().size(), 4u);
    try {
        String(U"ab" + std::u32string(1, char32_t(0x200000))).toUtf8();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x2001001000200000ULL);
        EXPECT_EQ(e.getMessage(), String("[toUtf8] Illegal Unicode character detected at 2: 0x200000"));
    }
    EXPECT_EQ(String(U"\U0001F600").toUtf16(), (std::u16string{0xD83D, 0xDE00}));
}

TEST(StringTest, Utf8RoundTripOfRandomCodePoints) {
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> any(0, 0x1FFFFF);
    for (int round = 0; round < 200; ++round) {
        std::u32string units;
        for (int i = 0; i < 50; ++i) {
            units.push_back(static_cast<char32_t>(any(random)));
        }
        String text(units);
        EXPECT_EQ(String::fromUtf8Text(text.toUtf8()), text);
    }
}

TEST(StringTest, RawUtf8BufferHasExactLength) {
    char* buffer = nullptr;
    int32_t length = -1;
    String(U"h\u00E9").toUtf8(&buffer, &length);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(std::string(buffer, 3), "h\xC3\xA9");
    delete[] buffer;
}

TEST(StringTest, HStringRoundTrip) {
    EXPECT_EQ(String().toHString(), nullptr);
    HSTRING handle = String(U"x\U0001F600").toHString();
    String back;
    back.fromHString(handle);
    EXPECT_EQ(back, String(U"x\U0001F600"));
    WindowsDeleteString(handle);
    back.fromHString(nullptr);
    EXPECT_TRUE(back.empty());
}

TEST(StringTest, TextOperations) {
    EXPECT_TRUE(String(U"abc").startsWith(U""));
    EXPECT_TRUE(String(U"abc").startsWith(U"ab"));
    EXPECT_FALSE(String(U"ab").startsWith(U"abc"));
    EXPECT_TRUE(String(U"abc").endsWith(U"bc"));
    EXPECT_FALSE(String(U"abc").endsWith(U"ab"));

    EXPECT_EQ(String(U"\r\n\n").splitLines(), (std::vector<String>{U"", U"", U""}));
    EXPECT_EQ(String(U"a\rb").splitLines(), (std::vector<String>{U"a", U"b"}));
    EXPECT_EQ(String().splitLines(), (std::vector<String>{U""}));
    EXPECT_EQ(String(U"a\n").splitLines(), (std::vector<String>{U"a", U""}));

    EXPECT_EQ(String().toFloat(9.0f), 9.0f);
    EXPECT_EQ(String(U"abc").toFloat(9.0f), 9.0f);
    EXPECT_EQ(String(U" 2.5x").toFloat(9.0f), 2.5f);
    EXPECT_EQ(String(U"1e999").toFloat(9.0f), 9.0f);

    EXPECT_EQ(String().hashCode(), 0xcbf29ce484222325ULL);
    EXPECT_NE(String(U"a").hashCode(), String(U"b").hashCode());
}

TEST(StringTest, NumberTexts) {
    EXPECT_EQ(String::fromFloat(0.1f), String(U"0.1"));
    EXPECT_EQ(String::fromBool(false), String(U"false"));
    EXPECT_EQ(String::fromInt(-2147483647 - 1), String(U"-2147483648"));
    EXPECT_EQ(String::fromUInt64(18446744073709551615ULL), String(U"18446744073709551615"));
    EXPECT_EQ(String::fromInt16(-5), String(U"-5"));
    EXPECT_EQ(String::fromUInt8(255), String(U"255"));
    EXPECT_EQ(String::fromDouble(1e300), String(U"1e+300"));
    EXPECT_EQ(String::formatInt(10, "%04X"), String(U"000A"));
    EXPECT_EQ(String::formatUInt64(0x1001002800000000ULL, "%016llx"), String(U"1001002800000000"));
    String appended = U"n=";
    appended.appendUInt64(42).append("\xC3\xA9");
    EXPECT_EQ(appended, String(U"n=42\u00E9"));
}
