#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/Scrollbar.h"
#include "brelo/ui/widget/GridControl.h"
#include "brelo/ui/widget/GridControlItemListener.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {
namespace {

// Solid items of 32 x 32: the last of each row red, the others green.
class SolidItems : public GridControlItemListener {
public:
    explicit SolidItems(int count) : count(count) {}
    int getGridItemCount(GridControl*) override { return count; }
    Vector getGridItemSize(GridControl*, int) override { return {32.0f, 32.0f}; }
    std::unique_ptr<Component> createGridItem(GridControl*, int index, Component* reusable, bool) override {
        auto item = std::make_unique<Control>(index);
        item->setBackgroundColor(index % 2 == 1 ? Color(255, 0, 0, 255) : Color(0, 255, 0, 255));
        return item;
    }
    int getGridItemAlignment(GridControl*, int, Component*) override { return 5; }
    int count;
};

// Draws on a fresh GL state over the shared headless context and reads pixels back.
class GridControlDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        DrawingShaderRegistration::registerShaderClasses();
        GlTestContext::makeCurrent();
        bindTestGlState(true);
    }
    void TearDown() override { GlState::destroyInstance(); }

    static std::vector<uint8_t> pixelAt(int x, int y) {
        return readBoundPixels(x, GlTestContext::kPbufferSize - 1 - y, 1, 1);
    }
};

TEST_F(GridControlDrawTest, AChildrenMatrixOfHalfScaleDrawsItemsAtHalfTheirPositions) {
    SolidItems items(4);
    GridControl grid(1);
    grid.setSize(64.0f, 64.0f, false);
    grid.setItemsPerLine(2);
    grid.setItemListener(&items, true);
    Matrix half;
    half.setScale(0.5f, 0.5f);
    grid.setChildrenMatrix(half);
    grid.drawWithCache();
    // Item 3 (red) lies at (32, 32) and is drawn at (16, 16), 16 wide.
    EXPECT_TRUE(pixelsNear(pixelAt(24, 24), solidPixels(1, 1, 255, 0, 0, 0), 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(8, 8), solidPixels(1, 1, 0, 255, 0, 0), 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(24, 8), solidPixels(1, 1, 255, 0, 0, 0), 1, 1));
    // Nothing beyond half the grid.
    EXPECT_TRUE(pixelsNear(pixelAt(40, 40), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(48, 8), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
}

TEST_F(GridControlDrawTest, TheDraggedItemLiesOverTheScrollBar) {
    SolidItems items(12);
    GridControl grid(1);
    grid.setSize(64.0f, 64.0f, false);
    grid.setItemsPerLine(2);
    grid.setItemListener(&items, true);
    grid.layoutIfNeeded();
    Scrollbar* bar = grid.getVerticalScrollbar();
    ASSERT_NE(nullptr, bar);
    grid.setScrollbarColor(Color(0, 0, 255, 255));
    bar->setVisible(true, true);
    bar->setAlpha(1.0f);
    grid.drawWithCache();
    // The bar lies at the right edge, over item 1 (red).
    const std::vector<uint8_t> underBar = pixelAt(56, 8);
    EXPECT_FALSE(pixelsNear(underBar, solidPixels(1, 1, 255, 0, 0, 0), 1, 8));

    // Item 0 (green) picked up and carried over the bar.
    Component* item = grid.getItemComponent(0);
    grid.beginDrag(item, Vector(16.0f, 16.0f));
    ASSERT_EQ(item, grid.getDraggedItem());
    item->setPosition(40.0f, 0.0f, true);
    bindTestGlState(true);
    grid.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(56, 8), solidPixels(1, 1, 0, 255, 0, 0), 1, 1));
    // Its own cell holds the hidden placeholder: nothing drawn there.
    EXPECT_TRUE(pixelsNear(pixelAt(8, 8), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    grid.cancelDrag();
}

}  // namespace
}  // namespace brelo::test
