#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <tuple>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "brelo/io/File.h"
#include "brelo/util/StringUtil.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/gallery/ArtCopyTool.h"
#include "veskpaint/gallery/ArtRemoveTool.h"
#include "veskpaint/gallery/ArtRenameTool.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint::test {
namespace {

namespace fs = std::filesystem;

class ArtToolsTest : public ::testing::Test {
protected:
    // Every item of a full artwork: drawing file, movie, thumbnails, cache directory with
    // layer images and meta information, editing directory with a version-5 undo cache.
    std::vector<std::string> makeArtwork(const std::string& folder, const std::string& name) {
        const std::string dir = fixture.gallery() + (folder == "." ? "" : "/" + folder);
        const std::string cache = fixture.data() + "/art_" + name;
        const std::vector<std::string> files = {
            dir + "/" + name + ".zef",
            dir + "/" + name + ".mp4",
            dir + "/.thumbs/list_" + name + ".png",
            dir + "/.thumbs/cloud_" + name + ".png",
            cache + "/layer_1.img",
            cache + "/layer_2.tmp",
            cache + "/other.bin",
            cache + "/meta_info.zinfo",
            dir + "/" + name + "_editing/undo_v5_Head.img",
            dir + "/" + name + "_editing/undo_v5_0.img",
            dir + "/" + name + "_editing/redo.zredo",
            dir + "/" + name + "_editing/meta_info.zinfo",
            dir + "/" + name + "_editing/layer_fixed_0.img",
        };
        for (const std::string& file : files) {
            writeFile(file, "content of " + fs::path(file).filename().string());
        }
        return files;
    }
    // A folder holds nothing of the artwork any more.
    bool gone(const std::string& folder, const std::string& name) const {
        const std::string dir = fixture.gallery() + (folder == "." ? "" : "/" + folder);
        return !fs::exists(dir + "/" + name + ".zef") && !fs::exists(dir + "/" + name + ".mp4") &&
               !fs::exists(dir + "/.thumbs/list_" + name + ".png") && !fs::exists(dir + "/" + name + "_editing") &&
               !fs::exists(fixture.data() + "/art_" + name);
    }
    bool complete(const std::string& folder, const std::string& name, const std::string& original = "") const {
        const std::string dir = fixture.gallery() + (folder == "." ? "" : "/" + folder);
        return readFile(dir + "/" + name + ".zef") == "content of " + (original.empty() ? name : original) + ".zef" &&
               fs::exists(dir + "/" + name + ".mp4") && fs::exists(dir + "/.thumbs/list_" + name + ".png") &&
               fs::exists(dir + "/.thumbs/cloud_" + name + ".png") &&
               fs::exists(dir + "/" + name + "_editing/undo_v5_Head.img") &&
               fs::exists(dir + "/" + name + "_editing/redo.zredo") &&
               fs::exists(fixture.data() + "/art_" + name + "/layer_1.img") &&
               fs::exists(fixture.data() + "/art_" + name + "/other.bin");
    }
    void TearDown() override {
        // Read-only folders made by a test must go again.
        std::error_code ignored;
        for (auto it = fs::recursive_directory_iterator(fixture.root, ignored); it != fs::recursive_directory_iterator();
             it.increment(ignored)) {
            if (it->is_directory() && !it->is_symlink()) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        EXPECT_TRUE(fixture.sentinelIntact());
        EXPECT_TRUE(fixture.nothingOutside());
    }

    GalleryFixture fixture;
    ArtTool& tool = *fixture.tool;
    const brelo::File top = ArtTool::getRootDirectory();
};

TEST_F(ArtToolsTest, CopyToolCopiesEveryItem) {
    makeArtwork("Src", "Cat");
    ArtCopyTool copier(&tool);
    std::vector<brelo::String> created;
    brelo::String error;
    ASSERT_TRUE(copier.copyArt(folderOf("Src"), U"Cat", 0, folderOf("Dst"), U"Dog", 0, &error, &created)) << error.toUtf8();
    EXPECT_TRUE(complete("Src", "Cat"));
    EXPECT_TRUE(complete("Dst", "Dog", "Cat"));
    EXPECT_FALSE(created.empty());
    // Onto itself, empty names and other storages are refused before any file is touched.
    const brelo::String invalid = brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter");
    for (auto args : {std::make_tuple("Src", U"Cat", 0, "Src", U"Cat", 0), std::make_tuple("Src", U"", 0, "X", U"Cat", 0),
                      std::make_tuple("Src", U"Cat", 1, "X", U"Cat", 0)}) {
        error.clear();
        EXPECT_FALSE(copier.copyArt(folderOf(std::get<0>(args)), std::get<1>(args), std::get<2>(args),
                                    folderOf(std::get<3>(args)), std::get<4>(args), std::get<5>(args), &error, nullptr));
        EXPECT_EQ(error, invalid);
    }
    EXPECT_FALSE(fs::exists(fixture.gallery() + "/X"));
    // Into Downloads the movie stays behind.
    ASSERT_TRUE(copier.copyArt(folderOf("Src"), U"Cat", 0, ArtTool::getDownloadsDirectory(), U"Cat", 0, &error, nullptr));
    EXPECT_TRUE(fs::exists(fixture.gallery() + "/Downloads/Cat.zef"));
    EXPECT_FALSE(fs::exists(fixture.gallery() + "/Downloads/Cat.mp4"));
    // A drawing file alone copies; without one the copy fails and makes nothing.
    writeFile(fixture.gallery() + "/Lone.zef", "lone");
    EXPECT_TRUE(copier.copyArt(top, U"Lone", 0, top, U"Lone2", 0, &error, nullptr));
    EXPECT_EQ(readFile(fixture.gallery() + "/Lone2.zef"), "lone");
    EXPECT_FALSE(copier.copyArt(top, U"Missing", 0, folderOf("Made"), U"M", 0, &error, nullptr));
    EXPECT_EQ(error, brelo::StringUtil::localize(U"MyGallery_Error_ArtNotFound"));
    EXPECT_FALSE(fs::exists(fixture.gallery() + "/Made"));
}

TEST_F(ArtToolsTest, RemoveToolRemovesEveryItemAndReportsFailures) {
    makeArtwork(".", "Cat");
    ArtRemoveTool remover(&tool);
    brelo::String error;
    ASSERT_TRUE(remover.removeArt(top, U"Cat", &error)) << error.toUtf8();
    EXPECT_TRUE(gone(".", "Cat"));
    writeFile(fixture.gallery() + "/Only.zef", "x");
    EXPECT_TRUE(remover.removeArt(top, U"Only", &error));
    EXPECT_FALSE(remover.removeArt(top, U"", &error));
    EXPECT_EQ(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
    // In Downloads itself the movie is kept, and removeMovie refuses there.
    writeFile(fixture.gallery() + "/Downloads/D.zef", "x");
    writeFile(fixture.gallery() + "/Downloads/D.mp4", "x");
    EXPECT_TRUE(remover.removeArt(ArtTool::getDownloadsDirectory(), U"D", &error));
    EXPECT_TRUE(fs::exists(fixture.gallery() + "/Downloads/D.mp4"));
    EXPECT_FALSE(remover.removeMovie(ArtTool::getDownloadsDirectory(), U"D", &error));
    // Two items that cannot go give two lines; the others still go.
    makeArtwork(".", "Stuck");
    fs::remove(fixture.gallery() + "/Stuck.mp4");
    fs::create_directories(fixture.gallery() + "/Stuck.mp4/inner");
    fs::remove(fixture.gallery() + "/.thumbs/list_Stuck.png");
    fs::create_directories(fixture.gallery() + "/.thumbs/list_Stuck.png");
    EXPECT_FALSE(remover.removeArt(top, U"Stuck", &error));
    EXPECT_EQ(std::count(error.begin(), error.end(), U'\n'), 1);
    EXPECT_FALSE(fs::exists(fixture.gallery() + "/Stuck.zef"));
    EXPECT_FALSE(fs::exists(fixture.data() + "/art_Stuck"));
}

// Links inside an artwork lead to the sentinel tree: every tool acts on the links only.
TEST_F(ArtToolsTest, LinksAreNeverFollowed) {
    auto linkArtwork = [&](const std::string& name) {
        makeArtwork(".", name);
        const std::string editing = fixture.gallery() + "/" + name + "_editing";
        const std::string cache = fixture.data() + "/art_" + name;
        fs::remove_all(cache);
        fs::create_directory_symlink(fixture.sentinel(), cache);
        fs::create_symlink(fixture.sentinel() + "/keep.txt", editing + "/meta_info.zinfo.tmp");
        fs::create_directory_symlink(fixture.sentinel() + "/inner", editing + "/linkedDir");
    };
    linkArtwork("L1");
    ArtCopyTool copier(&tool);
    brelo::String error;
    EXPECT_TRUE(copier.copyArt(top, U"L1", 0, folderOf("Copy"), U"L1c", 0, &error, nullptr)) << error.toUtf8();
    EXPECT_FALSE(fs::exists(fixture.gallery() + "/Copy/L1c_editing/linkedDir"));
    ArtRenameTool mover(&tool, nullptr);
    EXPECT_TRUE(mover.moveArt(top, U"L1", folderOf("Moved"), U"L1", true, &error)) << error.toUtf8();
    EXPECT_TRUE(fs::is_symlink(fixture.gallery() + "/Moved/L1_editing/linkedDir"));
    ArtRemoveTool remover(&tool);
    remover.removeArt(folderOf("Moved"), U"L1", &error);
    EXPECT_FALSE(fs::exists(fixture.gallery() + "/Moved/L1.zef"));
    // A folder that is itself a link: nothing in it is the store's.
    fs::create_directory_symlink(fixture.sentinel(), fixture.gallery() + "/LinkedFolder");
    EXPECT_FALSE(remover.removeArt(folderOf("LinkedFolder"), U"a", &error));
    EXPECT_FALSE(copier.copyArt(folderOf("LinkedFolder"), U"a", 0, top, U"a", 0, &error, nullptr));
    EXPECT_FALSE(mover.moveArt(folderOf("LinkedFolder"), U"a", top, U"a", true, &error));
    linkArtwork("L2");
    EXPECT_FALSE(mover.moveArt(top, U"L2", folderOf("LinkedFolder"), U"L2", true, &error));
    mover.rollbackMoveArt(top, U"L2", folderOf("LinkedFolder"), U"L2", true);
    EXPECT_TRUE(fs::exists(fixture.gallery() + "/L2.zef"));
}

TEST_F(ArtToolsTest, HostileNamesReachNothing) {
    makeArtwork(".", "Cat");
    ArtCopyTool copier(&tool);
    ArtRemoveTool remover(&tool);
    ArtRenameTool mover(&tool, nullptr);
    brelo::String error;
    for (const brelo::String& name : {brelo::String(U".."), brelo::String(U"../sentinel/a"), brelo::String(U"."),
                                      brelo::String(U"a\0b", 3), brelo::String(U"/tmp/x")}) {
        EXPECT_FALSE(remover.removeArt(top, name, &error));
        EXPECT_FALSE(copier.copyArt(top, U"Cat", 0, top, name, 0, &error, nullptr));
        EXPECT_FALSE(copier.copyArt(top, name, 0, top, U"New", 0, &error, nullptr));
        EXPECT_FALSE(mover.moveArt(top, U"Cat", top, name, true, &error));
        mover.rollbackMoveArt(top, U"Cat", top, name, true);
        EXPECT_FALSE(mover.moveArt(top, name, top, U"New", true, &error));
    }
    for (const char* folder : {"..", "../sentinel"}) {
        EXPECT_FALSE(remover.removeArt(folderOf(folder), U"a", &error));
        EXPECT_FALSE(copier.copyArt(top, U"Cat", 0, folderOf(folder), U"a", 0, &error, nullptr));
        EXPECT_FALSE(mover.moveArt(top, U"Cat", folderOf(folder), U"a", true, &error));
    }
    EXPECT_TRUE(complete(".", "Cat"));
}

TEST_F(ArtToolsTest, RenameMovesEverythingAndRollbackRestoresOneName) {
    makeArtwork(".", "Cat");
    ArtRenameTool mover(&tool, nullptr);
    brelo::String error;
    ASSERT_TRUE(mover.moveArt(top, U"Cat", folderOf("Pets"), U"Cat", false, &error)) << error.toUtf8();
    EXPECT_TRUE(complete("Pets", "Cat"));
    EXPECT_TRUE(gone(".", "Cat") || fs::exists(fixture.data() + "/art_Cat"));
    // A missing drawing file fails the move before anything moves.
    EXPECT_FALSE(mover.renameArt(top, U"Nothing", U"Else", true, &error));
    EXPECT_FALSE(error.empty());

    // Steps made to fail by a target in the way: the move reports that step, and the rollback
    // leaves the artwork complete under its old name only.
    struct Blocked {
        const char* inTheWay;
        const char32_t* key;
    };
    makeArtwork(".", "Dog");
    for (const Blocked& blocked : {Blocked{"Locked1/.thumbs", U"Property_RenameError_Thumbnail"},
                                   Blocked{"Locked2/Dog_editing", U"Property_RenameError_CreateEditingFolder"}}) {
        SCOPED_TRACE(blocked.inTheWay);
        writeFile(fixture.gallery() + "/" + blocked.inTheWay, "in the way");
        const brelo::File target = folderOf(fs::path(blocked.inTheWay).parent_path().string());
        EXPECT_FALSE(mover.moveArt(top, U"Dog", target, U"Dog", true, &error));
        brelo::String heading = brelo::StringUtil::localize(blocked.key);
        heading = heading.substr(0, heading.find(U'%'));
        EXPECT_EQ(error.substr(0, heading.size()), heading);
        mover.rollbackMoveArt(top, U"Dog", target, U"Dog", true);
        EXPECT_TRUE(complete(".", "Dog"));
        EXPECT_FALSE(fs::exists(fixture.gallery() + "/" + fs::path(blocked.inTheWay).parent_path().string() + "/Dog.zef"));
    }
    // A rename under a new name within the folder.
    ASSERT_TRUE(mover.renameArt(top, U"Dog", U"Hound", true, &error)) << error.toUtf8();
    EXPECT_TRUE(complete(".", "Hound", "Dog"));
    EXPECT_TRUE(gone(".", "Dog"));
    mover.rollbackRenameArt(top, U"Dog", U"Hound", true);
    EXPECT_TRUE(complete(".", "Dog"));
    EXPECT_TRUE(gone(".", "Hound"));
}

TEST_F(ArtToolsTest, FileOperations) {
    const std::string u = fixture.gallery();
    brelo::String error;
    EXPECT_TRUE(tool.moveFile(text(u + "/missing"), text(u + "/dest"), false, &error));
    writeFile(u + "/a", "a");
    writeFile(u + "/b", "b");
    EXPECT_FALSE(tool.moveFile(text(u + "/a"), text(u + "/b"), false, &error));
    EXPECT_EQ(error, brelo::StringUtil::localize(U"Brelo_Error_File_Move"));
    EXPECT_EQ(readFile(u + "/a"), "a");
    error = U"kept";
    EXPECT_FALSE(tool.moveDirectory(U"", text(u + "/x"), false, &error));
    EXPECT_EQ(error.toUtf8(), "kept");
    EXPECT_FALSE(tool.moveFile(U"", text(u + "/x"), false, &error));
    writeFile(u + "/A/x", "Ax");
    writeFile(u + "/A/y", "Ay");
    writeFile(u + "/B/x", "Bx");
    EXPECT_FALSE(tool.moveDirectory(text(u + "/A"), text(u + "/B"), false, &error));
    EXPECT_EQ(readFile(u + "/B/y"), "Ay");
    EXPECT_EQ(readFile(u + "/A/x"), "Ax");
    EXPECT_TRUE(tool.moveDirectory(text(u + "/A"), text(u + "/B"), true, &error));
    EXPECT_EQ(readFile(u + "/B/x"), "Ax");
    EXPECT_TRUE(tool.moveDirectory(text(u + "/B"), text(u + "/C/D"), false, &error));
    EXPECT_EQ(readFile(u + "/C/D/x"), "Ax");

    writeFile(u + "/T/list.dat", "l");
    writeFile(u + "/T/other", "o");
    writeFile(u + "/T/sub/deep", "d");
    const std::vector<brelo::String> kept = {U"list.dat"};
    EXPECT_TRUE(tool.removeDirectoryContents(text(u + "/T"), true, &kept, &error));
    EXPECT_TRUE(fs::exists(u + "/T/list.dat"));
    EXPECT_FALSE(fs::exists(u + "/T/other"));
    EXPECT_FALSE(tool.removeDirectory(text(u + "/a"), true, &error));
    EXPECT_TRUE(fs::exists(u + "/a"));
    EXPECT_FALSE(tool.removeDirectory(text(u + "/T"), false, &error));
    EXPECT_FALSE(tool.removeFile(text(u + "/T"), &error));
    EXPECT_TRUE(tool.removeDirectory(text(u + "/T"), true, &error));
    EXPECT_FALSE(fs::exists(u + "/T"));

    // Copies: without overwrite existing files stay and the rest is copied.
    writeFile(u + "/S/one", "1");
    writeFile(u + "/S/two", "2");
    writeFile(u + "/D/one", "old");
    std::vector<brelo::String> created;
    EXPECT_FALSE(tool.copyDirectory(text(u + "/S"), text(u + "/D"), false, true, &error, &created));
    EXPECT_EQ(readFile(u + "/D/one"), "old");
    EXPECT_EQ(readFile(u + "/D/two"), "2");
    EXPECT_EQ(created, std::vector<brelo::String>{text(u + "/D/two")});
    EXPECT_TRUE(tool.copyDirectory(text(u + "/S"), text(u + "/D"), true, true, &error, nullptr));
    EXPECT_EQ(readFile(u + "/D/one"), "1");
    EXPECT_TRUE(tool.copyFile(text(u + "/none"), text(u + "/n2"), false, false, &error, nullptr));
    EXPECT_FALSE(fs::exists(u + "/n2"));

    // Every item counts but the cloud thumbnail; in Downloads only the drawing file and the
    // list thumbnail.
    int64_t expected = 0;
    for (const std::string& file : makeArtwork("Sized", "S")) {
        expected += file.find("cloud_") == std::string::npos ? static_cast<int64_t>(fs::file_size(file)) : 0;
    }
    EXPECT_EQ(tool.getArtDataSize(folderOf("Sized"), U"S", 0, &error), expected) << error.toUtf8();
    writeFile(u + "/Downloads/D.zef", "12345");
    writeFile(u + "/Downloads/D.mp4", "123");
    EXPECT_EQ(tool.getArtDataSize(ArtTool::getDownloadsDirectory(), U"D", 0, &error), 5) << error.toUtf8();
    EXPECT_EQ(tool.getArtDataSize(top, U"", 0, &error), -1);
}

}  // namespace
}  // namespace veskpaint::test
