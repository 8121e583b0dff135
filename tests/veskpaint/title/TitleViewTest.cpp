#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/layout/HorizontalLayout.h"
#include "brelo/ui/layout/VerticalLayout.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/title/ArtRankingList.h"
#include "veskpaint/title/TitleTextMetrics.h"
#include "veskpaint/title/TitleView.h"

namespace veskpaint {
namespace {

// Every text is 8 points wide per character and 1.2 times its font size high; the calls are
// counted so that tests can see when the screen measures again.
class FixedTextMetrics : public TitleTextMetrics {
public:
    brelo::Vector measureText(const brelo::String& text, const brelo::String&, float fontSize) override {
        ++measureCount;
        return brelo::Vector(charWidth * static_cast<float>(text.length()), fontSize * 1.2f);
    }
    float getLineHeight(const brelo::String&, float fontSize) override {
        ++measureCount;
        return fontSize * 1.2f;
    }
    int measureCount = 0;
    float charWidth = 8.0f;
};

class TitleViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The version text comes from the application's information, filled once per process.
        ApplicationUtil::initialize();
        // The screen's pictures at their table sizes; no texture is needed to lay them out.
        brelo::SpriteManager* sprites = brelo::SpriteManager::getInstance();
        sprites->registerSprite(TitleView::kLogoSprite, nullptr, 0, 0, 424, 110, 1, 1, 1, 1.0f);
        for (int32_t id : {TitleView::kMyGallerySprite, TitleView::kOnlineGallerySprite}) {
            sprites->registerSprite(id, nullptr, 0, 0, 120, 120, 1, 1, 1, 1.0f);
        }
        for (int32_t id : {TitleView::kLectureSprite, TitleView::kSettingsSprite, TitleView::kBadgeSprite}) {
            sprites->registerSprite(id, nullptr, 0, 0, 68, 68, 1, 1, 1, 1.0f);
        }
    }
    void TearDown() override { brelo::SpriteManager::destroyInstance(); }

    void layOut(TitleView& view, float width, float height) {
        view.setSize(width, height, true);
        view.layoutIfNeeded();
    }
};

TEST_F(TitleViewTest, ControlsTakeTheComputedSizesAndTheRankingBandSitsAtTheBottom) {
    FixedTextMetrics metrics;
    TitleView view(&metrics);
    layOut(view, 1000, 700);

    EXPECT_TRUE(view.getIsLargeScreenLayout());
    EXPECT_EQ(view.getClearColor(), brelo::Color(35, 75, 115, 255));
    EXPECT_EQ(view.getBackgroundColor(), brelo::Color(35, 75, 115, 255));
    EXPECT_EQ(view.getRankingArea()->getBackgroundColor(), brelo::Color(20, 50, 80, 255));
    EXPECT_FLOAT_EQ(view.getAppNameLabel()->getFontSize(), 20.0f);
    EXPECT_FLOAT_EQ(view.getMyGalleryButton()->getFontSize(), 18.0f);

    // Large layout of 1000 x 700: the row lies over the shorter side, the logo keeps its size.
    EXPECT_FLOAT_EQ(view.getGalleryButtonLayout()->getWidth(), 700.0f);
    EXPECT_FLOAT_EQ(view.getLogoSprite()->getWidth(), 424.0f);
    EXPECT_FLOAT_EQ(view.getLogoSprite()->getHeight(), 110.0f);
    ASSERT_TRUE(view.getRankingArea()->isVisible());
    const float rankingHeight = view.getRankingList()->getHeight();
    EXPECT_GE(rankingHeight, TitleView::kMinimumRankingHeight);
    EXPECT_LE(rankingHeight, 350.0f);
    // The band ends at the bottom of the screen and spans its width.
    brelo::Vector origin;
    view.getRankingArea()->getPositionInAncestor(origin, &view, nullptr, false);
    EXPECT_FLOAT_EQ(origin.y + view.getRankingArea()->getHeight(), 700.0f);
    EXPECT_FLOAT_EQ(view.getRankingArea()->getWidth(), 1000.0f);

    // The version button surrounds the version label by 4 points on every side.
    brelo::Vector labelOrigin;
    view.getVersionLabel()->getPositionInAncestor(labelOrigin, &view, nullptr, false);
    brelo::Vector buttonOrigin;
    view.getVersionButton()->getPositionInAncestor(buttonOrigin, &view, nullptr, false);
    EXPECT_FLOAT_EQ(buttonOrigin.x, labelOrigin.x - 4.0f);
    EXPECT_FLOAT_EQ(buttonOrigin.y, labelOrigin.y - 4.0f);
    EXPECT_FLOAT_EQ(view.getVersionButton()->getWidth(), view.getVersionLabel()->getWidth() + 8.0f);
}

