#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {
namespace {

using brelo::String;

String text(const std::string& utf8) { return String::fromUtf8Text(utf8); }

TEST(VideoLinkTest, LinksOfTheVideoServiceYieldTheirIdentifier) {
    struct Case {
        const char* url;
        const char* id;  // empty: no match
    };
    const Case cases[] = {
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"http://www.youtube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"https://www.youtube.com/watch?list=PL12&index=3&v=abc-_.!~*'()d&t=42#frag", "abc-_.!~*'()d"},
        {"https://www.youtube.com/watch?list=PL12", ""},
        {"https://www.youtube.com/watch?vv=abc", ""},
        {"https://www.youtube.com/embed/abc123?start=10", "abc123"},
        {"https://www.youtube-nocookie.com/embed/abc123", "abc123"},
        {"https://www.youtube.com/v/abc123#t=1", "abc123"},
        {"https://youtu.be/abc123?t=42", "abc123"},
        {"https://youtu.be/abc123", "abc123"},
        {"https://m.www.youtube.com/watch?v=abc", ""},
        {"https://m.youtube.com/watch?v=abc", ""},
        {"https://www.youtube.com.evil.test/watch?v=abc", ""},
        {"https://evil.test/?u=https://youtu.be/abc", ""},
        {"ftp://youtu.be/abc", ""},
        {"https://youtu.be/abc ", ""},
        {" https://youtu.be/abc", ""},
        {"https://youtu.be/", ""},
        {"https://www.youtube.com/embed/abc/def", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const bool matches = c.id[0] != '\0';
        EXPECT_EQ(ApplicationUtil::isYouTubeUrl(text(c.url)), matches);
        EXPECT_EQ(ApplicationUtil::getYouTubeVideoId(text(c.url)).toUtf8(), c.id);
    }
}

TEST(VideoLinkTest, LegacyFeedLinksAreHttpOnly) {
    const String feed = text("http://gdata.youtube.com/feeds/api/users/someone/uploads/abc123");
    EXPECT_TRUE(ApplicationUtil::isLegacyYouTubeUrl(feed));
    EXPECT_EQ(ApplicationUtil::getLegacyYouTubeVideoId(feed).toUtf8(), "abc123");
    for (const char* other : {"https://gdata.youtube.com/feeds/api/users/someone/uploads/abc123",
                              "http://gdata.youtube.com/feeds/api/users/someone/uploads/abc123?x=1",
                              "http://gdata.youtube.com/feeds/api/users//uploads/abc123", ""}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(ApplicationUtil::isLegacyYouTubeUrl(text(other)));
        EXPECT_TRUE(ApplicationUtil::getLegacyYouTubeVideoId(text(other)).empty());
    }
    EXPECT_FALSE(ApplicationUtil::isYouTubeUrl(feed));
}

// The recursive matcher used to run over any text; a long one exhausted the stack.
TEST(VideoLinkTest, TextsLongerThan2048CharactersAreRefusedBeforeMatching) {
    const std::string prefix = "https://www.youtube.com/watch?v=";
    const std::string fitting = prefix + std::string(2048 - prefix.size(), 'a');
    EXPECT_TRUE(ApplicationUtil::isYouTubeUrl(text(fitting)));
    const std::string tooLong = fitting + "a";
    EXPECT_FALSE(ApplicationUtil::isYouTubeUrl(text(tooLong)));
    EXPECT_TRUE(ApplicationUtil::getYouTubeVideoId(text(tooLong)).empty());
    const std::string huge = prefix + std::string(4 << 20, 'a');
    EXPECT_FALSE(ApplicationUtil::isYouTubeUrl(text(huge)));
    EXPECT_TRUE(ApplicationUtil::getYouTubeVideoId(text(huge)).empty());
    // 2,048 characters of four UTF-8 bytes each overflowed the stack as well: the limit
    // holds for the bytes the matcher walks.
    std::string wide = "https://youtu.be/abc?";
    while (String::fromUtf8Text(wide).size() < 2048) {
        wide += "\xF0\x9F\x98\x80";
    }
    EXPECT_TRUE(ApplicationUtil::getYouTubeVideoId(text(wide)).empty());
    std::string narrow = "https://youtu.be/abc?";
    while (narrow.size() + 4 <= 2048) {
        narrow += "\xF0\x9F\x98\x80";
    }
    EXPECT_EQ(ApplicationUtil::getYouTubeVideoId(text(narrow)).toUtf8(), "abc");
    const std::string hugeQuery = "https://www.youtube.com/watch?" + std::string(1 << 20, '&') + "v=a";
    EXPECT_FALSE(ApplicationUtil::isYouTubeUrl(text(hugeQuery)));
    const std::string hugeFeed =
        "http://gdata.youtube.com/feeds/api/users/u/uploads/" + std::string(1 << 20, 'a');
    EXPECT_FALSE(ApplicationUtil::isLegacyYouTubeUrl(text(hugeFeed)));
}

TEST(VideoLinkTest, PatternsAreBuiltOnceWhileSeveralThreadsMatch) {
    std::vector<std::thread> threads;
    std::vector<int> matched(8, 0);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&matched, i] {
            for (int n = 0; n < 20; ++n) {
                matched[i] += ApplicationUtil::isYouTubeUrl(text("https://youtu.be/x" + std::to_string(n))) ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int count : matched) {
        EXPECT_EQ(count, 20);
    }
}

TEST(VideoLinkTest, WatchLinksAreBuiltFromTheIdentifier) {
    EXPECT_EQ(ApplicationUtil::getYouTubeWatchUrl(text("abc123")).toUtf8(), "https://www.youtube.com/watch?v=abc123");
    EXPECT_TRUE(ApplicationUtil::getYouTubeWatchUrl(String()).empty());
    const String round = ApplicationUtil::getYouTubeWatchUrl(text("dQw4w9WgXcQ"));
    EXPECT_EQ(ApplicationUtil::getYouTubeVideoId(round).toUtf8(), "dQw4w9WgXcQ");
}

TEST(TextCheckTest, RangeLabels) {
    const std::vector<int64_t> bounds = {100, 500, 1000};
    struct Case {
        int64_t value;
        const char* label;
    };
    const Case cases[] = {{50, "-100"},        {-7, "-100"},        {100, "100-500"},
                          {499, "100-500"},    {500, "500-1000"},   {999, "500-1000"},
                          {1000, "1000-"},     {INT64_MAX, "1000-"}, {INT64_MIN, "-100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ApplicationUtil::getRangeLabel(c.value, bounds).toUtf8(), c.label);
    }
    EXPECT_TRUE(ApplicationUtil::getRangeLabel(5, {}).empty());
    EXPECT_EQ(ApplicationUtil::getRangeLabel(5, {5}).toUtf8(), "5-");
    EXPECT_EQ(ApplicationUtil::getRangeLabel(-5, {-1}).toUtf8(), "--1");
}

TEST(TextCheckTest, NamesWithAngleBracketsOrOutOfRangeCodesAreRefused) {
    struct Case {
        std::u32string name;
        bool invalid;
    };
    const Case cases[] = {
        {U"My art", false},       {U"a:b?c*", false},       {U"", false},
        {U"a>b", true},           {U"<", true},             {U"\U0010FFFF", false},
        {std::u32string(1, static_cast<char32_t>(0x1FFFFF)), false},
        {std::u32string(1, static_cast<char32_t>(0x200000)), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplicationUtil::containsInvalidNameCharacter(String(c.name)), c.invalid);
    }
    EXPECT_TRUE(ApplicationUtil::isInvalidNameCharacter(U'<'));
    EXPECT_TRUE(ApplicationUtil::isInvalidNameCharacter(U'>'));
    EXPECT_FALSE(ApplicationUtil::isInvalidNameCharacter(U'/'));
}

}  // namespace
}  // namespace veskpaint
