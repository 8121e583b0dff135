#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Locale.h"

namespace brelo {
namespace {

TEST(StringUtilTransformTest, TrimmingAndCleanUp) {
    EXPECT_EQ(StringUtil::trim(String(U"\u3000ab\u00A0")), String(U"ab"));
    EXPECT_EQ(StringUtil::trim(String(U"\tab\t")), String(U"\tab\t"));
    EXPECT_EQ(StringUtil::trim(String(U" \u2000 ")), String());
    EXPECT_EQ(StringUtil::trim(String(U" a b ")), String(U"a b"));
    EXPECT_EQ(StringUtil::trimSpaces("  a b  "), "a b");
    EXPECT_EQ(StringUtil::trimSpaces("\ta "), "\ta");
    EXPECT_EQ(StringUtil::trimSpaces("   "), "");
    EXPECT_EQ(StringUtil::removeTrailingNewlines(String(U"a\r\n\n")), String(U"a"));
    EXPECT_EQ(StringUtil::removeTrailingNewlines(String(U"\r\n")), String());
    EXPECT_EQ(StringUtil::removeTrailingNewlines(String(U"a\nb\n\r")), String(U"a\nb"));
    const String withSurrogates(std::u32string{0xD800, U'x', 0xDFFF, 0x1F600, 0xFFFF});
    EXPECT_EQ(StringUtil::replaceSurrogates(withSurrogates), String(std::u32string{U' ', U'x', U' ', 0x1F600, 0xFFFF}));
}

TEST(StringUtilTransformTest, PlainLowerCase) {
    String text = U"ABC xyz \u00C9\u0130";
    StringUtil::toLowerCase(text);
    EXPECT_EQ(text, String(U"abc xyz \u00C9\u0130"));
    std::string bytes = "ABC-\xC3\x89";
    StringUtil::toLowerCase(bytes);
    EXPECT_EQ(bytes, "abc-\xC3\x89");
}

TEST(StringUtilTransformTest, LocaleCaseMapping) {
    EXPECT_EQ(StringUtil::toUpperCaseForLocale(String(U"abc \u00E9\u00DF"), U"en-US"), String(U"ABC \u00C9\u00DF"));
    EXPECT_EQ(StringUtil::toLowerCaseForLocale(String(U"ABC \u00C9 \u0391"), U"en-US"), String(U"abc \u00E9 \u03B1"));
    EXPECT_EQ(StringUtil::toUpperCaseForLocale(String(U"i"), U"tr-TR"), String(U"\u0130"));
    EXPECT_EQ(StringUtil::toLowerCaseForLocale(String(U"I"), U"tr-TR"), String(U"\u0131"));
    EXPECT_EQ(StringUtil::toUpperCaseForLocale(String(U"i"), U"en-US"), String(U"I"));
    // Outside the basic plane too (Deseret).
    EXPECT_EQ(StringUtil::toLowerCaseForLocale(String(U"\U00010400"), U"en-US"), String(U"\U00010428"));
    EXPECT_EQ(StringUtil::toLowerCaseForLocale(String(), U"en-US"), String());
}

TEST(StringUtilTransformTest, MapStringFailuresCarryTheErrorCode) {
    try {
        StringUtil::mapString(String(U"abc"), LCMAP_LOWERCASE | LCMAP_UPPERCASE, U"en-US");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000200000000ULL);
        const std::string message = e.getMessage().toStdString();
        EXPECT_EQ(message.rfind("Failed to get the length of the converted string: abc, flags=0x000003ec, Detail: ", 0), 0u)
            << message;
    }
    try {
        StringUtil::mapString(String(U"abc"), LCMAP_LOWERCASE, U"not a locale");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000200000000ULL);
        EXPECT_NE(e.getMessage().toStdString().find("flags=0x00000057, Detail: "), std::string::npos);
    }
}

TEST(StringUtilTransformTest, ReplaceAll) {
    struct Case {
        std::string source;
        std::string target;
        std::string replacement;
        std::string expected;
    };
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"abcabc", "bc", "", "aa"},  {"abc", "x", "y", "abc"},
        {"aXbXc", "X", "%ls", "a%lsb%lsc"}, {"aaaa", "aa", "a", "aa"}, {"", "a", "b", ""},
        {"abc", "", "x", "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::replaceAll(c.source, c.target, c.replacement), c.expected) << c.source;
        EXPECT_EQ(StringUtil::replaceAll(String(c.source.c_str()), String(c.target.c_str()), String(c.replacement.c_str())),
                  String(c.expected.c_str()))
            << c.source;
    }
}

