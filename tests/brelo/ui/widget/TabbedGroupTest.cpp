#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/layout/TabBar.h"
#include "brelo/ui/widget/CategoryBar.h"
#include "brelo/ui/widget/CategoryBarListener.h"
#include "brelo/ui/widget/TabbedGroup.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

class SelectionRecorder : public TabBarEventListener, public WeakProvider {
public:
    void onTabBarSelectionChanged(TabBar*, int previousIndex, int newIndex) override {
        changes.push_back({previousIndex, newIndex});
    }
    std::vector<std::pair<int, int>> changes;
};

class CategoryRecorder : public CategoryBarListener {
public:
    void onCategoryBarButtonTap(CategoryBar*, int32_t categoryId) override { taps.push_back(categoryId); }
    std::vector<int32_t> taps;
};

// Sprites of 48 × 32 and of no extent, cut from one texture.
class TabbedGroupTest : public BasicControlDrawTest {
protected:
    static constexpr int32_t kWide = 7201;
    static constexpr int32_t kEmpty = 7202;
    static constexpr int32_t kUnknown = 7299;

    void SetUp() override {
        BasicControlDrawTest::SetUp();
        texels.assign(64 * 64 * 4, 255);
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(texels.data(), Vector(64.0f, 64.0f));
        SpriteManager::getInstance()->registerSprite(kWide, texture.get(), 0, 0, 48, 32, 1, 0, 0, 1.0f);
        SpriteManager::getInstance()->registerSprite(kEmpty, texture.get(), 0, 0, 0, 0, 1, 0, 0, 1.0f);
    }

