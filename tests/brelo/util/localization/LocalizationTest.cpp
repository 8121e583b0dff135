#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "brelo/engine/Exception.h"
#include "brelo/util/LocalizedStringTable.h"
#include "brelo/util/StringUtil.h"

namespace brelo {
namespace {

std::filesystem::path languageFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data" / "lang";
}

// Written aside and renamed into place: another copy of this program running at the same time
// reads the same folder, and must never meet a table half written.
void writeTable(const std::string& language, const std::string& bytes) {
    const std::filesystem::path target = languageFolder() / (language + "_Localizable.txt");
    const std::filesystem::path aside = target.string() + "." + std::to_string(getpid());
    {
        std::ofstream file(aside, std::ios::binary | std::ios::trunc);
        file << bytes;
    }
    std::filesystem::rename(aside, target);
}

// The program's language is Japanese; its tables are written here before the first look-up.
class LocalizationTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::filesystem::create_directories(languageFolder());
        writeTable("ja",
                   "/* Japanese test table */\n"
                   "\"A\" = \"1\";\n"
                   "\"A_Windows\" = \"2\";\n"
                   "\"M_Mac\" = \"3\";\n"
                   "\"D_Desktop\" = \"desktop\";\n"
                   "\"D\" = \"plain\";\n"
                   "\"Dup\" = \"first\";\n"
                   "\"Dup\" = \"second\";\n"
                   "\"Lines\" = \"Line1\\nLine2\";\n"
                   "\"K\" = \"plain K\";\n"
                   "\"K_Newline\" = \"\";\n"
                   "\"N\" = \"one line\";\n"
                   "\"N_Newline\" = \"two\\nlines\";\n"
                   "\"\xE6\x97\xA5\" = \"\xE6\x9C\xAC\";\n");
        writeTable("en",
                   "\"A\" = \"english A\";\n"
                   "\"OnlyEnglish\" = \"English text\";\n"
                   "\"E_Desktop\" = \"English desktop\";\n"
                   "\"EnNewline\" = \"en\";\n"
                   "\"EnNewline_Newline\" = \"en\\nnl\";\n");
        writeTable("id", "\"X\" = \"Indonesian\";");
        writeTable("he", "\"X\" = \"Hebrew\";");
        writeTable("zz", std::string("\"A\" = \"1\";\0\"B\" = \"2\";", 22));
        writeTable("xx", "\"A\" = \"\xC3\";");
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            unsetenv(variable);
        }
        setenv("LANGUAGE", "ja_JP.UTF-8", 1);
        // The language is chosen once per process: a repeated run of the suite finds it chosen.
        static bool chosen = false;
        if (!chosen) {
            ASSERT_FALSE(LocalizedStringTable::isLanguageReady());
        }
        chosen = true;
        ASSERT_EQ(LocalizedStringTable::getLanguage(), String(U"ja"));
    }
};

TEST_F(LocalizationTest, LanguageIsChosenOnceAndReady) {
    EXPECT_TRUE(LocalizedStringTable::isLanguageReady());
    setenv("LANGUAGE", "fr_FR", 1);
    EXPECT_EQ(LocalizedStringTable::getLanguage(), String(U"ja"));
    setenv("LANGUAGE", "ja_JP.UTF-8", 1);
}

TEST_F(LocalizationTest, PlatformEntriesOverridePlainKeys) {
    EXPECT_EQ(StringUtil::localize(U"A"), String(U"2"));
    EXPECT_EQ(StringUtil::localize(U"D"), String(U"desktop"));
    // Another platform's entry is an ordinary key here.
    EXPECT_EQ(StringUtil::localize(U"M"), String(U"M"));
    EXPECT_EQ(StringUtil::localize(U"M_Mac"), String(U"3"));
    const LocalizedStringTable& table = LocalizedStringTable::getLanguageTable();
    EXPECT_EQ(table.getCommonEntries().count(String(U"M_Mac")), 1u);
    EXPECT_EQ(table.getPlatformEntries().at(String(U"A")), String(U"2"));
    EXPECT_EQ(table.getCommonEntries().at(String(U"A")), String(U"1"));
}

