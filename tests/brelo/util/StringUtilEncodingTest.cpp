#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/util/StringUtil.h"

namespace brelo {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(StringUtilEncodingTest, PercentEncoding) {
    struct Case {
        std::string text;
        bool lowerCaseHex;
        std::string url;
        std::string form;
    };
    const Case cases[] = {
        {"a b&c", false, "a%20b%26c", "a+b%26c"},
        {"a b&c", true, "a%20b%26c", "a+b%26c"},
        {"\xC3\xA9", false, "%C3%A9", "%C3%A9"},
        {"\xC3\xA9", true, "%c3%a9", "%c3%a9"},
        {"-._~", false, "-._~", "-._~"},
        {"!*'()", false, "%21%2A%27%28%29", "!*'()"},
        {"AZaz09", false, "AZaz09", "AZaz09"},
        {std::string("\0/", 2), false, "%00%2F", "%00%2F"},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringUtil::encodeUrl(c.text, c.lowerCaseHex), c.url);
        EXPECT_EQ(StringUtil::encodeUrlForm(c.text, c.lowerCaseHex), c.form);
    }
    EXPECT_EQ(StringUtil::encodeUrlForm("-_.!~*'() +", false), "-_.!~*'()+%2B");
    EXPECT_EQ(StringUtil::encodeUrl(String(U"\u00E9 x"), false), String(U"%C3%A9%20x"));
    EXPECT_EQ(StringUtil::percentEncode("a/b", "", {{'/', "|"}, {'a', "A"}}, false), "A|b");
}

TEST(StringUtilEncodingTest, PercentDecoding) {
    const std::pair<std::string, std::string> cases[] = {
        {"a+b%2Fc", "a b/c"}, {"100%25", "100%"},  {"%41%42", "AB"}, {"%e9", "\xE9"},
        {"ab%", "ab"},        {"ab%4", "ab"},      {"ab%4x/", "ab"}, {"%%41", ""},
        {"", ""},             {"plain", "plain"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StringUtil::decodeUrl(text), expected) << text;
    }
    EXPECT_EQ(StringUtil::decodeUrl(String(U"%C3%A9+x")), String(U"\u00E9 x"));
    // Decoded bytes that are not UTF-8 fail as the UTF-8 decoder fails.
    EXPECT_THROW(StringUtil::decodeUrl(String(U"%C3")), Exception);
}

TEST(StringUtilEncodingTest, EscapeHtml) {
    EXPECT_EQ(StringUtil::escapeHtml(String(U"<a href=\"x\">Tom & Jerry's</a>")),
              String(U"&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;"));
    EXPECT_EQ(StringUtil::escapeHtml(String()), String());
    EXPECT_EQ(StringUtil::escapeHtml(String(U"&amp;\u3042")), String(U"&amp;amp;\u3042"));
}

TEST(StringUtilEncodingTest, Base64RoundTripsAndSizes) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
        {std::string("\xFB\xFF\x00", 3), "+/8A"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(encoded);
        std::vector<uint8_t> bytes = bytesOf(plain);
        EXPECT_EQ(StringUtil::encodeBase64(bytes.data(), bytes.size()), encoded);
        EXPECT_EQ(StringUtil::encodeBase64String(bytes.data(), bytes.size()), String(encoded.c_str()));
        const int64_t size = StringUtil::decodeBase64(encoded, nullptr, 0);
        EXPECT_EQ(size, static_cast<int64_t>(plain.size()));
        std::vector<uint8_t> out(plain.size() + 4, 0xEE);
        EXPECT_EQ(StringUtil::decodeBase64(encoded, out.data(), static_cast<int>(size)), size);
        EXPECT_EQ(std::string(out.begin(), out.begin() + size), plain);
        EXPECT_EQ(out[static_cast<size_t>(size)], 0xEE);
    }
}

