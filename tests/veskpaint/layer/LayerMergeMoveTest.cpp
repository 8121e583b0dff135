#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "tests/veskpaint/layer/LayerImageTestSupport.h"
#include "veskpaint/layer/SelectionLayer.h"

namespace veskpaint::test {
namespace {

constexpr int32_t kW = 12;
constexpr int32_t kH = 16;

class LayerMergeMoveTest : public LayerGlTest {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        makeManager(kW, kH);
        manager->setCanvasBackgroundColor(brelo::Color(255, 255, 255, 255));
        bottom = addLayer(manager->getCanvasLayer(), patternPixels(kW, kH, 1, 40));
        folder = addFolder(manager->getCanvasLayer());
        inner = addFolder(folder);
        addLayer(inner, patternPixels(kW, kH, 2, 60));
        addLayer(folder, patternPixels(kW, kH, 3, 70))->setOperator(2);
        folder->setAlpha(0.75f);
        folder->setName(U"group");
        top = addLayer(manager->getCanvasLayer(), patternPixels(kW, kH, 4, 90));
    }

    Layer* bottom = nullptr;
    LayerFolder* folder = nullptr;
    LayerFolder* inner = nullptr;
    Layer* top = nullptr;
};

TEST_F(LayerMergeMoveTest, MergedFolderShowsTheSameCanvasAndKeepsItsRecord) {
    manager->composeCanvas(brelo::ComposeBlendType(0), ClippingsInComposeType(0));
    const Pixels before = readCanvas();
    const int32_t id = folder->getLayerId();
    const int32_t count = manager->getLayerCount();

    Layer* merged = manager->mergeFolder(folder);
    ASSERT_NE(merged, nullptr);
    EXPECT_FALSE(merged->isFolder());
    EXPECT_EQ(merged->getLayerId(), id);
    EXPECT_EQ(merged->getName(), brelo::String(U"group"));
    EXPECT_EQ(merged->getAlpha(), 0.75f);
    EXPECT_EQ(manager->getLayerIndex(merged), 1);
    EXPECT_EQ(manager->getLayerCount(), count - 3);

    manager->composeCanvas(brelo::ComposeBlendType(0), ClippingsInComposeType(0));
    const Pixels after = readCanvas();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_LE(std::abs(before[i] - after[i]), 2) << "byte " << i;
    }
}

TEST_F(LayerMergeMoveTest, MergeWithASelectionKeepsOnlyTheSelectedPart) {
    SelectionLayer* selection = manager->getSelectionLayer();
    const brelo::Rectangle area(2.0f, 3.0f, 5.0f, 6.0f);
    selection->fillColor(area, brelo::Color(255, 255, 255, 255));
    Layer* merged = manager->mergeFolder(inner);
    ASSERT_NE(merged, nullptr);
    const Pixels pixels = merged->readPixelsTopDown();
    const Pixels source = patternPixels(kW, kH, 2, 60);
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
            const bool inside = x >= 2 && x < 7 && y >= 3 && y < 9;
            EXPECT_EQ(pixels[i + 3], inside ? source[i + 3] : 0) << x << "," << y;
        }
    }
}

TEST_F(LayerMergeMoveTest, NestedFolderBehindAnotherFolderIsReplacedInPlace) {
    // A folder searched first that does not hold the merged one must not swallow the result.
    LayerFolder* first = addFolder(manager->getCanvasLayer());
    addLayer(first, patternPixels(kW, kH, 9, 50));
    manager->moveLayer(first, nullptr, manager->getCanvasLayer());
    ASSERT_EQ(manager->getCanvasLayer()->getRawChildren().front(), first);
    const int32_t id = inner->getLayerId();
    Layer* merged = manager->mergeFolder(inner);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(manager->getLayerById(id), merged);
    EXPECT_EQ(merged->getParentFolder(), folder);
}

TEST_F(LayerMergeMoveTest, FolderWithoutLayersIsNotMerged) {
    LayerFolder* empty = addFolder(manager->getCanvasLayer());
    addFolder(empty);
    EXPECT_EQ(manager->mergeFolder(empty), nullptr);
    EXPECT_EQ(manager->mergeFolder(nullptr), nullptr);
    EXPECT_EQ(manager->getFolderById(empty->getLayerId()), empty);
}

TEST_F(LayerMergeMoveTest, MovedLayerLandsAboveItsNeighbourOrAtTheBottom) {
    const std::vector<Layer*> children = folder->getRawChildren();
    manager->moveLayer(top, inner, folder);
    EXPECT_EQ(top->getParentFolder(), folder);
    EXPECT_EQ(top->getSiblingLayer(-1), inner);

    manager->moveLayer(bottom, top /* not a child of inner */, inner);
    EXPECT_EQ(bottom->getParentFolder(), inner);
    EXPECT_EQ(inner->getRawChildren().front(), bottom);

    // A folder does not move into itself.
    manager->moveLayer(folder, nullptr, inner);
    EXPECT_EQ(folder->getParentFolder(), manager->getCanvasLayer());
}

TEST_F(LayerMergeMoveTest, CanvasBackgroundQuestions) {
    EXPECT_TRUE(manager->hasOpaqueCanvasBackground(true));
    EXPECT_FALSE(manager->hasOpaqueCanvasBackground(false));
    EXPECT_FALSE(manager->hasCanvasPaper(true));
    manager->setCanvasBackgroundColor(brelo::Color(255, 255, 255, 0));
    EXPECT_FALSE(manager->hasOpaqueCanvasBackground(true));
    manager->setCanvasPaperType(3);
    EXPECT_TRUE(manager->hasOpaqueCanvasBackground(true));
    EXPECT_TRUE(manager->hasCanvasPaper(true));
    EXPECT_FALSE(manager->hasCanvasPaper(false));

    LayerManager bare;
    EXPECT_TRUE(bare.hasOpaqueCanvasBackground(true));
    EXPECT_FALSE(bare.hasCanvasPaper(true));
    EXPECT_TRUE(LayerManager::isSelectionToolType(4));
    EXPECT_TRUE(LayerManager::isSelectionToolType(5));
    EXPECT_FALSE(LayerManager::isSelectionToolType(3));
}

}  // namespace
}  // namespace veskpaint::test
