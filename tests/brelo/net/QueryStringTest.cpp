#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "brelo/net/HttpRequest.h"

using namespace brelo;

TEST(QueryStringTest, EncodesNamesAndValues) {
    EXPECT_EQ(HttpRequest::createQueryString({}, true), "");
    EXPECT_EQ(HttpRequest::createQueryString({{"a name", "\xC3\xA4"}}, true), "a%20name=%c3%a4");
    EXPECT_EQ(HttpRequest::createQueryString({{"a name", "\xC3\xA4"}}, false), "a%20name=%C3%A4");
    EXPECT_EQ(HttpRequest::createQueryString({{"k-._~", "&=+/"}}, false), "k-._~=%26%3D%2B%2F");
    // Two pairs in the map's own order, joined by one '&'.
    const std::unordered_map<std::string, std::string> two{{"a", "1"}, {"b", "2"}};
    std::string expected;
    for (const auto& entry : two) {
        expected += (expected.empty() ? "" : "&") + entry.first + "=" + entry.second;
    }
    EXPECT_EQ(HttpRequest::createQueryString(two, true), expected);
}

TEST(QueryStringTest, ParsesPieces) {
    const struct {
        const char* query;
        std::unordered_map<std::string, std::string> expected;
    } rows[] = {
        {"", {{"", ""}}},
        {"a=1&b=x+y%21", {{"a", "1"}, {"b", "x y!"}}},
        {"a=1&a=2", {{"a", "1"}}},
        {"a=1&&b", {{"a", "1"}, {"", ""}, {"b", ""}}},
        {"k=v=w", {{"k", "v=w"}}},
        {"%e4%b8%ad=%E6%96%87", {{"\xE4\xB8\xAD", "\xE6\x96\x87"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.query);
        std::unordered_map<std::string, std::string> parsed;
        HttpRequest::parseQueryString(row.query, &parsed);
        EXPECT_EQ(parsed, row.expected);
    }
    HttpRequest::parseQueryString("a=1", nullptr);
}
