#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "brelo/util/LocalizedStringTable.h"

namespace brelo {
namespace {

using Entries = LocalizedStringTable::Entries;

struct Parsed {
    Entries platform;
    Entries common;
};

Parsed parse(const std::u32string& text) {
    Parsed parsed;
    LocalizedStringTable::parse(String(text), &parsed.platform, &parsed.common);
    return parsed;
}

Entries entries(std::vector<std::pair<std::u32string, std::u32string>> pairs) {
    Entries result;
    for (auto& [key, value] : pairs) {
        result.emplace(String(key), String(value));
    }
    return result;
}

TEST(LocalizedStringTableTest, ParsesEntriesAndComments) {
    struct Case {
        const char* name;
        std::u32string text;
        Entries platform;
        Entries common;
    };
    const Case cases[] = {
        {"plain", U"\"Canvas_Effect_Slider_Radius\" = \"Radius\";",
         {}, entries({{U"Canvas_Effect_Slider_Radius", U"Radius"}})},
        {"no spaces and CRLF", U"\"a\"=\"1\";\r\n\"b\"=\"2\";\r\n", {}, entries({{U"a", U"1"}, {U"b", U"2"}})},
        {"platform suffixes", U"\"A\" = \"1\"; \"A_Windows\" = \"2\"; \"B_Desktop\" = \"3\"; \"C_Mac\" = \"4\";",
         entries({{U"A", U"2"}, {U"B", U"3"}}), entries({{U"A", U"1"}, {U"C_Mac", U"4"}})},
        {"first suffix wins", U"\"X_Desktop_Windows\" = \"1\";", entries({{U"X_Desktop", U"1"}}), {}},
        {"first entry wins", U"\"A\" = \"1\"; \"A\" = \"2\"; \"B_Windows\" = \"3\"; \"B_Windows\" = \"4\";",
         entries({{U"B", U"3"}}), entries({{U"A", U"1"}})},
        {"escapes in the value only", U"\"K\\n\" = \"L1\\nL2 \\\"q\\\" \\\\ end\";",
         {}, entries({{U"K\\n", U"L1\nL2 \"q\" \\ end"}})},
        {"line comments", U"// \"A\" = \"0\";\n\"A\" = \"1\"; // tail\n\"B\" = \"2\";", {},
         entries({{U"A", U"1"}, {U"B", U"2"}})},
        {"block comments", U"/* \"A\" = \"0\"; */ \"A\" = \"1\"; /*/ \"B\" = \"2\";", {}, entries({{U"A", U"1"}, {U"B", U"2"}})},
        {"unclosed block comment", U"\"A\" = \"1\";\n/* \"B\" = \"2\";", {}, entries({{U"A", U"1"}})},
        {"line comment without line end", U"\"A\" = \"1\"; // end", {}, entries({{U"A", U"1"}})},
        {"single slash", U"\"A\" = \"1\"; / \"B\" = \"2\";", {}, entries({{U"A", U"1"}})},
        {"two keys", U"\"Z\" = \"0\"; \"A\" \"B\" = \"C\"; \"D\" = \"E\";", {}, entries({{U"Z", U"0"}})},
        {"equals without key", U"= \"A\" = \"1\";", {}, {}},
        {"two equals", U"\"A\" == \"1\"; \"B\" = \"2\";", {}, {}},
        {"semicolon before value", U"\"A\" = ; \"B\" = \"2\";", {}, {}},
        {"unclosed quote", U"\"A\" = \"1\"; \"B\" = \"2", {}, entries({{U"A", U"1"}})},
        {"missing semicolon keeps parsing the value", U"\"A\" = \"1\" \"B\";", {}, entries({{U"A", U"1"}})},
        {"other characters are skipped", U"x\"A\"y=z\"1\"w;", {}, entries({{U"A", U"1"}})},
        {"empty", U"", {}, {}},
        {"empty value", U"\"A\" = \"\";", {}, entries({{U"A", U""}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed parsed = parse(c.text);
        EXPECT_EQ(parsed.platform, c.platform);
        EXPECT_EQ(parsed.common, c.common);
    }
}

TEST(LocalizedStringTableTest, LookupPrefersPlatformEntries) {
    auto table = LocalizedStringTable::load(U"no-such-language");
    EXPECT_TRUE(table->getCommonEntries().empty());
    String text = U"unchanged";
    EXPECT_FALSE(table->lookup(U"A", &text));
    EXPECT_EQ(text, String(U"unchanged"));
}

}  // namespace
}  // namespace brelo