TEST_F(TitleViewTest, ResizingWithinTheSizeClassMeasuresNoText) {
    FixedTextMetrics metrics;
    TitleView view(&metrics);
    layOut(view, 1000, 700);
    const int afterFirstLayout = metrics.measureCount;

    layOut(view, 1100, 760);
    layOut(view, 980, 690);
    EXPECT_EQ(metrics.measureCount, afterFirstLayout);
    EXPECT_TRUE(view.getIsLargeScreenLayout());

    // A phone-sized window changes the size class: the texts are measured again and smaller.
    layOut(view, 400, 700);
    EXPECT_FALSE(view.getIsLargeScreenLayout());
    EXPECT_GT(metrics.measureCount, afterFirstLayout);
    EXPECT_FLOAT_EQ(view.getAppNameLabel()->getFontSize(), 10.0f);
    EXPECT_FLOAT_EQ(view.getVersionLabel()->getHeight(), 12.0f);
}

TEST_F(TitleViewTest, TinyWindowHidesTheRankingBandAndAGrownOneShowsItAgain) {
    FixedTextMetrics metrics;
    TitleView view(&metrics);
    layOut(view, 200, 260);
    EXPECT_FALSE(view.getRankingArea()->isVisible());
    layOut(view, 1000, 700);
    EXPECT_TRUE(view.getRankingArea()->isVisible());
}

TEST_F(TitleViewTest, ANameWiderThanTheLogoIsNarrowedAndAlignedToItsEnd) {
    FixedTextMetrics metrics;
    metrics.charWidth = 12.0f;
    TitleView view(&metrics);
    // 200 wide: the logo is narrowed below the width of name and version together.
    layOut(view, 200, 400);
    brelo::Label* name = view.getAppNameLabel();
    const float logoWidth = view.getLogoSprite()->getWidth();
    const float nameWidth = 12.0f * static_cast<float>(name->getText().length());
    const float room = std::max(std::floor(logoWidth - view.getVersionLabel()->getWidth()), 0.0f);
    ASSERT_LT(room, nameWidth);
    EXPECT_EQ(name->getHorizontalAlignment(), brelo::TextControlBase::kHorizontalAlignmentRight);
    EXPECT_FLOAT_EQ(name->getWidth(), room);

    // A wide window leaves the name its own width, aligned to its start.
    layOut(view, 1000, 700);
    EXPECT_EQ(name->getHorizontalAlignment(), brelo::TextControlBase::kHorizontalAlignmentLeft);
    EXPECT_FLOAT_EQ(name->getWidth(), nameWidth);
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

std::vector<uint8_t> savedState(TitleView& view) {
    brelo::ByteArrayOutputStream bytes;
    brelo::DataOutputStream out(&bytes, false);
    view.saveState(&out);
    out.flush();
    return std::vector<uint8_t>(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
}

TEST(TitleViewStateTest, WaitingFlagsFollowTheViewStateAndATruncatedRecordChangesNothing) {
    FixedTextMetrics metrics;
    TitleView saved(&metrics);
    std::vector<uint8_t> bytes = savedState(saved);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 3, bytes.end()), (std::vector<uint8_t>{0, 0, 0}));
    // A screen saved while the privacy page was open and the badge shown.
    bytes[bytes.size() - 3] = 1;
    bytes[bytes.size() - 1] = 1;
    {
        TitleView restored(&metrics);
        brelo::ByteArrayInputStream source(bytes.data(), static_cast<int32_t>(bytes.size()));
        brelo::DataInputStream in(&source, false);
        restored.restoreState(&in);
        EXPECT_TRUE(restored.getIsPrivacyPolicyPageOpen());
        EXPECT_TRUE(restored.getIsSettingsBadgeShown());
        // While the page is open the start-up waits for it.
        restored.continueStartup();
        EXPECT_EQ(restored.getCurrentAlert(), nullptr);
    }
    {
        TitleView restored(&metrics);
        brelo::ByteArrayInputStream source(bytes.data(), static_cast<int32_t>(bytes.size() - 1));
        brelo::DataInputStream in(&source, false);
        EXPECT_THROW(restored.restoreState(&in), brelo::Exception);
        EXPECT_FALSE(restored.getIsPrivacyPolicyPageOpen());
    }
}

}  // namespace
}  // namespace veskpaint
