#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/brelo/ui/table/TableTestSupport.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {
namespace {

struct Rgb {
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

constexpr Rgb kItemGrey{0xE8, 0xE8, 0xE8};
constexpr Rgb kSelectionBlue{0xD5, 0xE2, 0xF5};
constexpr Rgb kClear{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

// A 60 x 60 table drawn on the headless GL surface and read back from the top left. The
// user-interface blending keeps the surface's alpha, so only colours are compared.
class TableDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        DrawingShaderRegistration::registerShaderClasses();
        GlTestContext::makeCurrent();
        bindTestGlState(true);
        table = std::make_unique<TableControl>(1, 0.0f, 0.0f, 60.0f, 60.0f);
        // No scroll-edge shading over the rows.
        table->setIsScrollEnabled(false);
        table->setEventListener(&listener);
    }

    void TearDown() override {
        table.reset();
        GlState::destroyInstance();
    }

    void draw() {
        GlState* gl = GlState::getInstance();
        gl->setClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl->clear(GlState::kClearColor);
        table->drawWithCache();
    }

    static void expectPixel(int x, int y, Rgb expected) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
        std::vector<uint8_t> pixel = readBoundPixels(x, GlTestContext::kPbufferSize - 1 - y, 1, 1);
        pixel[3] = 0;
        EXPECT_TRUE(pixelsNear(pixel, solidPixels(1, 1, expected.r, expected.g, expected.b, 0), 1, 1));
    }

    TableRow* addRow(int32_t id, float height, float spacing = 0.0f) {
        return table->addRow(itemRow(id, 60.0f, height, spacing)).get();
    }

    TableLog log;
    RecordingTableListener listener{&log};
    std::unique_ptr<TableControl> table;
};

TEST_F(TableDrawTest, SeparatorsSitBelowEachRowsSpacingAndTheBottomLineUnderTheLast) {
    table->setSeparatorWidth(1.0f);
    table->setSeparatorColor(Color(255, 0, 0, 255));
    table->setIsBottomLineVisible(true);
    table->setBottomLineColor(Color(0, 0, 255, 255));
    addRow(1, 10.0f, 4.0f);
    addRow(2, 10.0f);
    addRow(3, 10.0f);
    draw();
    expectPixel(30, 5, kItemGrey);
    expectPixel(30, 12, kClear);
    expectPixel(30, 14, kRed);
    expectPixel(30, 20, kItemGrey);
    expectPixel(30, 25, kRed);
    expectPixel(30, 30, kItemGrey);
    expectPixel(30, 36, kBlue);
    expectPixel(30, 40, kClear);
}

TEST_F(TableDrawTest, TheBottomLineAndSeparatorsFollowTheContentWhenItScrolls) {
    table->setSeparatorWidth(1.0f);
    table->setSeparatorColor(Color(255, 0, 0, 255));
    table->setIsBottomLineVisible(true);
    table->setBottomLineColor(Color(0, 0, 255, 255));
    for (int i = 1; i <= 8; ++i) {
        addRow(i, 10.0f);
    }
    table->layoutIfNeeded();
    EXPECT_FLOAT_EQ(88.0f, table->getScrollContentHeight());
    table->setScrollOffsetY(28.0f, false, true);
    draw();
    // Content rows start every 11: the fourth row's separator at 43 is at 15 on screen.
    expectPixel(30, 14, kItemGrey);
    expectPixel(30, 15, kRed);
    expectPixel(30, 59, kBlue);
}

TEST_F(TableDrawTest, TheHighlightShowsSelectionAndPressNeverOnUnselectableOrSpacerRows) {
    TableItem* selected = addRow(1, 10.0f)->getItem(0);
    TableItem* pressed = addRow(2, 10.0f)->getItem(0);
    TableItem* unselectable = addRow(3, 10.0f)->getItem(0);
    TableItem* spacer = addRow(4, 10.0f)->getItem(0);
    TableItem* hidden = addRow(5, 10.0f)->getItem(0);
    table->setSelectedItem(selected, false, false);
    pressed->setIsPressed(true);
    unselectable->setIsSelected(true);
    unselectable->setIsSelectable(false);
    unselectable->setIsPressed(true);
    spacer->setIsSpacer(true);
    spacer->setIsSelectable(false);
    spacer->setBackgroundColor(Color(0, 0, 0, 0));
    spacer->setIsPressed(true);
    // A transparent selection colour hides the highlight.
    hidden->setSelectionColor(Color(255, 0, 0, 0));
    hidden->setIsSelected(true);
    draw();
    expectPixel(30, 5, kSelectionBlue);
    expectPixel(30, 15, kWhite);
    expectPixel(30, 25, kItemGrey);
    expectPixel(30, 35, kClear);
    expectPixel(30, 45, kItemGrey);
}

