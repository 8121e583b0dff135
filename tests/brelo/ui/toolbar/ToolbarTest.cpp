#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/toolbar/BarItem.h"
#include "brelo/ui/toolbar/Toolbar.h"
#include "brelo/ui/toolbar/ToolbarItemLayoutObserver.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

using ToolbarTest = BasicControlDrawTest;

// One item of a scripted bar: a plain item of a size, or a flexible space (width < 0).
struct ScriptItem {
    float width;
    float height;
};
constexpr ScriptItem kFlex{-1.0f, 0.0f};

struct Placed {
    float x;
    float y;
    float width;
    float height;
};

void fillToolbar(Toolbar& bar, const std::vector<ScriptItem>& script) {
    int id = 1;
    for (const ScriptItem& item : script) {
        if (item.width < 0.0f) {
            bar.addBarItem(std::make_unique<BarItem>(BarItemKind::FlexibleSpace));
        } else {
            bar.addBarItem(std::make_unique<BarItem>(id++, 0.0f, 0.0f, item.width, item.height));
        }
    }
}

void expectPlaced(const Toolbar& bar, const std::vector<Placed>& expected) {
    ASSERT_EQ(bar.getBarItemCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "item " << i);
        const BarItem* item = bar.getBarItem(static_cast<int>(i));
        EXPECT_FLOAT_EQ(item->getX(), expected[i].x);
        EXPECT_FLOAT_EQ(item->getY(), expected[i].y);
        EXPECT_FLOAT_EQ(item->getWidth(), expected[i].width);
        EXPECT_FLOAT_EQ(item->getHeight(), expected[i].height);
    }
}

