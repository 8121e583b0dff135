#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "veskpaint/title/ArtRankingParser.h"

namespace veskpaint {
namespace {

const std::string kObjectTypeCheck = "\"type mismatch! call is<type>() before get<type>()\" && is<object>()";
const std::string kArrayTypeCheck = "\"type mismatch! call is<type>() before get<type>()\" && is<array>()";
const std::string kStringTypeCheck = "\"type mismatch! call is<type>() before get<type>()\" && is<std::string>()";
const std::string kNumberTypeCheck = "\"type mismatch! call is<type>() before get<type>()\" && is<double>()";
const std::string kBoolTypeCheck = "\"type mismatch! call is<type>() before get<type>()\" && is<bool>()";

// A complete answer with two artworks and one news entry; cases replace single members.
std::map<std::string, std::string> goodMembers() {
    return {
        {"mode", "\"weekly\""},
        {"artID", "[\"12\", 7]"},
        {"artName", "[\"Sea\", \"Sky\"]"},
        {"rank", "[1, 2]"},
        {"artURL", "[\"https://a/1\", \"https://a/2\"]"},
        {"thumbnailURL", "[\"https://t/1\", \"https://t/2\"]"},
        {"thumbnailSize", "[\"320x240\", \"100x50.5\"]"},
        {"thumbnailIsNearest", "[false, true]"},
        {"newsID", "[3]"},
        {"newsTitle", "[\"News\"]"},
        {"newsURL", "[\"https://n/3\"]"},
        {"newsImage", "[\"https://n/3.png\"]"},
        {"newsImageSize", "[\"640x200\"]"},
        {"categoryIds", "[0, \"5\"]"},
        {"categoryNames", "[\"All\", \"\"]"},
        {"defaultCategoryId", "5"},
    };
}

std::string document(const std::map<std::string, std::string>& members) {
    std::string text = "{";
    for (const auto& [key, value] : members) {
        if (text.size() > 1) {
            text += ",";
        }
        text += "\"" + key + "\":" + value;
    }
    return text + "}";
}

std::string with(const std::string& key, const std::string& value) {
    auto members = goodMembers();
    members[key] = value;
    return document(members);
}

std::string without(const std::string& key) {
    auto members = goodMembers();
    members.erase(key);
    return document(members);
}

bool parse(ArtRankingParser& parser, const std::string& body) {
    std::istringstream in(body);
    return parser.parse(in);
}

TEST(ArtRankingParserTest, ACompleteAnswerGivesRecordsCategoriesAndPeriod) {
    ArtRankingParser parser;
    ASSERT_TRUE(parse(parser, document(goodMembers()))) << parser.getErrorMessage().toUtf8();
    EXPECT_TRUE(parser.getErrorMessage().empty());
    EXPECT_EQ(parser.getMode(), ArtRankingParser::kModeWeekly);
    auto arts = parser.takeArts();
    ASSERT_EQ(arts.size(), 2u);
    EXPECT_EQ(arts[0]->artId, 12);
    EXPECT_EQ(arts[0]->artName, brelo::String(U"Sea"));
    EXPECT_EQ(arts[1]->rank, 2);
    EXPECT_EQ(arts[1]->artUrl, brelo::String(U"https://a/2"));
    EXPECT_EQ(arts[0]->thumbnailSize, brelo::Vector(320.0f, 240.0f));
    EXPECT_EQ(arts[1]->thumbnailSize, brelo::Vector(100.0f, 50.5f));
    EXPECT_TRUE(arts[1]->thumbnailIsNearest);
    EXPECT_TRUE(parser.takeArts().empty());
    auto news = parser.takeNews();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0]->newsId, 3);
    EXPECT_EQ(news[0]->newsImageUrl, brelo::String(U"https://n/3.png"));
    EXPECT_EQ(news[0]->newsImageSize, brelo::Vector(640.0f, 200.0f));
    EXPECT_EQ(parser.getCategoryIds(), (std::vector<int32_t>{0, 5}));
    EXPECT_EQ(parser.getCategoryNames(), (std::vector<std::string>{"All", ""}));
    EXPECT_EQ(parser.getDefaultCategoryId(), 5);
}