TEST(StringUtilTransformTest, Split) {
    struct Case {
        std::string text;
        std::string delimiters;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a,,b", ",;", {"a", "", "b"}}, {"a;b,c", ",;", {"a", "b", "c"}}, {"a,b,", ",", {"a", "b", ""}},
        {"", ",", {""}},                {",", ",", {"", ""}},             {"abc", "", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts{"kept"};
        StringUtil::split(c.text, c.delimiters, &parts);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(parts, expected) << c.text;
        std::vector<String> wide;
        StringUtil::split(String(c.text.c_str()), String(c.delimiters.c_str()), &wide);
        ASSERT_EQ(wide.size(), c.expected.size());
    }
    std::vector<String> wide;
    StringUtil::split(String(U"\u3042\u3001\u3044"), String(U"\u3001"), &wide);
    EXPECT_EQ(wide, (std::vector<String>{String(U"\u3042"), String(U"\u3044")}));
    StringUtil::split(std::string("a,b"), ",", nullptr);
}

TEST(StringUtilTransformTest, PrefixAndListTests) {
    EXPECT_TRUE(StringUtil::startsWith("abc", ""));
    EXPECT_TRUE(StringUtil::startsWith("abc", "ab"));
    EXPECT_FALSE(StringUtil::startsWith("ab", "abc"));
    EXPECT_TRUE(StringUtil::endsWith("abc", "bc"));
    EXPECT_TRUE(StringUtil::endsWith("abc", ""));
    EXPECT_FALSE(StringUtil::endsWith("c", "bc"));
    const std::vector<String> words{String(U"cat"), String(U"dog")};
    EXPECT_TRUE(StringUtil::equalsAny(String(U"dog"), words));
    EXPECT_FALSE(StringUtil::equalsAny(String(U"do"), words));
    EXPECT_FALSE(StringUtil::equalsAny(String(U"dog"), {}));
    EXPECT_TRUE(StringUtil::startsWithAny(String(U"catalog"), words));
    EXPECT_FALSE(StringUtil::startsWithAny(String(U"ca"), words));
    EXPECT_EQ(StringUtil::countContained(String(U"hotdog and cat"), words), 2);
    EXPECT_EQ(StringUtil::countContained(String(U"x"), {String(), String(U"y")}), 1);
}

TEST(StringUtilTransformTest, NaturalOrder) {
    std::vector<String> names{String(U"a10"), String(U"a2"), String(U"a1"), String(U"a01")};
    StringUtil::sortNaturally(names.data(), names.data() + names.size());
    EXPECT_EQ(names, (std::vector<String>{String(U"a1"), String(U"a01"), String(U"a2"), String(U"a10")}));
    const std::pair<std::u32string, std::u32string> less[] = {
        {U"img2", U"img10"}, {U"Z", U"a"}, {U"file7", U"file007"}, {U"", U"a"}, {U"a", U"ab"},
        {U"a1b", U"a1c"},   {U"9", U":"}, {U"-", U"1"},
    };
    for (const auto& [a, b] : less) {
        EXPECT_TRUE(StringUtil::isNaturallyLess(String(a), String(b))) << std::string(a.begin(), a.end());
        EXPECT_FALSE(StringUtil::isNaturallyLess(String(b), String(a))) << std::string(a.begin(), a.end());
    }
    EXPECT_FALSE(StringUtil::isNaturallyLess(String(U"abc"), String(U"abc")));
    EXPECT_FALSE(StringUtil::isNaturallyLess(String(), String()));
    // Many equal and digit-heavy names: the ordering must hold up inside the sort.
    std::vector<String> many;
    for (int i = 0; i < 200; ++i) {
        many.push_back(String::fromInt(i % 37) + String(U"x") + String::fromInt(i % 5));
    }
    StringUtil::sortNaturally(many.data(), many.data() + many.size());
    for (size_t i = 1; i < many.size(); ++i) {
        EXPECT_FALSE(StringUtil::isNaturallyLess(many[i], many[i - 1]));
    }
}

TEST(StringUtilTransformTest, ExtractNumber) {
    struct Case {
        std::u32string text;
        std::u32string number;
        std::u32string rest;
    };
    const Case cases[] = {
        {U"ES 3.1 build", U"3.1", U" build"}, {U"no digits", U"", U""},     {U"v-2.5x", U"-2.5", U"x"},
        {U"a.b 12", U"12", U""},              {U"- . 7", U"7", U""},        {U"", U"", U""},
        {U"1.2.3.", U"1.2.3.", U""},          {U"x-y", U"", U""},
    };
    for (const Case& c : cases) {
        String text(c.text);
        EXPECT_EQ(StringUtil::extractNumber(&text), String(c.number)) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(text, String(c.rest));
    }
    EXPECT_EQ(StringUtil::extractNumber(nullptr), String());
}

TEST(StringUtilTransformTest, ScaleAndVersionNumbers) {
    EXPECT_EQ(StringUtil::scaleByPowerOfTen(3, 6), 3000000);
    EXPECT_EQ(StringUtil::scaleByPowerOfTen(3999, -3), 3);
    EXPECT_EQ(StringUtil::scaleByPowerOfTen(-3999, -3), -3);
    EXPECT_EQ(StringUtil::scaleByPowerOfTen(7, 0), 7);
    EXPECT_EQ(StringUtil::scaleByPowerOfTen(7, -2000000000), 0);
    StringUtil::scaleByPowerOfTen(7, 2000000000);

    struct Case {
        std::u32string text;
        int64_t expected;
        std::u32string rest;
    };
    const Case cases[] = {
        {U"ES 3.1 build", 3001000, U" build"},
        {U"3.0", 3000000, U""},
        {U"2.1.0", 2001000, U""},
        {U"1.2345", 1999000, U""},
        {U"no digits", -1, U""},
        {U"-2.5", -2005000, U""},
        {U".5", 5000, U""},
        {U"1.2.3.4.5", 1002003, U""},
        {U"99999999999999999999999.1", -1, U""},
    };
    for (const Case& c : cases) {
        String text(c.text);
        EXPECT_EQ(StringUtil::parseVersionNumber(-1, 6, 3, &text), c.expected)
            << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(text, String(c.rest));
    }
    String twice(U"OpenGL ES 3.2 Mesa 22.3.6");
    EXPECT_EQ(StringUtil::parseVersionNumber(-1, 6, 3, &twice), 3002000);
    EXPECT_EQ(StringUtil::parseVersionNumber(-1, 6, 3, &twice), 22003006);
    EXPECT_EQ(StringUtil::parseVersionNumber(-1, 6, 3, nullptr), -1);
    // A long dotted run ends quickly.
    String longRun;
    for (int i = 0; i < 20000; ++i) {
        longRun += U"1.";
    }
    EXPECT_EQ(StringUtil::parseVersionNumber(-1, 6, 3, &longRun), 1001001);
}

}  // namespace
}  // namespace brelo
