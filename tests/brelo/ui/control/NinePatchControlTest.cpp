#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/ProgressBar.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

struct PieceFrame {
    float x;
    float y;
    float width;
    float height;
};

void expectPiece(const Component& sprite, const PieceFrame& expected) {
    EXPECT_FLOAT_EQ(sprite.getX(), expected.x);
    EXPECT_FLOAT_EQ(sprite.getY(), expected.y);
    EXPECT_FLOAT_EQ(sprite.getWidth(), expected.width);
    EXPECT_FLOAT_EQ(sprite.getHeight(), expected.height);
}

TEST(NinePatchControlTest, FitsCornersIntoASmallControlByEitherRule) {
    struct Case {
        bool halfSide;
        PieceFrame expected[9];
    };
    // 60 x 40 with corners of 50: halving gives 20 everywhere; the proportional rule 30/30 and 20/20.
    const Case cases[] = {
        {true,
         {{0, 0, 20, 20}, {20, 0, 20, 20}, {40, 0, 20, 20},
          {0, 20, 20, 0}, {20, 20, 20, 0}, {40, 20, 20, 0},
          {0, 20, 20, 20}, {20, 20, 20, 20}, {40, 20, 20, 20}}},
        {false,
         {{0, 0, 30, 20}, {30, 0, 0, 20}, {30, 0, 30, 20},
          {0, 20, 30, 0}, {30, 20, 0, 0}, {30, 20, 30, 0},
          {0, 20, 30, 20}, {30, 20, 0, 20}, {30, 20, 30, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.halfSide);
        NinePatchControl frame(100);
        frame.limitsCornersToHalfSide = c.halfSide;
        frame.setSize(60.0f, 40.0f, true);
        frame.layoutIfNeeded();
        for (int i = 0; i < NinePatchControl::kSpriteCount; ++i) {
            SCOPED_TRACE(i);
            expectPiece(frame.getSprite(i), c.expected[i]);
        }
        EXPECT_FLOAT_EQ(frame.getCornerSize(Control::kSideLeft), 50.0f);
    }
}

TEST(NinePatchControlTest, LaysOutUnevenCornersInALargeControl) {
    NinePatchControl frame(100, 10.0f);
    frame.setCornerSize(Control::kSideRight, 6.0f);
    frame.setCornerSize(Control::kSideBottom, 4.0f);
    frame.setSize(100.0f, 50.0f, true);
    frame.layoutIfNeeded();
    expectPiece(frame.getSprite(0), {0, 0, 10, 10});
    expectPiece(frame.getSprite(4), {10, 10, 84, 36});
    expectPiece(frame.getSprite(8), {94, 46, 6, 4});
}

TEST(NinePatchControlTest, CornerSizeSettersRequestLayoutOnlyOnChange) {
    NinePatchControl frame(100, 12.0f);
    frame.layoutIfNeeded();
    frame.setCornerSize(12.0f);
    frame.setCornerSize(Control::kSideTop, 12.0f);
    frame.setCornerSize(7, 3.0f);
    EXPECT_FALSE(frame.needsLayout());
    EXPECT_FLOAT_EQ(frame.getCornerSize(4), 0.0f);
    EXPECT_FLOAT_EQ(frame.getCornerSize(-1), 0.0f);
    frame.setCornerSize(Control::kSideTop, 13.0f);
    EXPECT_TRUE(frame.needsLayout());

    const int32_t ids[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    frame.layoutIfNeeded();
    frame.setSpriteIds(ids, NinePatchControl::kKeepCornerSize);
    EXPECT_TRUE(frame.needsLayout());
    EXPECT_FLOAT_EQ(frame.getCornerSize(Control::kSideTop), 13.0f);
    frame.setSpriteIds(ids, 3.0f);
    EXPECT_FLOAT_EQ(frame.getCornerSize(Control::kSideTop), 3.0f);
    EXPECT_FLOAT_EQ(frame.getCornerSize(Control::kSideLeft), 3.0f);
}

TEST(NinePatchControlTest, AlphaTintAndCentreReachEverySprite) {
    NinePatchControl frame(100);
    frame.setFrameAlpha(0.5f);
    frame.setAlpha(0.8f);
    for (int i = 0; i < NinePatchControl::kSpriteCount; ++i) {
        EXPECT_FLOAT_EQ(frame.getSprite(i).getAlpha(), 0.4f);
    }
    frame.setIsEnabled(false);
    for (int i = 0; i < NinePatchControl::kSpriteCount; ++i) {
        ASSERT_NE(frame.getSprite(i).getBaseColors(), nullptr);
        EXPECT_EQ(frame.getSprite(i).getBaseColors()[2], Control::getDisabledColors()[2]);
    }
    frame.setIsEnabled(true);
    EXPECT_EQ(frame.getSprite(0).getBaseColors(), nullptr);
    frame.setIsCenterHidden(true);
    EXPECT_FALSE(frame.getSprite(NinePatchControl::kCenterSprite).isVisible());
    EXPECT_TRUE(frame.getSprite(0).isVisible());
}

// Nine 1 x 1 cells of one 3 x 3 texture: red corners, green edges, a blue centre.
class NinePatchDrawTest : public BasicControlDrawTest {
protected:
    static constexpr int32_t kFirstId = 2100;

    void SetUp() override {
        BasicControlDrawTest::SetUp();
        for (int i = 0; i < 9; ++i) {
            const bool corner = i == 0 || i == 2 || i == 6 || i == 8;
            const bool centre = i == 4;
            pixels.insert(pixels.end(), {static_cast<uint8_t>(corner ? 255 : 0),
                                         static_cast<uint8_t>(!corner && !centre ? 255 : 0),
                                         static_cast<uint8_t>(centre ? 255 : 0), 255});
        }
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(pixels.data(), Vector(3.0f, 3.0f));
        for (int i = 0; i < 9; ++i) {
            SpriteManager::getInstance()->registerSprite(kFirstId + i, texture.get(), static_cast<float>(i % 3),
                                                         static_cast<float>(i / 3), 1.0f, 1.0f, 1, 0, 0, 1.0f);
        }
    }

    void TearDown() override {
        for (int i = 0; i < 9; ++i) {
            SpriteManager::getInstance()->removeSprite(kFirstId + i);
        }
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    std::vector<uint8_t> pixels;
    std::unique_ptr<Texture> texture;
};

TEST_F(NinePatchDrawTest, DrawsCornersEdgesAndCentreWhereTheLayoutPutsThem) {
    NinePatchControl frame(kFirstId, 8.0f);
    EXPECT_EQ(frame.getSprite(8).getSpriteId(), kFirstId + 8);
    frame.setSize(40.0f, 30.0f, true);
    frame.layoutIfNeeded();
    frame.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(2, 2), solidPixels(1, 1, 255, 0, 0, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(37, 27), solidPixels(1, 1, 255, 0, 0, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(20, 3), solidPixels(1, 1, 0, 255, 0, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(3, 15), solidPixels(1, 1, 0, 255, 0, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(20, 15), solidPixels(1, 1, 0, 0, 255, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(45, 15), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
}

TEST_F(NinePatchDrawTest, AHiddenCentreLeavesTheMiddleEmpty) {
    NinePatchControl frame(kFirstId, 8.0f);
    frame.setSize(40.0f, 30.0f, true);
    frame.setIsCenterHidden(true);
    frame.layoutIfNeeded();
    frame.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(20, 15), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(20, 3), solidPixels(1, 1, 0, 255, 0, 0), 1, 2));
}

TEST(ProgressBarTest, FillFollowsTheValueShareOfTheRange) {
    struct Case {
        float width;
        int value;
        PieceFrame left;
        float middleX;
        float middleWidth;
        PieceFrame right;
    };
    const Case cases[] = {
        {200.0f, 0, {0, 0, 0, 10}, 0.0f, 0.0f, {0, 0, 0, 10}},
        {200.0f, 50, {0, 0, 4, 10}, 4.0f, 92.0f, {96, 0, 4, 10}},
        {200.0f, 100, {0, 0, 4, 10}, 4.0f, 192.0f, {196, 0, 4, 10}},
        {200.0f, 3, {0, 0, 3, 10}, 0.0f, 0.0f, {3, 0, 3, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ProgressBar bar(1, 0.0f, 0.0f, c.width, 10.0f);
        bar.layoutIfNeeded();
        bar.setValue(c.value);
        expectPiece(bar.getFillSprite(0), c.left);
        EXPECT_FLOAT_EQ(bar.getFillSprite(1).getX(), c.middleX);
        EXPECT_FLOAT_EQ(bar.getFillSprite(1).getWidth(), c.middleWidth);
        expectPiece(bar.getFillSprite(2), c.right);
    }
}

TEST(ProgressBarTest, ANarrowTrackIsTwoHalvesWithoutMiddle) {
    ProgressBar bar(1, 0.0f, 0.0f, 6.0f, 10.0f);
    bar.layoutIfNeeded();
    expectPiece(bar.getTrackSprite(0), {0, 0, 3, 10});
    EXPECT_FLOAT_EQ(bar.getTrackSprite(1).getWidth(), 0.0f);
    EXPECT_FLOAT_EQ(bar.getTrackSprite(1).getHeight(), 0.0f);
    expectPiece(bar.getTrackSprite(2), {3, 0, 3, 10});
}

TEST(ProgressBarTest, ValuesStayWithinTheRange) {
    ProgressBar bar;
    bar.setValue(150);
    EXPECT_EQ(bar.getValue(), 100);
    bar.setValue(-5);
    EXPECT_EQ(bar.getValue(), 0);
    bar.setValue(90);
    bar.addValue(30);
    EXPECT_EQ(bar.getValue(), 100);
    bar.addValue(-50);
    EXPECT_EQ(bar.getValue(), 100);
    bar.setValue(99);
    bar.stepValue();
    EXPECT_EQ(bar.getValue(), 100);
    bar.setValue(10);
    bar.addValue(-20);
    EXPECT_EQ(bar.getValue(), -10);
    bar.addValue(std::numeric_limits<int>::max());
    EXPECT_EQ(bar.getValue(), 100);
    bar.setMaxValue(-10);
    EXPECT_EQ(bar.getMaxValue(), 0);
    EXPECT_EQ(bar.getValue(), 100);
    bar.setMinValue(20);
    EXPECT_EQ(bar.getMinValue(), 0);
}

TEST(ProgressBarTest, AnEmptyRangeLeavesTheFillEmpty) {
    ProgressBar bar(1, 0.0f, 0.0f, 100.0f, 10.0f);
    bar.setMaxValue(0);
    bar.layoutIfNeeded();
    EXPECT_FLOAT_EQ(bar.getFillSprite(2).getX(), 0.0f);
    EXPECT_FLOAT_EQ(bar.getFillSprite(2).getWidth(), 0.0f);
}

TEST(ProgressBarTest, DisablingTintsAllSixSprites) {
    ProgressBar bar;
    bar.setIsEnabled(false);
    for (int i = 0; i < ProgressBar::kPieceCount; ++i) {
        EXPECT_NE(bar.getTrackSprite(i).getBaseColors(), nullptr);
        EXPECT_NE(bar.getFillSprite(i).getBaseColors(), nullptr);
    }
    bar.setIsEnabled(true);
    for (int i = 0; i < ProgressBar::kPieceCount; ++i) {
        EXPECT_EQ(bar.getTrackSprite(i).getBaseColors(), nullptr);
        EXPECT_EQ(bar.getFillSprite(i).getBaseColors(), nullptr);
    }
}

}  // namespace
}  // namespace brelo::test
