#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/engine/Timer.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/WaitIndicator.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

// Twelve square 8 x 8 frames of one white texture.
class WaitIndicatorTest : public BasicControlDrawTest {
protected:
    void SetUp() override {
        BasicControlDrawTest::SetUp();
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(white.data(), Vector(2.0f, 2.0f));
        for (int i = 0; i < WaitIndicator::kFrameCount; ++i) {
            SpriteManager::getInstance()->registerSprite(WaitIndicator::kFirstFrameSpriteId + i, texture.get(), 0, 0,
                                                         8, 8, 1, 0, 0, 1.0f);
        }
    }

    void TearDown() override {
        for (int i = 0; i < WaitIndicator::kFrameCount; ++i) {
            SpriteManager::getInstance()->removeSprite(WaitIndicator::kFirstFrameSpriteId + i);
        }
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    static int visibleFrame(const WaitIndicator& indicator) {
        int found = -1;
        for (int i = 0; i < WaitIndicator::kFrameCount; ++i) {
            if (indicator.getFrame(i)->isVisible()) {
                EXPECT_EQ(found, -1) << "two frames shown";
                found = i;
            }
        }
        return found;
    }

    ManualTimerService timers;
    // The texture reads these when it is first used, so they live as long as it.
    std::vector<uint8_t> white = std::vector<uint8_t>(4 * 4, 255);
    std::unique_ptr<Texture> texture;
};

TEST_F(WaitIndicatorTest, ShowsNothingUntilTheFirstTickThenOneFrameAtATime) {
    WaitIndicator indicator;
    EXPECT_EQ(indicator.getChildCount(), WaitIndicator::kFrameCount);
    EXPECT_DOUBLE_EQ(indicator.getTimer()->getInterval(), 1.0 / 12.0);
    indicator.startAnimation();
    EXPECT_TRUE(indicator.isAnimating());
    EXPECT_EQ(visibleFrame(indicator), -1);
    for (int tick = 0; tick < 13; ++tick) {
        timers.latest()->fire();
        EXPECT_EQ(visibleFrame(indicator), tick % 12);
    }
    indicator.stopAnimation();
    EXPECT_FALSE(indicator.isAnimating());
    EXPECT_EQ(visibleFrame(indicator), 0);
    indicator.startAnimation();
    timers.latest()->fire();
    EXPECT_EQ(visibleFrame(indicator), 1);
}

TEST_F(WaitIndicatorTest, FramesFitTheIndicatorKeepingTheirAspect) {
    struct Case {
        float width;
        float height;
        float size;
        float x;
        float y;
    };
    const Case cases[] = {{40.0f, 40.0f, 40.0f, 0.0f, 0.0f}, {40.0f, 20.0f, 20.0f, 10.0f, 0.0f},
                          {10.0f, 30.0f, 10.0f, 0.0f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        WaitIndicator indicator;
        indicator.setSize(c.width, c.height, true);
        indicator.layoutIfNeeded();
        for (int i = 0; i < WaitIndicator::kFrameCount; ++i) {
            EXPECT_FLOAT_EQ(indicator.getFrame(i)->getWidth(), c.size);
            EXPECT_FLOAT_EQ(indicator.getFrame(i)->getHeight(), c.size);
            EXPECT_FLOAT_EQ(indicator.getFrame(i)->getX(), c.x);
            EXPECT_FLOAT_EQ(indicator.getFrame(i)->getY(), c.y);
        }
    }
}

TEST_F(WaitIndicatorTest, TintsEveryFrameAndDrawsTheShownOne) {
    WaitIndicator indicator;
    const Color red(255, 0, 0, 255);
    indicator.setColor(red);
    for (int i = 0; i < WaitIndicator::kFrameCount; ++i) {
        ASSERT_NE(indicator.getFrame(i)->getBaseColors(), nullptr);
        EXPECT_EQ(indicator.getFrame(i)->getBaseColors()[0], red);
    }
    indicator.setSize(20.0f, 20.0f, true);
    indicator.layoutIfNeeded();
    indicator.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(10, 10), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    indicator.startAnimation();
    timers.latest()->fire();
    indicator.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(10, 10), solidPixels(1, 1, 255, 0, 0, 0), 1, 2));
}

TEST_F(WaitIndicatorTest, AFrameMissingFromTheTableIsLeftUnscaled) {
    SpriteManager::getInstance()->removeSprite(WaitIndicator::kFirstFrameSpriteId + 3);
    WaitIndicator indicator;
    indicator.setSize(40.0f, 40.0f, true);
    indicator.layoutIfNeeded();
    EXPECT_FLOAT_EQ(indicator.getFrame(3)->getWidth(), 0.0f);
    EXPECT_FLOAT_EQ(indicator.getFrame(4)->getWidth(), 40.0f);
}

}  // namespace
}  // namespace brelo::test