TEST(ArtRankingParserTest, CellRulesAndShortestColumns) {
    struct Case {
        const char* name;
        std::string body;
        size_t arts;
        int32_t firstId;
        brelo::Vector firstSize;
    };
    const Case cases[] = {
        {"a longer id column: two rows", with("artID", "[1,2,3]"), 2, 1, {320, 240}},
        {"an id with space before and text after", with("artID", "[\" 12abc\", 1]"), 2, 12, {320, 240}},
        {"fractions truncate toward zero", with("artID", "[-3.9, 3.9]"), 2, -3, {320, 240}},
        {"a size with a second x reads its first number", with("thumbnailSize", "[\"320x240x5\", \"1x1\"]"), 2, 12,
         {320, 240}},
        {"empty news arrays", with("newsID", "[]"), 2, 12, {320, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtRankingParser parser;
        ASSERT_TRUE(parse(parser, c.body)) << parser.getErrorMessage().toUtf8();
        auto arts = parser.takeArts();
        ASSERT_EQ(arts.size(), c.arts);
        EXPECT_EQ(arts[0]->artId, c.firstId);
        EXPECT_EQ(arts[0]->thumbnailSize, c.firstSize);
    }
    ArtRankingParser shortColumns;
    auto members = goodMembers();
    members["artID"] = "[1,2,3]";
    members["artName"] = "[\"a\",\"b\",\"c\"]";
    members["rank"] = "[1,2,3]";
    members["artURL"] = "[\"u\",\"v\",\"w\"]";
    members["thumbnailURL"] = "[\"u\",\"v\",\"w\"]";
    members["thumbnailSize"] = "[\"1x1\",\"2x2\"]";
    members["thumbnailIsNearest"] = "[true,false,true]";
    ASSERT_TRUE(parse(shortColumns, document(members)));
    EXPECT_EQ(shortColumns.takeArts().size(), 2u);
}

TEST(ArtRankingParserTest, RejectedAnswersAndTheirMessages) {
    struct Case {
        const char* name;
        std::string body;
        std::string message;
    };
    const Case cases[] = {
        {"empty body", "", "syntax error at line 1 near: "},
        {"an array", "[1,2]", kObjectTypeCheck},
        {"a bare number", "42", kObjectTypeCheck},
        {"an empty object", "{}", "Response is empty."},
        {"mode missing", without("mode"), "Required key not found: mode"},
        {"mode a number", with("mode", "1"), "Required key not found: mode"},
        {"mode hourly", with("mode", "\"hourly\""), "Invalid mode value: hourly"},
        {"artID an object", with("artID", "{}"), "Required key not found: artID"},
        {"artID text", with("artID", "[\"abc\", 1]"), "Invalid artID value: abc"},
        {"artID true", with("artID", "[true, 1]"), "Invalid artID value: true"},
        {"artID null", with("artID", "[null, 1]"), "Invalid artID value: (null)"},
        {"artID empty", with("artID", "[\"\", 1]"), "Invalid artID value: (empty)"},
        {"artID an array", with("artID", "[[1], 1]"), "Invalid artID value: array"},
        {"artID beyond int32", with("artID", "[\"99999999999\", 1]"), "Invalid artID value: 99999999999"},
        {"artID number beyond int32", with("artID", "[1e12, 1]"), "Invalid artID value: 1000000000000"},
        {"artName empty", with("artName", "[\"\", \"b\"]"), "Invalid artName value: (empty)"},
        {"artName a number", with("artName", "[5, \"b\"]"), kStringTypeCheck},
        {"size with a capital X", with("thumbnailSize", "[\"320X240\", \"1x1\"]"),
         "Invalid thumbnailSize value: 320X240"},
        {"size without height", with("thumbnailSize", "[\"320x\", \"1x1\"]"), "Invalid thumbnailSize value: 320x"},
        {"size without width", with("thumbnailSize", "[\"x240\", \"1x1\"]"), "Invalid thumbnailSize value: (empty)"},
        {"size not a number", with("thumbnailSize", "[\"ax1\", \"1x1\"]"), "Invalid thumbnailSize value: a"},
        {"size beyond a float", with("thumbnailSize", "[\"1e300x1\", \"1x1\"]"),
         "Invalid thumbnailSize value: 1e300"},
        {"nearest not a boolean", with("thumbnailIsNearest", "[1, true]"), kBoolTypeCheck},
        {"news image size missing", without("newsImageSize"), "Required key not found: newsImageSize"},
        {"category ids missing", without("categoryIds"), kArrayTypeCheck},
        {"category id null", with("categoryIds", "[1, \"2\", null]"), "Invalid categoryIds value: (null)"},
        {"category name a number", with("categoryNames", "[1]"), kStringTypeCheck},
        {"default category a string", with("defaultCategoryId", "\"7\""), kNumberTypeCheck},
        {"default category missing", without("defaultCategoryId"), kNumberTypeCheck},
        {"a number beyond double", with("defaultCategoryId", "1e400"), "Number out of range."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtRankingParser parser;
        EXPECT_FALSE(parse(parser, c.body));
        EXPECT_EQ(parser.getErrorMessage().toUtf8(), c.message);
    }
}

TEST(ArtRankingParserTest, AParserReadsEachBodyAfresh) {
    ArtRankingParser parser;
    ASSERT_FALSE(parse(parser, with("mode", "\"hourly\"")));
    ASSERT_TRUE(parse(parser, with("defaultCategoryId", "7.9")));
    EXPECT_TRUE(parser.getErrorMessage().empty());
    EXPECT_EQ(parser.getDefaultCategoryId(), 7);
    EXPECT_EQ(parser.getMode(), ArtRankingParser::kModeWeekly);
}

}  // namespace
}  // namespace veskpaint