    void TearDown() override {
        SpriteManager::getInstance()->removeSprite(kWide);
        SpriteManager::getInstance()->removeSprite(kEmpty);
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    static void expectFrame(const Component* c, float x, float y, float width, float height) {
        ASSERT_NE(c, nullptr);
        EXPECT_FLOAT_EQ(c->getX(), x);
        EXPECT_FLOAT_EQ(c->getY(), y);
        EXPECT_FLOAT_EQ(c->getWidth(), width);
        EXPECT_FLOAT_EQ(c->getHeight(), height);
    }

    std::vector<uint8_t> texels;
    std::unique_ptr<Texture> texture;
};

TEST_F(TabbedGroupTest, TheTabBarTakesItsSideAndTheContentTheRest) {
    struct Case {
        int32_t side;
        float barX, barY, barW, barH;
        float contentX, contentY, contentW, contentH;
    };
    const Case cases[] = {
        {0, 0, 0, 300, 48, 0, 48, 300, 152},   {1, 236, 0, 64, 200, 0, 0, 236, 200},
        {2, 0, 152, 300, 48, 0, 0, 300, 152},  {3, 0, 0, 64, 200, 64, 0, 236, 200},
        {4, 0, 0, 300, 48, 0, 48, 300, 152},   {-1, 0, 0, 300, 48, 0, 48, 300, 152},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        TabbedGroup group(c.side, 0);
        group.setSize(300.0f, 200.0f, true);
        Weak<Control> content = group.setContent(std::make_unique<Control>());
        ASSERT_NE(content.get(), nullptr);
        group.layoutIfNeeded();
        expectFrame(group.getTabBar(), c.barX, c.barY, c.barW, c.barH);
        expectFrame(content.get(), c.contentX, c.contentY, c.contentW, c.contentH);
        EXPECT_EQ(group.getTabBar()->getIsVertical(), c.side == 1 || c.side == 3);
        const Vector size = group.getContentSize();
        EXPECT_FLOAT_EQ(size.x, c.side == 1 || c.side == 3 ? 236.0f : 300.0f);
        EXPECT_FLOAT_EQ(size.y, c.side == 1 || c.side == 3 ? 200.0f : 152.0f);

        // Hidden, the tab bar leaves the whole group to the content.
        group.setIsTabBarVisible(false);
        group.layoutIfNeeded();
        expectFrame(content.get(), 0.0f, 0.0f, 300.0f, 200.0f);
    }
}

TEST_F(TabbedGroupTest, NewContentReplacesTheOld) {
    TabbedGroup group(0, 0);
    Weak<Control> first = group.setContent(std::make_unique<Control>());
    Weak<Control> second = group.setContent(std::make_unique<Control>());
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(group.getContent(), second.get());
    EXPECT_EQ(group.getChildCount(), 2);
}

TEST_F(TabbedGroupTest, TabImagesAreDrawnTwentyFourPointsOnTheirLargerSide) {
    TabbedGroup group(0, 0);
    struct Case {
        int32_t sprite;
        float imageSize;
        int32_t shownSprite;
        float scale;
    };
    const Case cases[] = {
        {kWide, 0.0f, kWide, 0.5f},
        {kWide, 12.0f, kWide, 2.0f},
        {-1, 0.0f, -1, 1.0f},
        // A sprite without extent used to divide by 0; an unknown one was read as a sprite.
        {kEmpty, 0.0f, kEmpty, 1.0f},
        {kUnknown, 0.0f, -1, 1.0f},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        group.addTabBarItem(0, String(U"Tab"), c.sprite, -1, c.imageSize);
        TabBar* bar = group.getTabBar();
        ASSERT_EQ(bar->getItemCount(), index + 1);
        EXPECT_EQ(bar->getTabImageSpriteId(index), c.shownSprite);
        EXPECT_FLOAT_EQ(bar->getTabImageScale(index), c.scale);
        ++index;
    }
    group.addTabBarItem(1, String(), -1, 0, 0.0f);
    group.addTabBarItem(2, String(), -1, 0, 0.0f);
    group.addTabBarItem(7, String(), -1, 0, 0.0f);
    ASSERT_EQ(group.getTabBar()->getItemCount(), index + 2);
    EXPECT_TRUE(group.getTabBar()->isSpace(index));
    EXPECT_TRUE(group.getTabBar()->isFlexibleSpace(index + 1));
}

TEST_F(TabbedGroupTest, SelectionsReachTheGroupsListenerWhileItLives) {
    TabbedGroup group(0, 0);
    group.addTabBarItem(0, String(U"A"), -1, -1, 0.0f);
    group.addTabBarItem(0, String(U"B"), -1, -1, 0.0f);
    auto recorder = std::make_unique<SelectionRecorder>();
    group.setTabBarEventListener(recorder->getWeak<TabBarEventListener>());
    group.getTabBar()->setSelectedIndex(1, false, true);
    ASSERT_EQ(recorder->changes.size(), 1u);
    EXPECT_EQ(recorder->changes[0].second, 1);
    recorder.reset();
    group.getTabBar()->setSelectedIndex(0, false, true);
}

using CategoryBarTest = BasicControlDrawTest;

TEST_F(CategoryBarTest, TapsSelectScrollAndTell) {
    CategoryBar bar;
    bar.setSize(160.0f, 40.0f, true);
    CategoryRecorder recorder;
    bar.setCategoryBarListener(&recorder);
    for (int i = 0; i < 6; ++i) {
        bar.addCategory(String(U"Effect"), 10 + i, -1);
    }
    const std::vector<CategoryBarButtonInfo>& buttons = bar.getButtons();
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_TRUE(buttons[0].isSelected);
    bar.layoutIfNeeded();
    const float width = buttons[0].button->getWidth();
    EXPECT_GT(width, 32.0f);
    EXPECT_FLOAT_EQ(buttons[1].button->getX(), buttons[0].button->getX() + width);
    EXPECT_FLOAT_EQ(bar.getScrollContentWidth(), buttons[5].button->getX() + width + bar.getInset(Control::kSideRight));

    bar.selectCategory(99);
    EXPECT_TRUE(buttons[0].isSelected);
    bar.selectCategory(13);
    EXPECT_TRUE(buttons[3].isSelected);
    EXPECT_FALSE(buttons[0].isSelected);

    // The last button comes into view together with the one before it.
    bar.scrollToButton(5, false);
    const float left = bar.getScrollOffsetX();
    EXPECT_GT(left, 0.0f);
    EXPECT_LE(left, buttons[4].button->getX() + 0.5f);
    EXPECT_GE(left + 160.0f, buttons[5].button->getX() + width - 0.5f);
    bar.scrollToButton(6, false);
    EXPECT_FLOAT_EQ(bar.getScrollOffsetX(), left);

    bar.onButtonTap(buttons[1].button, basicControlPointer(Vector(5.0f, 5.0f), Vector(5.0f, 5.0f)));
    EXPECT_EQ(recorder.taps, std::vector<int32_t>{11});
    EXPECT_TRUE(buttons[1].isSelected);
    EXPECT_FALSE(buttons[3].isSelected);
}

}  // namespace
}  // namespace brelo::test
