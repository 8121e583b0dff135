#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "brelo/io/File.h"
#include "brelo/util/StringUtil.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint::test {
namespace {

class ArtToolPathsTest : public ::testing::Test {
protected:
    GalleryFixture fixture;
    ArtTool& tool = *fixture.tool;
};

TEST_F(ArtToolPathsTest, LayoutOfAFolderAndItsArtworks) {
    const std::string u = fixture.gallery();
    const std::string a = fixture.data();
    const brelo::File top = ArtTool::getRootDirectory();
    const brelo::File sketches = folderOf("Sketches/Cats");
    struct Case {
        brelo::String actual;
        std::string expected;
    };
    const Case cases[] = {
        {tool.getDirectoryPath(top), u},
        {tool.getDirectoryPath(sketches), u + "/Sketches/Cats"},
        {tool.getSubDirectoryPath(sketches, U"Kittens"), u + "/Sketches/Cats/Kittens"},
        {tool.getZefFilePath(top, U"a"), u + "/a.zef"},
        {tool.getMovieFilePath(sketches, U"a"), u + "/Sketches/Cats/a.mp4"},
        {tool.getThumbnailDirectoryPath(sketches), u + "/Sketches/Cats/.thumbs"},
        {tool.getListThumbnailFilePath(sketches, U"a"), u + "/Sketches/Cats/.thumbs/list_a.png"},
        {tool.getCloudThumbnailFilePath(top, U"a"), u + "/.thumbs/cloud_a.png"},
        {tool.getFixedLayerFilePath(top, U"a", 3), u + "/a_editing/layer_fixed_3.img"},
        {tool.getCacheMovieFilePath(top, U"a"), a + "/art_a/a.mp4"},
        {tool.getCacheDirectoryPath(ArtTool::getDownloadsDirectory(), U"a"), a + "/local_a"},
        {tool.getUploadDirectoryPath(sketches), a + "/upload/Sketches/Cats"},
        {tool.getUploadMovieFilePath(sketches, U"a"), a + "/upload/Sketches/Cats/a.mp4"},
        {tool.getReconstructDirectoryPath(), a + "/reconstruct"},
        {tool.getReferencesDirectoryPath(), u + "/.references"},
        {tool.getDownloadsDirectoryPath(), u + "/Downloads"},
        {ArtTool::getZefFileExtension(), ".zef"},
        {ArtTool::getPsdMimeType(), "image/vnd.adobe.photoshop"},
        {ArtTool::getMovieMimeType(), "video/mp4"},
        {ArtTool::getRootDirectoryPath(), "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.actual.toUtf8(), c.expected);
    }
    EXPECT_EQ(tool.getReconstructZefFilePath(U"r").toUtf8(), a + "/reconstruct/r.zef");
    EXPECT_TRUE(std::filesystem::is_directory(a + "/reconstruct"));
}

// Names reach the store from typed text, drawing files, list files and cloud records: none
// of them may form a path outside the gallery.
TEST_F(ArtToolPathsTest, HostileNamesFormNoPath) {
    const std::vector<brelo::String> names = {
        U"", U".", U"..", U"../sentinel/a", U"a/b", U"/abs", brelo::String(U"a\0b", 3), U"../../etc/passwd"};
    const brelo::File top = ArtTool::getRootDirectory();
    for (const brelo::String& name : names) {
        SCOPED_TRACE(name.toUtf8());
        EXPECT_TRUE(tool.getZefFilePath(top, name).empty());
        EXPECT_TRUE(tool.getMovieFilePath(top, name).empty());
        EXPECT_TRUE(tool.getCacheDirectoryPath(top, name).empty());
        EXPECT_TRUE(tool.getEditingDirectoryPath(top, name).empty());
        EXPECT_TRUE(tool.getListThumbnailFilePath(top, name).empty());
        EXPECT_TRUE(tool.getCloudThumbnailFilePath(top, name).empty());
        EXPECT_TRUE(tool.getLayerFilePath(top, name, 1, false).empty());
        EXPECT_TRUE(tool.getUndoCacheFilePath(top, name, U"Head", 5, false).empty());
        EXPECT_TRUE(tool.getUndoCacheFilePath(top, name, U"Head", 1, false).empty());
        EXPECT_TRUE(tool.getRedoFilePath(top, name).empty());
        EXPECT_TRUE(tool.getSubDirectoryPath(top, name).empty());
        EXPECT_TRUE(tool.getUploadMovieFilePath(top, name).empty());
    }
    // Folders that climb out or start at the file system's root.
    for (const char* folder : {"..", "../sentinel", "/tmp", "a/../../sentinel"}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(tool.getDirectoryPath(folderOf(folder)).empty());
        EXPECT_TRUE(tool.getZefFilePath(folderOf(folder), U"a").empty());
        EXPECT_TRUE(tool.getThumbnailDirectoryPath(folderOf(folder)).empty());
        EXPECT_TRUE(tool.getUploadDirectoryPath(folderOf(folder)).empty());
        EXPECT_TRUE(tool.getCacheDirectoryPath(folderOf(folder), U"a").empty());
    }
    // A part name of the undo cache may not lead elsewhere either.
    EXPECT_TRUE(tool.getUndoCacheFilePath(top, U"a", U"/../../x", 5, false).empty());
    // Odd but harmless names stay names in their directory.
    EXPECT_EQ(tool.getZefFilePath(top, U"...").toUtf8(), fixture.gallery() + "/....zef");
    EXPECT_EQ(tool.getZefFilePath(top, U"a..b").toUtf8(), fixture.gallery() + "/a..b.zef");
    const brelo::String longName(4000, U'x');
    EXPECT_EQ(tool.getZefFilePath(top, longName).size(), fixture.gallery().size() + 1 + 4000 + 4);
    EXPECT_TRUE(fixture.sentinelIntact());
    EXPECT_TRUE(fixture.nothingOutside());
}

TEST_F(ArtToolPathsTest, NoPathForAnotherStorage) {
    // Storage 1 has no base directories on this platform.
    EXPECT_TRUE(tool.getThumbnailDirectoryPath(ArtTool::getRootDirectory(), 1).empty());
    brelo::String error;
    EXPECT_EQ(tool.getFileLength(1, U"/x", &error), -1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(tool.getFileLength(0, brelo::String::fromUtf8Text(fixture.gallery() + "/missing.zef"), nullptr), 0);
    writeFile(fixture.gallery() + "/five.zef", "12345");
    EXPECT_EQ(tool.getFileLength(0, brelo::String::fromUtf8Text(fixture.gallery() + "/five.zef"), nullptr), 5);
    EXPECT_EQ(ArtTool::getStorageIndexes(), std::vector<int32_t>{0});
}

TEST_F(ArtToolPathsTest, ReservedNamesAndLayerNumbers) {
    struct Reserved {
        const char32_t* name;
        bool reserved;
    };
    for (const Reserved& c : {Reserved{U"Fonts", true}, Reserved{U"Sketch_Editing", true}, Reserved{U"fonts2", false},
                              Reserved{U"TRASH", true}, Reserved{U"Downloads", true}, Reserved{U"_editing", true},
                              Reserved{U"editing", false}, Reserved{U"", false}}) {
        EXPECT_EQ(ArtTool::isReservedDirectoryName(c.name), c.reserved) << brelo::String(c.name).toUtf8();
    }
    EXPECT_FALSE(ArtTool::isUserDirectoryName(U""));
    EXPECT_TRUE(ArtTool::isUserDirectoryName(U"trash"));
    EXPECT_FALSE(ArtTool::isNotMacOsMetadataDirectory(U"__MACOSX"));
    EXPECT_TRUE(ArtTool::isNotMacOsMetadataDirectory(U"__macosx"));
    struct Layer {
        const char32_t* path;
        int32_t number;
    };
    for (const Layer& c : {Layer{U"layer_12.img", 12}, Layer{U"/x/y/layer_12.tmp", 12}, Layer{U"abcdef12.img", 12},
                           Layer{U"layer_.img", INT_MIN}, Layer{U"", INT_MIN}, Layer{U"layer_x.img", INT_MIN},
                           Layer{U"layer_99999999999.img", INT_MIN}, Layer{U"layer_-3.img", -3}}) {
        EXPECT_EQ(ArtTool::getLayerNumberFromFileName(c.path), c.number) << brelo::String(c.path).toUtf8();
    }
}

TEST_F(ArtToolPathsTest, LayerImageFilesOfTheCacheDirectory) {
    const std::string cache = fixture.data() + "/art_A";
    for (const char* name : {"layer_1.img", "layer_2.tmp", "layer_fixed_0.img", "other.img"}) {
        writeFile(cache + "/" + name, "x");
    }
    std::filesystem::create_directories(cache + "/layer_3.img");
    // A link named like a layer image leads to the sentinel: it is not the artwork's file.
    std::filesystem::create_symlink(fixture.sentinel() + "/inner/layer_1.img", cache + "/layer_9.img");
    auto names = [&](bool images, bool temporaries) {
        std::vector<brelo::String> out{U"kept"};
        tool.getLayerImageFilePaths(ArtTool::getRootDirectory(), U"A", &out, images, temporaries);
        std::vector<std::string> result;
        for (const auto& path : out) {
            result.push_back(std::filesystem::path(path.toUtf8()).filename().string());
        }
        std::sort(result.begin() + 1, result.end());
        return result;
    };
    EXPECT_EQ(names(true, false), (std::vector<std::string>{"kept", "layer_1.img", "layer_fixed_0.img"}));
    EXPECT_EQ(names(false, true), (std::vector<std::string>{"kept", "layer_2.tmp"}));
    EXPECT_EQ(names(true, true), (std::vector<std::string>{"kept", "layer_1.img", "layer_2.tmp", "layer_fixed_0.img"}));
    std::vector<brelo::String> none;
    tool.getLayerImageFilePaths(ArtTool::getRootDirectory(), U"Missing", &none, true, true);
    EXPECT_TRUE(none.empty());
}

TEST_F(ArtToolPathsTest, DirectoriesAreCreatedAndRecorded) {
    const brelo::String fresh = text(fixture.gallery() + "/one/two");
    std::vector<brelo::String> created;
    brelo::String error;
    EXPECT_TRUE(tool.createDirectory(fresh, &error, &created));
    EXPECT_EQ(created, std::vector<brelo::String>{fresh});
    EXPECT_TRUE(tool.createDirectory(fresh, &error, &created));
    EXPECT_EQ(created.size(), 1u);
    writeFile(fixture.gallery() + "/file", "x");
    EXPECT_FALSE(tool.createDirectory(text(fixture.gallery() + "/file"), &error, &created));
    EXPECT_EQ(error, brelo::StringUtil::localize(U"Brelo_Error_File_Create_Directory"));
    EXPECT_FALSE(tool.createDirectory(U"", &error, nullptr));

    created.clear();
    EXPECT_TRUE(tool.prepareDestinationDirectory(text(fixture.gallery() + "/missing"), text(fixture.gallery() + "/file"),
                                                 &error, &created));
    EXPECT_TRUE(created.empty());
    EXPECT_FALSE(tool.prepareDestinationDirectory(fresh, text(fixture.gallery() + "/file"), &error, &created));
    EXPECT_EQ(error.toUtf8(), "The destination path is not a directory.");
    EXPECT_TRUE(tool.prepareDestinationDirectory(fresh, text(fixture.gallery() + "/dest"), &error, &created));
    EXPECT_EQ(created.size(), 1u);

    auto folder = folderEntry("New");
    EXPECT_TRUE(tool.createFolderDirectory(folderOf("one"), folder->getFolderInfo().get(), &error));
    EXPECT_TRUE(std::filesystem::is_directory(fixture.gallery() + "/one/New"));
    auto hostile = folderEntry("../../escape");
    EXPECT_FALSE(tool.createFolderDirectory(folderOf("one"), hostile->getFolderInfo().get(), &error));
    created.clear();
    EXPECT_TRUE(tool.prepareThumbnailDirectory(folderOf("one"), &error, &created));
    EXPECT_EQ(created, std::vector<brelo::String>{text(fixture.gallery() + "/one/.thumbs")});
    EXPECT_FALSE(tool.prepareThumbnailDirectory(folderOf("../x"), &error, &created));
    EXPECT_TRUE(fixture.nothingOutside());
    EXPECT_TRUE(fixture.sentinelIntact());
}

}  // namespace
}  // namespace veskpaint::test
