#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/LocalizedErrorMessages.h"
#include "brelo/util/LocalizedStringTable.h"
#include "brelo/util/StringUtil.h"

namespace brelo {
namespace {

const char32_t* const kFrameworkKeys[] = {
    U"Brelo_Error_General_Invalid_Parameter", U"Brelo_Error_General_Invalid_State",
    U"Brelo_Error_General_Invalid_Memory",    U"Brelo_Error_General_Failed_Initialize",
    U"Brelo_Error_General_Canceled",          U"Brelo_Error_File_Open",
    U"Brelo_Error_File_No_Open",              U"Brelo_Error_File_Flush",
    U"Brelo_Error_File_EOF",                  U"Brelo_Error_File_Write",
    U"Brelo_Error_File_Read",                 U"Brelo_Error_File_Skip",
    U"Brelo_Error_File_Delete",               U"Brelo_Error_File_Get_Info",
    U"Brelo_Error_File_Create_Directory",     U"Brelo_Error_File_Move",
    U"Brelo_Error_File_Not_Found",            U"Brelo_Error_File_Write_NoSpace",
    U"Brelo_Error_File_Delete_Directory",     U"Brelo_Error_File_Truncate",
    U"Brelo_Error_File_Copy",                 U"Brelo_Error_Data_Unicode",
    U"Brelo_Error_Data_Utf8",                 U"Brelo_Error_Data_Image",
    U"Brelo_Error_Data_Font",                 U"Brelo_Error_File_System_Get_Attr",
    U"Brelo_Command_Exit",                    U"Brelo_Command_Back_WebView",
};

class LanguageFileTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("LANGUAGE", "en_US", 1);
        LocalizedErrorMessages::install();
    }
};

TEST_F(LanguageFileTest, EveryFrameworkKeyHasAnEnglishText) {
    ASSERT_EQ(LocalizedStringTable::getLanguage(), String(U"en"));
    for (const char32_t* key : kFrameworkKeys) {
        const String text = StringUtil::localize(key);
        EXPECT_NE(text, String(key));
        EXPECT_FALSE(text.empty()) << String(key).toStdString();
    }
    EXPECT_EQ(StringUtil::localize(U"Language"), String(U"en"));
}

TEST_F(LanguageFileTest, ExceptionTextsUseTheTable) {
    EXPECT_EQ(ErrorUtil::getExceptionMessage(Exception(0x2001001100000007ULL, U"")),
              String(U"The text is not valid UTF-8. (7)"));
    EXPECT_EQ(ErrorUtil::getExceptionMessage(Exception(0x1001002800000005ULL, U"C:\\x.txt")),
              String(U"The file was not found.\nC:\\x.txt"));
}

TEST_F(LanguageFileTest, TheWholeFileParses) {
    const auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data/lang/en_Localizable.txt";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream bytes;
    bytes << file.rdbuf();
    size_t entryLines = 0;
    std::istringstream lines(bytes.str());
    for (std::string line; std::getline(lines, line);) {
        entryLines += !line.empty() && line[0] == '"';
    }
    LocalizedStringTable::Entries platform;
    LocalizedStringTable::Entries common;
    LocalizedStringTable::parse(String::fromUtf8Text(bytes.str()), &platform, &common);
    EXPECT_EQ(platform.size() + common.size(), entryLines);
}

}  // namespace
}  // namespace brelo