TEST_F(TableDrawTest, ALiftedRowIsDrawnAboveTheOthers) {
    TableRow* lifted = addRow(1, 10.0f);
    TableRow* other = addRow(2, 10.0f);
    lifted->getItem(0)->setBackgroundColor(Color(255, 0, 0, 255));
    other->getItem(0)->setBackgroundColor(Color(0, 255, 0, 255));
    table->layoutIfNeeded();
    lifted->setY(5.0f, true);
    draw();
    expectPixel(30, 12, kGreen);
    lifted->setIsLifted(true);
    draw();
    expectPixel(30, 12, kRed);
    expectPixel(30, 17, kGreen);
}

// The shadow's nine sprites, registered at their ids over one opaque white texture.
class TableShadowDrawTest : public TableDrawTest {
protected:
    void SetUp() override {
        TableDrawTest::SetUp();
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(white.data(), Vector(4.0f, 4.0f));
        for (int i = 0; i < 9; ++i) {
            SpriteManager::getInstance()->registerSprite(TableRow::kShadowFirstSprite + i, texture.get(), 1.0f, 1.0f,
                                                         2.0f, 2.0f, 1, 0, 0, 1.0f);
        }
    }

    void TearDown() override {
        for (int i = 0; i < 9; ++i) {
            SpriteManager::getInstance()->removeSprite(TableRow::kShadowFirstSprite + i);
        }
        table.reset();
        texture.reset();
        TableDrawTest::TearDown();
    }

    // The texture reads its pixels when it is first drawn.
    std::vector<uint8_t> white = std::vector<uint8_t>(4 * 4 * 4, 255);
    std::unique_ptr<Texture> texture;
};

TEST_F(TableShadowDrawTest, TheDraggedRowAndItsShadowLieAboveTheOtherRows) {
    TableRow* dragged = addRow(1, 10.0f);
    TableRow* other = addRow(2, 10.0f);
    addRow(3, 10.0f);
    dragged->getItem(0)->setBackgroundColor(Color(255, 0, 0, 255));
    other->getItem(0)->setBackgroundColor(Color(0, 255, 0, 255));
    ASSERT_TRUE(dragged->beginDrag());
    dragged->moveDrag(Vector(0.0f, 5.0f), false);
    EXPECT_FLOAT_EQ(5.0f, dragged->getY());
    draw();
    expectPixel(30, 12, kRed);
    // Around the lifted row its half-opaque shadow lies over the row below.
    {
        SCOPED_TRACE("shadow");
        std::vector<uint8_t> pixel = readBoundPixels(30, GlTestContext::kPbufferSize - 1 - 17, 1, 1);
        EXPECT_NEAR(127, pixel[0], 4);
        EXPECT_EQ(255, pixel[1]);
        EXPECT_NEAR(127, pixel[2], 4);
    }
    dragged->cancelDrag();
    draw();
    expectPixel(30, 17, kGreen);
}

TEST_F(TableDrawTest, DrawingReportsRowsScrollingIntoAndOutOfView) {
    for (int i = 1; i <= 10; ++i) {
        addRow(i, 20.0f);
    }
    draw();
    EXPECT_EQ((TableLog{"shown:r1", "shown:r2", "shown:r3"}), log);
    log.clear();
    draw();
    EXPECT_TRUE(log.empty());
    table->setScrollOffsetY(30.0f, false, true);
    draw();
    EXPECT_EQ((TableLog{"hidden:r1", "shown:r4", "shown:r5"}), log);
    log.clear();
    // A row whose visible flag is cleared is not reported, and is shown again when it returns.
    table->getRow(2)->setVisible(false, true);
    draw();
    EXPECT_EQ((TableLog{"shown:r6"}), log);
    log.clear();
    table->getRow(2)->setVisible(true, true);
    draw();
    EXPECT_EQ((TableLog{"shown:r3", "hidden:r6"}).size(), log.size());
    EXPECT_EQ("hidden:r6", log.front());
    EXPECT_EQ("shown:r3", log.back());
    log.clear();
    table->resetOnScreenRows();
    draw();
    EXPECT_EQ(4u, log.size());
}

}  // namespace
}  // namespace brelo::test
