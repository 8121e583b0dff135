#include "veskpaint/gallery/ArtTool.h"

#include <gtest/gtest.h>

#include "brelo/io/File.h"

namespace veskpaint {
namespace {

// A store whose base directories are fixed, so that paths can be compared exactly.
class FixedArtTool : public ArtTool {
public:
    FixedArtTool(brelo::String user, brelo::String data) : ArtTool(0), user(std::move(user)), data(std::move(data)) {}

protected:
    brelo::String getUserDirectoryPath() const override { return user; }
    brelo::String getApplicationDataDirectoryPath() const override { return data; }

private:
    brelo::String user;
    brelo::String data;
};

TEST(ArtToolTest, PathsOfAnArtworkAndItsSideFiles) {
    FixedArtTool tool(U"/u", U"/a");
    const brelo::File top(brelo::String(U"."));
    const brelo::File sketches(brelo::String(U"Sketches"));
    const brelo::File downloads(brelo::String(U"Downloads/Inner"));
    struct Case {
        brelo::String actual;
        const char* expected;
    };
    const Case cases[] = {
        {tool.getZefFilePath(top, U"a"), "/u/a.zef"},
        {tool.getZefFilePath(sketches, U"a"), "/u/Sketches/a.zef"},
        {tool.getEditingDirectoryPath(sketches, U"A"), "/u/Sketches/A_editing"},
        {tool.getRedoFilePath(sketches, U"A"), "/u/Sketches/A_editing/redo.zredo"},
        {tool.getEditingMetaInfoFilePath(sketches, U"A", false), "/u/Sketches/A_editing/meta_info.zinfo"},
        {tool.getEditingMetaInfoFilePath(sketches, U"A", true), "/u/Sketches/A_editing/meta_info.zinfo.tmp"},
        {tool.getCacheDirectoryPath(top, U"A"), "/a/art_A"},
        {tool.getCacheDirectoryPath(downloads, U"A"), "/a/local_A"},
        {tool.getLayerFilePath(top, U"A", 12, false), "/a/art_A/layer_12.img"},
        {tool.getLayerFilePath(top, U"A", 12, true), "/a/art_A/layer_12.tmp"},
        {tool.getCacheMetaInfoFilePath(top, U"A"), "/a/art_A/meta_info.zinfo"},
        {tool.getUndoCacheFilePath(top, U"A", U"Head", 1, false), "/a/art_A/undoHead.img"},
        {tool.getUndoCacheFilePath(top, U"A", U"Head", 4, false), "/u/A_editing/undoHead.img"},
        {tool.getUndoCacheFilePath(top, U"A", U"Head", 2, false), "/a/art_A/undo_v2_Head.img"},
        {tool.getUndoCacheFilePath(top, U"A", U"Head", 5, true), "/u/A_editing/undo_v5_Head.tmp"},
        {tool.getUndoCacheFilePath(top, U"A", U"0", 5, false), "/u/A_editing/undo_v5_0.img"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.actual.toUtf8(), c.expected);
    }
}

TEST(ArtToolTest, NoPathWithoutNameOrBaseDirectory) {
    FixedArtTool tool(U"/u", U"/a");
    FixedArtTool bare(U"", U"");
    const brelo::File top(brelo::String(U"."));
    EXPECT_TRUE(tool.getZefFilePath(top, U"").empty());
    EXPECT_TRUE(tool.getRedoFilePath(top, U"").empty());
    EXPECT_TRUE(tool.getEditingMetaInfoFilePath(top, U"", false).empty());
    EXPECT_TRUE(tool.getUndoCacheFilePath(top, U"", U"0", 5, false).empty());
    EXPECT_TRUE(bare.getZefFilePath(top, U"a").empty());
    EXPECT_TRUE(bare.getLayerFilePath(top, U"a", 1, false).empty());
    EXPECT_TRUE(bare.getUndoCacheFilePath(top, U"a", U"0", 5, false).empty());
}

}  // namespace
}  // namespace veskpaint
