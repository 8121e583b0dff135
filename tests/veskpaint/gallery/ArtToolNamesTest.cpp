#include <climits>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "brelo/io/File.h"
#include "brelo/util/StringUtil.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/gallery/ArtStoreSettings.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint::test {
namespace {

class MemorySettings : public ArtStoreSettings {
public:
    int32_t getSaveStorage() const override { return saveStorage; }
    int32_t getLastUntitledArtNumber() const override { return art; }
    void setLastUntitledArtNumber(int32_t number) override { art = number; }
    int32_t getLastUntitledFolderNumber() const override { return folder; }
    void setLastUntitledFolderNumber(int32_t number) override { folder = number; }
    void save(bool) override { ++saves; }

    int32_t saveStorage = 0;
    int32_t art = 0;
    int32_t folder = 0;
    int saves = 0;
};

class SettingsArtTool : public ArtTool {
public:
    SettingsArtTool(const std::string& user, MemorySettings* settings) : ArtTool(settings), user(text(user)) {}

protected:
    brelo::String getUserDirectoryPath() const override { return user; }
    brelo::String getApplicationDataDirectoryPath() const override { return user + U"/data"; }

private:
    brelo::String user;
};

brelo::String untitled(int32_t n) {
    brelo::String format = brelo::StringUtil::localize(U"MyGallery_Untitled");
    if (format.find(U'%') == brelo::String::npos) {
        format += U" %d";
    }
    return brelo::StringUtil::format(format, n);
}

class ArtToolNamesTest : public ::testing::Test {
protected:
    GalleryFixture fixture;
    MemorySettings settings;
    SettingsArtTool tool{fixture.gallery(), &settings};
    const brelo::File top = ArtTool::getRootDirectory();
};

TEST_F(ArtToolNamesTest, StoreStartsOnAnExistingStorage) {
    settings.saveStorage = 3;
    SettingsArtTool other(fixture.gallery(), &settings);
    EXPECT_EQ(other.getStorageIndex(), 0);
    other.setStorageIndex(-1);
    other.setStorageIndex(1);
    EXPECT_EQ(other.getStorageIndex(), 0);
}

TEST_F(ArtToolNamesTest, UntitledNamesSkipTakenNumbersAndStoreTheOneGiven) {
    if (!tool.isCurrentStorageReadable()) {
        GTEST_SKIP() << "storage 0 is not readable here";
    }
    writeFile(fixture.gallery() + "/" + untitled(1).toUtf8() + ".zef", "x");
    tool.addFileInfo(top, artEntry(untitled(2).toUtf8()));
    EXPECT_EQ(tool.createUntitledArtName(top), untitled(3));
    EXPECT_EQ(settings.art, 3);
    EXPECT_GE(settings.saves, 1);
    // After the largest number the count starts again at 1.
    tool.addFileInfo(top, artEntry(untitled(3).toUtf8()));
    settings.art = INT_MAX;
    EXPECT_EQ(tool.createUntitledArtName(top), untitled(4));
    EXPECT_EQ(settings.art, 4);
    EXPECT_TRUE(tool.createUntitledArtName(ArtTool::getDownloadsDirectory()).empty());
    EXPECT_FALSE(tool.createUntitledArtName(folderOf("Downloads/Inner")).empty());

    int32_t number = 0;
    const brelo::String folder = tool.createUntitledFolderName(top, false, &number);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(settings.folder, 0);
    std::filesystem::create_directories(fixture.gallery() + "/" + folder.toUtf8());
    EXPECT_NE(tool.createUntitledFolderName(top, true, &number), folder);
    EXPECT_EQ(settings.folder, 2);
}

TEST_F(ArtToolNamesTest, UniquePathsNumberOn) {
    auto accept = [](const brelo::String&, const brelo::String&, const brelo::String&) { return true; };
    const std::string u = fixture.gallery();
    struct Case {
        const char* base;
        const char* expected;
    };
    for (const Case& c : {Case{"Cat.zef", "Cat2.zef"}, Case{"Cat007.zef", "Cat008.zef"}, Case{"Cat9.zef", "Cat10.zef"}}) {
        EXPECT_EQ(tool.createUniqueIdentifierZefFilePath(top, text(u + "/" + c.base), accept).toUtf8(), u + "/" + c.expected);
    }
    // Taken on disk: skipped without asking; refused or listed: skipped too.
    writeFile(u + "/Dog2.zef", "x");
    tool.addFileInfo(top, artEntry("Dog4"));
    int asked = 0;
    const brelo::String path = tool.createUniqueIdentifierZefFilePath(
        top, text(u + "/Dog.zef"), [&](const brelo::String& candidate, const brelo::String& name, const brelo::String& ext) {
            ++asked;
            EXPECT_EQ(ext.toUtf8(), ".zef");
            EXPECT_NE(candidate.toUtf8(), u + "/Dog2.zef");
            return name != U"Dog3";
        });
    EXPECT_EQ(path.toUtf8(), u + "/Dog5.zef");
    EXPECT_EQ(asked, 3);
    tool.addFileInfo(top, folderEntry("F2"));
    EXPECT_EQ(tool.createUniqueIdentifierFolderDirectoryPath(top, text(u + "/F"),
                                                             [](const brelo::String&, const brelo::String&) { return true; })
                  .toUtf8(),
              u + "/F3");
}

TEST_F(ArtToolNamesTest, RestoredNamesLoseEarlierMarkers) {
    const brelo::String marked = tool.createPlayRestoredArtName(top, U"X");
    ASSERT_GT(marked.size(), 1u);
    ASSERT_EQ(marked.front(), U'X');
    EXPECT_EQ(tool.createPlayRestoredArtName(top, marked + U"3"), marked);
    EXPECT_EQ(tool.createPlayRestoredArtName(top, marked + marked.substr(1) + U"12"), marked);
    writeFile(fixture.gallery() + "/" + marked.toUtf8() + ".zef", "x");
    EXPECT_EQ(tool.createPlayRestoredArtName(top, U"X"), marked + U"2");
    // A hostile source name leads nowhere.
    EXPECT_TRUE(tool.createPlayRestoredArtName(top, U"../../sentinel/a").empty());
    EXPECT_TRUE(fixture.sentinelIntact());
}

TEST_F(ArtToolNamesTest, IdentifiersDisplayNamesAndTags) {
    const brelo::String id = ArtTool::createArtId();
    ASSERT_EQ(id.size(), 10u);
    for (char32_t c : id) {
        EXPECT_TRUE((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z'));
    }
    EXPECT_EQ(ArtTool::getFolderDisplayName(U""), brelo::StringUtil::localize(U"Title_MyGallery"));
    EXPECT_EQ(ArtTool::getFolderDisplayName(U"Downloads"), brelo::StringUtil::localize(U"MyGallery_FolderName_Downloads"));
    EXPECT_EQ(ArtTool::getFolderDisplayName(U"downloads").toUtf8(), "downloads");
    EXPECT_EQ(ArtTool::normalizeTagList(U" a , ,b,, c ").toUtf8(), "a,b,c");
    EXPECT_EQ(ArtTool::normalizeTagList(U"").toUtf8(), "");
    EXPECT_EQ(ArtTool::getMaxTagLength(), 110);
}

}  // namespace
}  // namespace veskpaint::test
