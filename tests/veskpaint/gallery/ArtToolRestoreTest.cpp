#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "brelo/thread/ThreadManager.h"
#include "brelo/util/StringUtil.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/gallery/ArtRenameTool.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileFixType.h"
#include "veskpaint/vectorfile/PaintVectorFileManager.h"
#include "veskpaint/vectorfile/PaintVectorFileScope.h"

namespace veskpaint::test {
namespace {

class ArtToolRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        manager = std::make_unique<PaintVectorFileManager>();
        art->setArtName(U"Art", false);
    }
    void TearDown() override {
        tool.setPaintVectorFileManager(nullptr);
        manager.reset();
        brelo::ThreadManager::getInstance()->joinAllThreads();
        brelo::ThreadManager::terminate();
    }

    brelo::testing::RecordingCallback callback;
    GalleryFixture fixture;
    ArtTool& tool = *fixture.tool;
    std::unique_ptr<PaintVectorFileManager> manager;
    std::shared_ptr<ArtInfoSubChunk> art = std::make_shared<ArtInfoSubChunk>();
    const brelo::File top = ArtTool::getRootDirectory();
};

TEST_F(ArtToolRestoreTest, ChecksThatCannotBeMadeSaySo) {
    bool canCheck = true;
    brelo::String error;
    // A cloud-only artwork is never checked, and canCheck stays as it was.
    art->setArtFlag(ArtTool::kArtFlagNotDownloaded, false);
    EXPECT_FALSE(tool.isArtNeedRestore(top, art, true, &canCheck, &error));
    EXPECT_TRUE(canCheck);
    EXPECT_TRUE(error.empty());
    art->setArtFlag(0, false);
    EXPECT_FALSE(tool.isZefFileNeedRestore(top, 1, U"/x.zef", art, false, &canCheck, &error));
    EXPECT_FALSE(canCheck);
    EXPECT_EQ(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
    canCheck = true;
    EXPECT_FALSE(tool.isArtNeedRestore(top, nullptr, false, &canCheck, &error));
    EXPECT_FALSE(canCheck);
    // Without the drawing-file manager nothing can be opened.
    if (!tool.isCurrentStorageWritable()) {
        GTEST_SKIP() << "storage 0 is not writable here";
    }
    canCheck = true;
    writeFile(fixture.gallery() + "/Art.zef", "not a drawing file");
    EXPECT_FALSE(tool.isArtNeedRestore(top, art, false, &canCheck, &error));
    EXPECT_FALSE(canCheck);
    // A file that is no drawing file at all cannot be checked, or needs restoring.
    tool.setPaintVectorFileManager(manager.get());
    canCheck = true;
    const bool needs = tool.isArtNeedRestore(top, art, true, &canCheck, &error);
    EXPECT_TRUE(needs || !canCheck);
    EXPECT_EQ(readFile(fixture.gallery() + "/Art.zef"), "not a drawing file");
    // A hostile art name forms no path.
    art->setArtName(U"../sentinel/a", false);
    canCheck = true;
    EXPECT_FALSE(tool.isArtNeedRestore(top, art, true, &canCheck, &error));
    EXPECT_FALSE(canCheck);
}

// A renamed drawing file carries its new name in its meta information, and a sound file
// needs no restoring.
TEST_F(ArtToolRestoreTest, RenameRewritesTheStoredName) {
    if (!tool.isCurrentStorageWritable()) {
        GTEST_SKIP() << "storage 0 is not writable here";
    }
    const std::string path = fixture.gallery() + "/Cat.zef";
    writeFile(path, "");
    {
        PaintVectorFile file(&tool, top, text(path), art, PaintVectorFileFixType::None, nullptr);
        file.createCanvas(100.0, 1400, 300, 200, U"ID", U"Cat", U"me", 140000, 140000, ArtType::Illustration, nullptr,
                          nullptr);
        file.close();
    }
    tool.setPaintVectorFileManager(manager.get());
    art->setArtName(U"Cat", false);
    bool canCheck = true;
    brelo::String error;
    EXPECT_FALSE(tool.isArtNeedRestore(top, art, false, &canCheck, &error)) << error.toUtf8();
    EXPECT_TRUE(canCheck);

    ArtRenameTool renamer(&tool, manager.get());
    ASSERT_TRUE(renamer.renameArt(top, U"Cat", U"Kitten", false, &error)) << error.toUtf8();
    EXPECT_FALSE(std::filesystem::exists(path));
    const brelo::String moved = text(fixture.gallery() + "/Kitten.zef");
    PaintVectorFileScope reopened = manager->requestOpen(&tool, moved, nullptr);
    ASSERT_TRUE(reopened);
    ASSERT_NE(reopened->getMetaInfoChunk(), nullptr);
    EXPECT_EQ(reopened->getMetaInfoChunk()->ArtName.toUtf8(), "Kitten");
}

}  // namespace
}  // namespace veskpaint::test