TEST_F(ToolbarTest, RowsShareFreeRoomAmongFlexibleGroupsAndWrapWhatDoesNotFit) {
    struct Case {
        const char* name;
        float width;
        int rowSpacing;
        std::vector<ScriptItem> script;
        std::vector<Placed> placed;
    };
    const Case cases[] = {
        {"one space between two items", 300.0f, 0, {{100, 40}, kFlex, {100, 40}},
         {{0, 0, 100, 40}, {100, 0, 100, 40}, {200, 0, 100, 40}}},
        {"two groups, the second of two spaces", 300.0f, 0,
         {{100, 40}, kFlex, {50, 40}, kFlex, kFlex, {50, 40}},
         {{0, 0, 100, 40}, {100, 0, 50, 40}, {150, 0, 50, 40}, {200, 0, 50, 40}, {250, 0, 0, 40}, {250, 0, 50, 40}}},
        {"an odd free room gives the rest to the last group", 301.0f, 0, {{100, 40}, kFlex, {50, 40}, kFlex, {50, 40}},
         {{0, 0, 100, 40}, {100, 0, 50, 40}, {150, 0, 50, 40}, {200, 0, 51, 40}, {251, 0, 50, 40}}},
        {"a space before every item pushes them right", 300.0f, 0, {kFlex, {60, 30}},
         {{0, 0, 240, 30}, {240, 0, 60, 30}}},
        {"three items of 120 wrap into two rows", 300.0f, 6, {{120, 30}, {120, 40}, {120, 20}},
         {{0, 5, 120, 30}, {120, 0, 120, 40}, {0, 46, 120, 20}}},
        {"an item wider than the bar leaves an empty first row", 300.0f, 7, {{350, 30}, {40, 20}},
         {{0, 7, 350, 30}, {0, 44, 40, 20}}},
        {"short items are centred in their row", 300.0f, 0, {{50, 20}, {50, 40}}, {{0, 10, 50, 20}, {50, 0, 50, 40}}},
        {"free room of a wrapped row is measured against the whole width", 300.0f, 0,
         {{200, 40}, {150, 40}, kFlex, {50, 40}},
         {{0, 0, 200, 40}, {0, 40, 150, 40}, {150, 40, 100, 40}, {250, 40, 50, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Toolbar bar(9, 0.0f, 0.0f, c.width, 100.0f);
        bar.setRowSpacing(c.rowSpacing);
        fillToolbar(bar, c.script);
        expectPlaced(bar, c.placed);
    }
}

TEST_F(ToolbarTest, ColumnsAreRowsWithTheAxesExchanged) {
    Toolbar bar(9, 0.0f, 0.0f, 100.0f, 300.0f);
    bar.setIsVertical(true);
    bar.setRowSpacing(4);
    fillToolbar(bar, {{40, 100}, kFlex, {20, 50}, {30, 120}, {10, 200}});
    // Column 0: 40x100, space, 20x50, 30x120 (sum 270, free 30); column 1: the 200 high item.
    expectPlaced(bar, {{0, 0, 40, 100}, {15, 100, 10, 30}, {10, 130, 20, 50}, {5, 180, 30, 120}, {44, 0, 10, 200}});
}

TEST_F(ToolbarTest, TheContentAreaBoundsTheRows) {
    Toolbar bar(9, 0.0f, 0.0f, 320.0f, 100.0f);
    bar.setPadding(0.0f, 10.0f);
    fillToolbar(bar, {{100, 40}, kFlex, {100, 40}, {150, 40}});
    // 300 wide content: the last item wraps, and the space takes the first row's 100.
    expectPlaced(bar, {{0, 0, 100, 40}, {100, 0, 100, 40}, {200, 0, 100, 40}, {0, 40, 150, 40}});
}

TEST_F(ToolbarTest, ItemsComeAndGoInBarOrderAndTheBarLaysOutAtOnce) {
    Toolbar bar(9, 0.0f, 0.0f, 300.0f, 40.0f);
    EXPECT_EQ(bar.addBarItem(nullptr).get(), nullptr);
    EXPECT_EQ(bar.insertBarItem(0, nullptr).get(), nullptr);
    EXPECT_EQ(bar.getBarItemCount(), 0);

    Weak<BarItem> a = bar.addBarItem(std::make_unique<BarItem>(1, 0.0f, 0.0f, 50.0f, 40.0f));
    Weak<BarItem> c = bar.addBarItem(std::make_unique<BarItem>(3, 0.0f, 0.0f, 70.0f, 40.0f));
    Weak<BarItem> b = bar.insertBarItem(1, std::make_unique<BarItem>(2, 0.0f, 0.0f, 60.0f, 40.0f));
    Weak<BarItem> d = bar.insertBarItem(99, std::make_unique<BarItem>(4, 0.0f, 0.0f, 10.0f, 40.0f));
    ASSERT_NE(b.get(), nullptr);
    EXPECT_EQ(bar.getBarItemCount(), 4);
    EXPECT_EQ(bar.getChildCount(), 4);
    EXPECT_EQ(bar.getBarItemIndex(b.get()), 1);
    EXPECT_EQ(bar.getBarItemIndex(d.get()), 3);
    EXPECT_EQ(bar.indexOfChild(b.get()), 1);
    EXPECT_EQ(b.get()->getParent(), &bar);
    EXPECT_FLOAT_EQ(c.get()->getX(), 110.0f);
    EXPECT_FLOAT_EQ(d.get()->getX(), 180.0f);
    EXPECT_EQ(bar.getBarItemById(3), c.get());
    EXPECT_EQ(bar.getBarItemById(5), nullptr);
    EXPECT_EQ(bar.getBarItem(4), nullptr);
    EXPECT_EQ(bar.getBarItem(-1), nullptr);

    // Out of range and foreign items change nothing.
    EXPECT_EQ(bar.removeBarItemAt(4), nullptr);
    EXPECT_EQ(bar.removeBarItemAt(-1), nullptr);
    BarItem stranger(7);
    EXPECT_EQ(bar.removeBarItem(&stranger), nullptr);
    EXPECT_EQ(bar.removeBarItem(nullptr), nullptr);
    EXPECT_EQ(bar.getBarItemCount(), 4);

    std::unique_ptr<BarItem> removed = bar.removeBarItemAt(0);
    ASSERT_EQ(removed.get(), a.get());
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(bar.getChildCount(), 3);
    EXPECT_FLOAT_EQ(b.get()->getX(), 0.0f);
    EXPECT_FLOAT_EQ(c.get()->getX(), 60.0f);

    // Replacing an item in place: its index, removal, insertion at the same index.
    const int at = bar.getBarItemIndex(c.get());
    std::unique_ptr<BarItem> old = bar.removeBarItem(c.get());
    ASSERT_EQ(old.get(), c.get());
    Weak<BarItem> replacement = bar.insertBarItem(at, std::make_unique<BarItem>(8, 0.0f, 0.0f, 20.0f, 40.0f));
    EXPECT_EQ(bar.getBarItem(1), replacement.get());
    EXPECT_FLOAT_EQ(replacement.get()->getX(), 60.0f);
    EXPECT_FLOAT_EQ(d.get()->getX(), 80.0f);

    // A negative index puts the item first in the list and among the children.
    Weak<BarItem> front = bar.insertBarItem(-3, std::make_unique<BarItem>(9, 0.0f, 0.0f, 5.0f, 40.0f));
    EXPECT_EQ(bar.getBarItem(0), front.get());
    EXPECT_EQ(bar.indexOfChild(front.get()), 0);
    EXPECT_FLOAT_EQ(b.get()->getX(), 5.0f);

    bar.removeAllBarItems();
    EXPECT_EQ(bar.getBarItemCount(), 0);
    EXPECT_EQ(bar.getChildCount(), 0);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(d.get(), nullptr);
    EXPECT_NE(old.get(), nullptr);
}

class RecordingLayoutObserver : public ToolbarItemLayoutObserver {
public:
    void onToolbarItemLayout(int32_t toolbarId) override { ids.push_back(toolbarId); }
    std::vector<int32_t> ids;
};

TEST_F(ToolbarTest, ALayoutPassTellsTheObserverFirstAndClearsTheFlag) {
    RecordingLayoutObserver observer;
    Toolbar bar(9, 0.0f, 0.0f, 300.0f, 40.0f);
    bar.setItemLayoutObserver(&observer);
    Weak<BarItem> first = bar.addBarItem(std::make_unique<BarItem>(1, 0.0f, 0.0f, 200.0f, 40.0f));
    Weak<BarItem> second = bar.addBarItem(std::make_unique<BarItem>(2, 0.0f, 0.0f, 100.0f, 40.0f));
    EXPECT_EQ(observer.ids, (std::vector<int32_t>{9, 9}));

    // A narrower bar wraps the second item at the next layout pass.
    bar.setSize(250.0f, 80.0f, true);
    ASSERT_TRUE(bar.needsLayout());
    bar.layoutIfNeeded();
    EXPECT_FALSE(bar.needsLayout());
    EXPECT_FLOAT_EQ(second.get()->getX(), 0.0f);
    EXPECT_FLOAT_EQ(second.get()->getY(), 40.0f);
    EXPECT_EQ(observer.ids.size(), 3u);

    bar.clearEventListeners();
    EXPECT_EQ(bar.getItemLayoutObserver(), nullptr);
    bar.removeBarItemAt(0);
    EXPECT_EQ(observer.ids.size(), 3u);
    EXPECT_FLOAT_EQ(second.get()->getY(), 0.0f);
}

// A 3 x 1 texture: red, green, blue columns, one sprite each.
class ToolbarBackgroundTest : public BasicControlDrawTest {
protected:
    static constexpr int32_t kLeftId = 2300;
    static constexpr int32_t kCentreId = 2301;
    static constexpr int32_t kRightId = 2302;

    void SetUp() override {
        BasicControlDrawTest::SetUp();
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(pixels.data(), Vector(3.0f, 1.0f));
        SpriteManager* sprites = SpriteManager::getInstance();
        for (int i = 0; i < 3; ++i) {
            sprites->registerSprite(kLeftId + i, texture.get(), static_cast<float>(i), 0.0f, 1.0f, 1.0f, 1, 0, 0,
                                    1.0f);
        }
    }

    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            SpriteManager::getInstance()->removeSprite(kLeftId + i);
        }
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    // The texture reads its pixels when it is first bound.
    std::vector<uint8_t> pixels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    std::unique_ptr<Texture> texture;
};

TEST_F(ToolbarBackgroundTest, EndsKeepTheirWidthAndTheCentreFillsBetweenThem) {
    Toolbar bar(9, 0.0f, 0.0f, 200.0f, 20.0f);
    bar.setBackgroundSprites(kLeftId, kCentreId, kRightId);
    bar.getLeftSprite()->setWidth(10.6f, false);
    bar.getRightSprite()->setWidth(12.2f, false);
    bar.drawWithCache();
    EXPECT_FLOAT_EQ(bar.getLeftSprite()->getHeight(), 20.0f);
    EXPECT_FLOAT_EQ(bar.getRightSprite()->getX(), 188.0f);
    EXPECT_FLOAT_EQ(bar.getCentreSprite()->getX(), 10.0f);
    EXPECT_FLOAT_EQ(bar.getCentreSprite()->getWidth(), 178.0f);
    EXPECT_FLOAT_EQ(bar.getCentreSprite()->getHeight(), 20.0f);

    // Narrow enough to see both ends on the read-back surface; the drawing leaves the
    // destination alpha alone.
    GlState::getInstance()->clear(GlState::kClearColor);
    bar.setSize(50.0f, 20.0f, false);
    bar.drawWithCache();
    EXPECT_FLOAT_EQ(bar.getRightSprite()->getX(), 38.0f);
    EXPECT_FLOAT_EQ(bar.getCentreSprite()->getWidth(), 28.0f);
    EXPECT_TRUE(pixelsNear(pixelAt(4, 10), solidPixels(1, 1, 255, 0, 0, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(11, 10), solidPixels(1, 1, 0, 255, 0, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(36, 10), solidPixels(1, 1, 0, 255, 0, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(44, 10), solidPixels(1, 1, 0, 0, 255, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(54, 10), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(20, 25), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
}

TEST_F(ToolbarBackgroundTest, AMissingEndLetsTheCentreReachTheEdge) {
    Toolbar bar(9, 0.0f, 0.0f, 100.0f, 10.0f);
    bar.setBackgroundSprites(Sprite::kNoSprite, kCentreId, kRightId);
    bar.getRightSprite()->setWidth(20.0f, false);
    bar.setAlpha(0.5f);
    EXPECT_FLOAT_EQ(bar.getCentreSprite()->getAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(bar.getRightSprite()->getAlpha(), 0.5f);
    bar.setAlpha(1.0f);
    bar.drawWithCache();
    EXPECT_EQ(bar.getLeftSprite(), nullptr);
    EXPECT_FLOAT_EQ(bar.getCentreSprite()->getX(), 0.0f);
    EXPECT_FLOAT_EQ(bar.getCentreSprite()->getWidth(), 80.0f);
    EXPECT_TRUE(pixelsNear(pixelAt(1, 5), solidPixels(1, 1, 0, 255, 0, 0), 1, 2));
}

}  // namespace
}  // namespace brelo::test