TEST_F(LocalizationTest, ValuesAreUnescapedAndTheFirstEntryWins) {
    EXPECT_EQ(StringUtil::localize(U"Dup"), String(U"first"));
    EXPECT_EQ(StringUtil::localize(U"Lines"), String(U"Line1\nLine2"));
    EXPECT_EQ(StringUtil::localize(U"\u65E5"), String(U"\u672C"));
}

TEST_F(LocalizationTest, EnglishFallBackAndMissingKeys) {
    EXPECT_EQ(StringUtil::localize(U"OnlyEnglish"), String(U"English text"));
    EXPECT_EQ(StringUtil::localize(U"E"), String(U"English desktop"));
    EXPECT_FALSE(StringUtil::hasLocalizedString(U"OnlyEnglish"));
    EXPECT_TRUE(StringUtil::hasLocalizedString(U"A"));
    EXPECT_TRUE(StringUtil::hasLocalizedString(U"K_Newline"));
    EXPECT_EQ(StringUtil::localize(U"Nowhere_Key"), String(U"Nowhere_Key"));
    EXPECT_EQ(StringUtil::localize(String()), String());
}

TEST_F(LocalizationTest, NewlineVariants) {
    EXPECT_EQ(StringUtil::localizeNewlineVariant(U"K"), String(U"plain K"));
    EXPECT_EQ(StringUtil::localizeNewlineVariant(U"N"), String(U"two\nlines"));
    // Only the language's own table is asked for the variant.
    EXPECT_EQ(StringUtil::localizeNewlineVariant(U"EnNewline"), String(U"en"));
    EXPECT_EQ(StringUtil::localizeNewlineVariant(U"Missing"), String(U"Missing"));
}

TEST_F(LocalizationTest, LoadReadsTheFileOfALanguage) {
    String text;
    EXPECT_TRUE(LocalizedStringTable::load(U"in")->lookup(U"X", &text));
    EXPECT_EQ(text, String(U"Indonesian"));
    EXPECT_TRUE(LocalizedStringTable::load(U"iw")->lookup(U"X", &text));
    EXPECT_EQ(text, String(U"Hebrew"));
    // Bytes after a zero byte are not read.
    auto truncated = LocalizedStringTable::load(U"zz");
    EXPECT_TRUE(truncated->contains(U"A"));
    EXPECT_FALSE(truncated->contains(U"B"));
    // Missing files and codes that are no file names give empty tables.
    for (const char32_t* language : {U"de", U"../lang/ja", U"", U"ja/../ja"}) {
        auto table = LocalizedStringTable::load(language);
        EXPECT_TRUE(table->getCommonEntries().empty());
        EXPECT_TRUE(table->getPlatformEntries().empty());
    }
    EXPECT_THROW(LocalizedStringTable::load(U"xx"), Exception);
}

TEST_F(LocalizationTest, DetectLanguageFromTheUserPreference) {
    const std::pair<const char*, const char32_t*> cases[] = {
        {"zh_HK", U"zh-Hant"},   {"zh_TW.UTF-8", U"zh-Hant"}, {"zh_CN", U"zh-Hans"},
        {"zh", U"zh-Hans"},      {"zh-Hant-TW", U"zh-Hant"},  {"zh-rTW", U"zh-Hant"},
        {"zh-rHK", U"zh-Hant"},  {"pt_BR", U"pt"},            {"in_ID", U"in"},
        {"en_US.UTF-8", U"en"},  {"C", U"en"},                {"fr:de", U"fr"},
    };
    for (const auto& [posix, expected] : cases) {
        setenv("LANGUAGE", posix, 1);
        EXPECT_EQ(LocalizedStringTable::detectLanguage(), String(expected)) << posix;
    }
    setenv("LANGUAGE", "ja_JP.UTF-8", 1);
}

}  // namespace
}  // namespace brelo