TEST(StringUtilEncodingTest, Base64DecodingEdges) {
    uint8_t out[8] = {};
    EXPECT_EQ(StringUtil::decodeBase64(std::string("YWI="), nullptr, 0), 2);
    EXPECT_EQ(StringUtil::decodeBase64(std::string("YWI"), out, 8), 0);
    EXPECT_EQ(StringUtil::decodeBase64(std::string(""), out, 8), 0);
    // Padding is not interpreted when decoding: a whole group gives three bytes.
    EXPECT_EQ(StringUtil::decodeBase64(std::string("YQ=="), out, 8), 3);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(StringUtil::decodeBase64(std::string("YWJjZGVm"), out, 4), 4);
    EXPECT_EQ(std::string(out, out + 4), "abcd");
    EXPECT_EQ(StringUtil::decodeBase64(std::string("YWJj"), out, 0), 0);
    EXPECT_EQ(StringUtil::decodeBase64(std::string("YWJj"), out, -5), 0);
    // Characters outside the alphabet count as 0.
    EXPECT_EQ(StringUtil::decodeBase64(std::string("!!!!"), out, 8), 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(StringUtil::decodeBase64(String(U"YWJj"), out, 8), 3);
}

TEST(StringUtilEncodingTest, ParseHexBytes) {
    uint8_t out[4] = {};
    EXPECT_EQ(StringUtil::parseHexBytes(String(U"0aFF"), out, 2), 2);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(StringUtil::parseHexBytes(String(U"0a1"), out, 4), 0);
    EXPECT_EQ(StringUtil::parseHexBytes(String(U"0a11"), out, 1), 0);
    EXPECT_EQ(StringUtil::parseHexBytes(String(U"0a"), nullptr, 1), 0);
    EXPECT_EQ(StringUtil::parseHexBytes(String(U"\uFF10\uFF41"), out, 1), 1);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(StringUtil::parseHexBytes(String(U"\uFF26\uFF26"), out, 1), 1);
    EXPECT_EQ(out[0], 0xFF);
    // Parsing stops at the first other code point; a lone high digit still counts its byte.
    EXPECT_EQ(StringUtil::parseHexBytes(String(U"12g4"), out, 2), 1);
    EXPECT_EQ(StringUtil::parseHexBytes(String(U"123g"), out, 2), 2);
    EXPECT_EQ(out[1], 0x30);
    EXPECT_EQ(StringUtil::parseHexBytes(String(U"zz"), out, 1), 0);
    EXPECT_EQ(StringUtil::parseHexBytes(String(), out, 0), 0);
}

TEST(StringUtilEncodingTest, UnescapeAndQuotes) {
    const std::pair<std::u32string, std::u32string> cases[] = {
        {U"Line1\\nLine2", U"Line1\nLine2"}, {U"a\\tb", U"a\tb"},   {U"\\\"q\\\"", U"\"q\""},
        {U"it\\'s", U"it's"},                {U"a\\\\n", U"a\\n"}, {U"\\q", U"\\q"},
        {U"end\\", U"end\\"},                {U"", U""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StringUtil::unescape(String(text)), String(expected));
    }
    EXPECT_EQ(StringUtil::removeDoubleQuotes(String(U"\"")), String(U"\""));
    EXPECT_EQ(StringUtil::removeDoubleQuotes(String(U"\"\"")), String());
    EXPECT_EQ(StringUtil::removeDoubleQuotes(String(U"\"ab\"")), String(U"ab"));
    EXPECT_EQ(StringUtil::removeDoubleQuotes(String(U"\"ab")), String(U"\"ab"));
    EXPECT_EQ(StringUtil::removeDoubleQuotes(std::string("\"ab\"")), "ab");
    EXPECT_EQ(StringUtil::removeDoubleQuotes(std::string("\"")), "\"");
    EXPECT_EQ(StringUtil::removeQuotes(String(U"[x]"), U'[', U']'), String(U"x"));
    EXPECT_EQ(StringUtil::removeQuotes(String(U"]x["), U'[', U']'), String(U"]x["));
}

TEST(StringUtilEncodingTest, SplitUrlScheme) {
    std::string scheme = "stale";
    EXPECT_EQ(StringUtil::splitUrlScheme("ftp://a/b", &scheme), "a/b");
    EXPECT_EQ(scheme, "ftp://");
    EXPECT_EQ(StringUtil::splitUrlScheme("a/b", &scheme), "a/b");
    EXPECT_EQ(scheme, "");
    EXPECT_EQ(StringUtil::splitUrlScheme("https://x://y", &scheme), "x://y");
    EXPECT_EQ(scheme, "https://");
    scheme = "stale";
    EXPECT_EQ(StringUtil::splitUrlScheme("://", &scheme), "");
    EXPECT_EQ(scheme, "://");
    EXPECT_EQ(StringUtil::splitUrlScheme(":/", &scheme), ":/");
    EXPECT_EQ(scheme, "");
    EXPECT_EQ(StringUtil::splitUrlScheme("s://x", nullptr), "x");
}

}  // namespace
}  // namespace brelo
