#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "brelo/util/StringUtil.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileFixType.h"

namespace veskpaint::test {
namespace {

class ArtToolChecksTest : public ::testing::Test {
protected:
    GalleryFixture fixture;
    ArtTool& tool = *fixture.tool;
    const brelo::File top = ArtTool::getRootDirectory();
};

TEST_F(ArtToolChecksTest, DrawingFilesCountOnlyWhenThereAndNotEmpty) {
    writeFile(fixture.gallery() + "/Full.zef", "x");
    writeFile(fixture.gallery() + "/Empty.zef", "");
    brelo::String error;
    EXPECT_TRUE(tool.existsZefFile(top, U"Full", &error));
    EXPECT_FALSE(tool.existsZefFile(top, U"Empty", &error));
    EXPECT_FALSE(tool.existsZefFile(top, U"Missing", &error));
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(tool.existsZefFile(top, U"", &error));
    EXPECT_EQ(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
    // The sentinel's drawing file is never reached by a name or a folder.
    error.clear();
    EXPECT_FALSE(tool.existsZefFile(top, U"../sentinel/a", &error));
    EXPECT_FALSE(tool.existsZefFile(brelo::File(U"../sentinel"), U"a", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ArtToolChecksTest, FolderTreesAreSearchedWithoutFollowingLinks) {
    brelo::String error;
    EXPECT_FALSE(tool.containsZefFile(top, 0, &error));
    EXPECT_TRUE(error.empty());
    // Only empty drawings, a drawing in a hidden folder, one in a reserved folder, one behind a link.
    writeFile(fixture.gallery() + "/A/Empty.zef", "");
    writeFile(fixture.gallery() + "/A/.hidden/Art.zef", "x");
    writeFile(fixture.gallery() + "/A/note.zef.txt", "x");
    std::filesystem::create_symlink(fixture.sentinel(), fixture.gallery() + "/A/link");
    EXPECT_FALSE(tool.containsZefFile(top, 0, &error));
    EXPECT_TRUE(error.empty());
    writeFile(fixture.gallery() + "/A/B/C/Deep.zef", "x");
    EXPECT_TRUE(tool.containsZefFile(top, 0, &error));
    EXPECT_TRUE(tool.containsZefFile(brelo::File(U"A/B"), 0, &error));
    EXPECT_FALSE(tool.containsZefFile(brelo::File(U"../sentinel"), 0, &error));
    EXPECT_TRUE(fixture.sentinelIntact());
}

TEST_F(ArtToolChecksTest, LayersLeaveOutFoldersAndTheSelection) {
    EXPECT_EQ(ArtTool::countLayers(nullptr), 0);
    const std::string path = fixture.gallery() + "/L.zef";
    writeFile(path, "");
    auto art = std::make_shared<ArtInfoSubChunk>();
    art->setArtName(U"L", false);
    PaintVectorFile file(&tool, top, text(path), art, PaintVectorFileFixType::None, nullptr);
    EXPECT_EQ(ArtTool::countLayers(&file), 0);
    file.createCanvas(1.0, 1400, 10, 10, U"ID", U"L", U"me", 140000, 140000, ArtType::Illustration, nullptr, nullptr);
    MetaInfoChunk::NodeList nodes;
    for (int32_t id : {-1, 1, 2}) {
        auto layer = std::make_unique<LayerSubChunk>();
        layer->LayerID = id;
        nodes.push_back(std::move(layer));
    }
    auto folder = std::make_unique<LayerSubChunk>();
    folder->LayerID = 3;
    folder->setKind(LayerKind::Folder);
    nodes.push_back(std::move(folder));
    file.getMetaInfoChunk()->setNodeList(std::move(nodes));
    EXPECT_EQ(ArtTool::countLayers(&file), 2);
    file.close();
}

}  // namespace
}  // namespace veskpaint::test
