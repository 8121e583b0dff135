#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/ScrollableControl.h"
#include "brelo/ui/layout/TabBar.h"
#include "brelo/ui/layout/TabBarEventListener.h"
#include "brelo/ui/toolbar/BarButton.h"
#include "brelo/ui/toolbar/BarItem.h"
#include "brelo/ui/toolbar/Toolbar.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {
namespace {

class RecordingTabListener : public TabBarEventListener {
public:
    void onTabBarSelectionChanged(TabBar* bar, int previousIndex, int newIndex) override {
        changes.push_back(std::to_string(previousIndex) + ">" + std::to_string(newIndex));
    }
    std::vector<std::string> changes;
};

Color theme(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

std::unique_ptr<TabBar> barWithTabs(bool paging, float width, int tabs) {
    auto bar = std::make_unique<TabBar>(paging);
    bar->setSize(width, 40.0f, true);
    for (int i = 0; i < tabs; ++i) {
        bar->addTab(String(), 7, 25, 1.0f);
    }
    bar->layoutIfNeeded();
    return bar;
}

TEST(TabBarTest, TabsShareTheLengthByTheVisibleCountOrTheFixedWidth) {
    struct Case {
        const char* name;
        bool paging;
        float width;
        int tabs;
        int visible;
        float fixedWidth;
        float tab;
        float toolbarLength;
        float offset;
    };
    const Case cases[] = {
        {"three of five", false, 300, 3, 5, 0, 60, 180, 0},
        {"four of five, centred", false, 312, 4, 5, 0, 62, 248, 1},
        {"seven, half a tab showing", false, 312, 7, 5, 0, 56, 392, 0},
        {"seven on two pages", true, 310, 7, 5, 0, 62, 620, 0},
        {"fixed width 80", false, 300, 3, 0, 80, 100, 300, 0},
        {"fixed width longer than the bar", false, 300, 2, 0, 400, 200, 400, 0},
        {"fixed width before sizing", false, 0, 2, 0, 80, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TabBar> bar = barWithTabs(c.paging, c.width, c.tabs);
        if (c.fixedWidth > 0.0f) {
            bar->setFixedTabWidth(c.fixedWidth);
        } else {
            bar->setMaxVisibleTabCount(c.visible);
        }
        bar->setNeedsLayout(true);
        bar->layoutIfNeeded();
        EXPECT_FLOAT_EQ(c.tab, bar->getItem(0)->getWidth());
        EXPECT_FLOAT_EQ(40.0f, bar->getItem(0)->getHeight());
        EXPECT_FLOAT_EQ(c.toolbarLength, bar->getToolbar()->getWidth());
        EXPECT_FLOAT_EQ(c.offset, bar->getToolbar()->getX());
        EXPECT_FLOAT_EQ(c.toolbarLength, bar->getScrollControl()->getScrollContentWidth());
    }
}

TEST(TabBarTest, CountsAndFixedWidthsSwitchEachOtherOff) {
    std::unique_ptr<TabBar> bar = barWithTabs(false, 300, 3);
    bar->setFixedTabWidth(0.0f);
    bar->setMaxVisibleTabCount(0);
    bar->setMaxVisibleTabCount(-2);
    EXPECT_EQ(5, bar->getMaxVisibleTabCount());
    EXPECT_FLOAT_EQ(0.0f, bar->getFixedTabWidth());
    bar->setFixedTabWidth(80.0f);
    EXPECT_EQ(0, bar->getMaxVisibleTabCount());
    bar->setMaxVisibleTabCount(4);
    EXPECT_FLOAT_EQ(0.0f, bar->getFixedTabWidth());
    bar->layoutIfNeeded();
    EXPECT_FLOAT_EQ(75.0f, bar->getItem(0)->getWidth());
    bar->setIsVertical(true);
    bar->setSize(40.0f, 300.0f, true);
    bar->layoutIfNeeded();
    EXPECT_FLOAT_EQ(40.0f, bar->getItem(0)->getWidth());
    EXPECT_FLOAT_EQ(75.0f, bar->getItem(0)->getHeight());
    EXPECT_FLOAT_EQ(225.0f, bar->getToolbar()->getHeight());
    EXPECT_FLOAT_EQ(0.0f, bar->getToolbar()->getY());
}

TEST(TabBarTest, SelectionRecoloursTabsAndNotifies) {
    std::unique_ptr<TabBar> bar = barWithTabs(false, 300, 2);
    bar->addSpace();
    bar->addTab(String(), 9, 25, 1.0f);
    bar->addFlexibleSpace();
    RecordingTabListener listener;
    bar->setTabBarEventListener(&listener);
    EXPECT_TRUE(bar->isSpace(2));
    EXPECT_TRUE(bar->isFlexibleSpace(4));
    EXPECT_EQ(4, bar->getItem(4)->getTag());
    bar->setSelectedIndex(2, false, true);
    bar->setSelectedIndex(5, false, true);
    bar->setSelectedIndex(-2, false, true);
    EXPECT_EQ(-1, bar->getSelectedIndex());
    bar->setSelectedIndex(3, false, true);
    bar->setSelectedIndex(3, false, true);
    const Color normal = theme(TabBar::kThemeTextColor);
    const Color selected = theme(TabBar::kThemeSelectedTextColor);
    auto button = [&](int index) { return static_cast<BarButton*>(bar->getItem(index))->getButton(); };
    EXPECT_TRUE(button(3)->getTextColor() == selected);
    EXPECT_TRUE(button(3)->getImageColor() == selected);
    bar->setTextColor(Color(1, 2, 3, 255));
    EXPECT_TRUE(button(3)->getTextColor() == selected);
    EXPECT_TRUE(button(0)->getImageColor() == Color(1, 2, 3, 255));
    bar->setSelectedIndex(-1, false, true);
    EXPECT_TRUE(button(3)->getTextColor() == Color(1, 2, 3, 255));
    EXPECT_EQ(0, bar->getTabImageSpriteId(2));
    EXPECT_EQ((std::vector<std::string>{"-1>3", "3>-1"}), listener.changes);
    EXPECT_FALSE(normal == Color(1, 2, 3, 255));
}

TEST(TabBarTest, RemovingItemsKeepsTheSelectionOnItsTab) {
    std::unique_ptr<TabBar> bar = barWithTabs(false, 300, 5);
    RecordingTabListener listener;
    bar->setTabBarEventListener(&listener);
    bar->setSelectedIndex(3, false, false);
    // An item before the selected tab: the selection still names the same tab.
    std::unique_ptr<BarItem> removed = bar->removeItemAt(1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(2, bar->getSelectedIndex());
    EXPECT_EQ(2, bar->getItem(2)->getTag());
    EXPECT_TRUE(listener.changes.empty());
    EXPECT_FALSE(bar->removeItemAt(4));
    bar->removeItemAt(2);
    EXPECT_EQ(-1, bar->getSelectedIndex());
    EXPECT_EQ((std::vector<std::string>{"2>-1"}), listener.changes);
    bar->removeAllItems();
    EXPECT_EQ(0, bar->getItemCount());
    EXPECT_EQ((std::vector<std::string>{"2>-1", "-1>-1"}), listener.changes);
}

TEST(TabBarTest, ATapSelectsTheTabAndScrollsItIntoView) {
    std::unique_ptr<TabBar> bar = barWithTabs(false, 312, 7);
    RecordingTabListener listener;
    bar->setTabBarEventListener(&listener);
    Button* last = static_cast<BarButton*>(bar->getItem(6))->getButton();
    bar->onButtonTap(last, PointerPosition());
    EXPECT_EQ(6, bar->getSelectedIndex());
    EXPECT_EQ((std::vector<std::string>{"-1>6"}), listener.changes);
    EXPECT_FLOAT_EQ(80.0f, bar->getScrollControl()->getScrollOffsetX());
    bar->scrollToSelectedTab(false, true);
    EXPECT_FLOAT_EQ(80.0f, bar->getScrollControl()->getScrollOffsetX());
    bar->onButtonLongPress(static_cast<BarButton*>(bar->getItem(0))->getButton(), PointerPosition());
    EXPECT_EQ(0, bar->getSelectedIndex());
    EXPECT_FLOAT_EQ(0.0f, bar->getScrollControl()->getScrollOffsetX());
}

}  // namespace
}  // namespace brelo::test

namespace brelo::test {
namespace {

// Tabs whose image is a white sprite, drawn on the headless GL surface: the tint shows the
// selection.
class TabBarDrawTest : public ::testing::Test {
protected:
    static constexpr int32_t kSpriteId = 3100;

    void SetUp() override {
        ThreadManager::setMainThread();
        DrawingShaderRegistration::registerShaderClasses();
        GlTestContext::makeCurrent();
        bindTestGlState(true);
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(white.data(), Vector(4.0f, 4.0f));
        SpriteManager::getInstance()->registerSprite(kSpriteId, texture.get(), 0.0f, 0.0f, 4.0f, 4.0f, 1, 0, 0, 1.0f);
    }

    void TearDown() override {
        SpriteManager::getInstance()->removeSprite(kSpriteId);
        texture.reset();
        GlState::destroyInstance();
    }

    static std::vector<uint8_t> rgbAt(int x, int y) {
        std::vector<uint8_t> pixel = readBoundPixels(x, GlTestContext::kPbufferSize - 1 - y, 1, 1);
        pixel.resize(3);
        return pixel;
    }

    std::vector<uint8_t> white = std::vector<uint8_t>(4 * 4 * 4, 255);
    std::unique_ptr<Texture> texture;
};

TEST_F(TabBarDrawTest, TheSelectedTabIsTintedInTheSelectedColour) {
    TabBar bar(false);
    bar.setSize(60.0f, 20.0f, true);
    bar.setMaxVisibleTabCount(3);
    for (int i = 0; i < 3; ++i) {
        bar.addTab(String(), kSpriteId, -1, 1.0f);
    }
    bar.setTextColor(Color(255, 255, 255, 255));
    bar.setSelectedTextColor(Color(0x6E, 0xA9, 0xF7, 255));
    bar.setSelectedIndex(1, false, false);
    bar.drawWithCache();
    // Each tab is 20 wide with its 4 x 4 image centred.
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255}), rgbAt(10, 10));
    EXPECT_EQ((std::vector<uint8_t>{0x6E, 0xA9, 0xF7}), rgbAt(30, 10));
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255}), rgbAt(50, 10));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0}), rgbAt(30, 2));
}

}  // namespace
}  // namespace brelo::test
