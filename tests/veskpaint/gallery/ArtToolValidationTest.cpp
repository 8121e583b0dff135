#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "brelo/io/File.h"
#include "brelo/util/StringUtil.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint::test {
namespace {

brelo::String key(const char32_t* name) {
    return brelo::StringUtil::localize(name);
}

brelo::String keyNumber(const char32_t* name, int32_t number) {
    return brelo::StringUtil::format(brelo::StringUtil::localize(name), number);
}

brelo::String keyName(const char32_t* name, const char32_t* value) {
    brelo::String format = brelo::StringUtil::localize(name);
    for (size_t at = format.find(U"%@"); at != brelo::String::npos; at = format.find(U"%@", at + 3)) {
        format.replace(at, 2, U"%ls");
    }
    return brelo::StringUtil::format(format, value);
}

class ArtToolValidationTest : public ::testing::Test {
protected:
    GalleryFixture fixture;
    ArtTool& tool = *fixture.tool;
    const brelo::File top = ArtTool::getRootDirectory();
};

TEST_F(ArtToolValidationTest, ArtNames) {
    tool.addFileInfo(top, artEntry("Cat"));
    writeFile(fixture.gallery() + "/OnDisk.zef", "x");
    struct Case {
        brelo::String name;
        bool ignoreSelf;
        brelo::String message;  // empty: accepted
    };
    const brelo::String forty(40, U'n');
    const Case cases[] = {
        {U"", false, key(U"Property_ValidationRequired_ArtName")},
        {U"   ", false, key(U"Property_ValidationWhitespace_ArtName")},
        {forty, false, U""},
        {forty + U"n", false, keyNumber(U"Property_ValidationOverLength_ArtName", 40)},
        {U".hidden", false, key(U"Property_ValidationArtNameCharacter")},
        {U"a.b ", false, U""},
        {U"a/b", false, key(U"Property_ValidationArtNameCharacter")},
        {U"..", false, key(U"Property_ValidationArtNameCharacter")},
        {brelo::String(U"a\0b", 3), false, key(U"Property_ValidationArtNameCharacter")},
        {U"a\u00A5", false, key(U"Property_ValidationArtNameCharacter")},
        {brelo::String(1, char32_t{0x200000}), false, key(U"Property_ValidationArtNameCharacter")},
        {U"cat", false, keyName(U"Property_ValidationArtNameCollision", U"cat")},
        {U"cat", true, U""},
        {U"OnDisk", true, keyName(U"Property_ValidationArtNameCollision", U"OnDisk")},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        brelo::String error = U"unchanged";
        EXPECT_EQ(tool.validateArtName(top, c.name, true, true, c.ignoreSelf, &error), c.message.empty());
        EXPECT_EQ(error, c.message.empty() ? brelo::String(U"unchanged") : c.message);
    }
    tool.addFileInfo(top, artEntry("CAT"));
    EXPECT_FALSE(tool.validateArtName(top, U"cat", true, true, true, nullptr));
    // A 40-character name in a deep folder breaks the path limit.
    const brelo::File deep = folderOf(std::string(80, 'd') + "/" + std::string(80, 'e'));
    brelo::String error;
    EXPECT_FALSE(tool.validateArtName(deep, forty, true, false, false, &error));
    EXPECT_EQ(error, keyNumber(U"Property_ValidationOverLength_Path", 200));
    EXPECT_TRUE(tool.validateArtName(folderOf(std::string(80, 'd')), forty, true, false, false, &error));
}

TEST_F(ArtToolValidationTest, FolderNames) {
    tool.addFileInfo(top, folderEntry("Sketches"));
    for (const char32_t* reserved : {U"Trash", U"SETTINGS", U"old_editing"}) {
        brelo::String error;
        EXPECT_FALSE(tool.validateFolderName(top, reserved, true, true, false, &error));
        EXPECT_EQ(error, keyName(U"Property_ValidationReserved_FolderName", reserved));
    }
    EXPECT_TRUE(tool.validateFolderName(top, U"trash2", true, true, false, nullptr));
    brelo::String error;
    EXPECT_FALSE(tool.validateFolderName(top, U"sketches", true, true, false, &error));
    EXPECT_EQ(error, keyName(U"Property_ValidationFolderNameCollision", U"sketches"));
    EXPECT_TRUE(tool.validateFolderName(top, U"sketches", true, true, true, nullptr));
    EXPECT_FALSE(tool.validateFolderName(top, U"..", true, true, false, &error));
    EXPECT_EQ(error, key(U"Property_ValidationFolderNameCharacter"));
    EXPECT_FALSE(tool.validateFolderName(top, U" ", true, true, false, &error));
    EXPECT_EQ(error, key(U"Property_ValidationWhitespace_FolderName"));
    EXPECT_TRUE(tool.validateFolderName(top, brelo::String(1, char32_t{0x200000}), false, false, false, nullptr));
}

TEST_F(ArtToolValidationTest, ArtistDescriptionAndTags) {
    brelo::String error;
    EXPECT_FALSE(ArtTool::validateArtistName(U"   ", &error));
    EXPECT_EQ(error, key(U"Property_ValidationWhitespace_Artist"));
    EXPECT_FALSE(ArtTool::validateArtistName(U"", &error));
    EXPECT_EQ(error, key(U"Property_ValidationRequired_Artist"));
    EXPECT_FALSE(ArtTool::validateArtistName(brelo::String(41, U'a'), &error));
    EXPECT_EQ(error, keyNumber(U"Property_ValidationOverLength_Artist", 40));

    EXPECT_TRUE(ArtTool::validateDescription(U"", nullptr));
    EXPECT_TRUE(ArtTool::validateDescription(brelo::String(140, U'\u3042'), nullptr));
    EXPECT_FALSE(ArtTool::validateDescription(brelo::String(141, U'\u3042'), &error));
    EXPECT_EQ(error, keyNumber(U"Property_ValidationOverLength_Description", 280));
    EXPECT_TRUE(ArtTool::validateDescription(brelo::String(280, U'a'), nullptr));
    EXPECT_FALSE(ArtTool::validateDescription(U"a<b", &error));
    EXPECT_EQ(error, key(U"Property_ValidationInvalidInYouTube_Description"));

    EXPECT_FALSE(ArtTool::validateTags(U"a,bb", &error));
    EXPECT_EQ(error, keyNumber(U"Property_ValidationUnderLengthTag", 2));
    EXPECT_TRUE(ArtTool::validateTags(U"aa,,bb", nullptr));
    EXPECT_FALSE(ArtTool::validateTags(brelo::String(26, U't'), &error));
    EXPECT_EQ(error, keyNumber(U"Property_ValidationOverLengthTag", 25));
    EXPECT_FALSE(ArtTool::validateTags(brelo::String(111, U't'), &error));
    EXPECT_EQ(error, keyNumber(U"Property_ValidationOverLength_Tags", 110));
    EXPECT_FALSE(ArtTool::validateTags(U"aa,<b>", &error));
    EXPECT_EQ(error, key(U"Property_ValidationInvalidInYouTube_Tag"));

    EXPECT_TRUE(ArtTool::validatePathLength(200, nullptr));
    EXPECT_FALSE(ArtTool::validatePathLength(201, nullptr));
    EXPECT_FALSE(ArtTool::validateStorageAndName(1, U"x", nullptr));
    EXPECT_FALSE(ArtTool::validateStorageAndName(-1, U"x", nullptr));
    EXPECT_FALSE(ArtTool::validateStorageAndName(0, U"", &error));
    EXPECT_EQ(error, key(U"Brelo_Error_General_Invalid_Parameter"));
    EXPECT_TRUE(ArtTool::validateStorageAndName(0, U"x", nullptr));
}

}  // namespace
}  // namespace veskpaint::test
