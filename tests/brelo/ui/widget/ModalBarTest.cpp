#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/widget/ModalBar.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

// The theme's frame sprites (nine from the id of theme integer 9) cut as red cells from one
// small texture, so that the drawn frame can be found by its colour.
class ModalBarTest : public BasicControlDrawTest {
protected:
    void SetUp() override {
        BasicControlDrawTest::SetUp();
        pixels.assign(4 * 4 * 4, 0);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 255;
            pixels[i + 3] = 255;
        }
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(pixels.data(), Vector(4.0f, 4.0f));
        frameId = ThemeValueTable::getInstance()->getInt(ModalBar::kThemeFrameSprite);
        for (int i = 0; i < 9; ++i) {
            SpriteManager::getInstance()->registerSprite(frameId + i, texture.get(), static_cast<float>(i % 3),
                                                         static_cast<float>(i / 3), 1.0f, 1.0f, 1, 0, 0, 1.0f);
        }
        outset = ThemeValueTable::getInstance()->getFloat(ModalBar::kThemeFrameOutset);
    }
    void TearDown() override {
        for (int i = 0; i < 9; ++i) {
            SpriteManager::getInstance()->removeSprite(frameId + i);
        }
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    std::vector<uint8_t> pixels;
    std::unique_ptr<Texture> texture;
    int32_t frameId = 0;
    float outset = 0.0f;
};

TEST_F(ModalBarTest, StylesMakeTheirBackgroundOnce) {
    ModalBar bar(1, 0.0f, 0.0f, 100.0f, 40.0f);
    EXPECT_EQ(ModalBar::kStyleTranslucent, bar.getBackgroundStyle());
    Component* translucent = bar.getBackground();
    ASSERT_NE(nullptr, translucent);
    bar.setBackgroundStyle(ModalBar::kStyleTranslucent);
    EXPECT_EQ(translucent, bar.getBackground());

    bar.setBackgroundStyle(ModalBar::kStyleThemeFrame);
    ASSERT_NE(nullptr, dynamic_cast<NinePatchControl*>(bar.getBackground()));
    bar.setBackgroundStyle(ModalBar::kStyleNone);
    EXPECT_EQ(nullptr, bar.getBackground());
    bar.setBackgroundSprite(nullptr);
    EXPECT_EQ(ModalBar::kStyleSprite, bar.getBackgroundStyle());
    EXPECT_EQ(nullptr, bar.getBackground());
    bar.setBackgroundSprite(std::make_unique<Sprite>(frameId));
    ASSERT_NE(nullptr, dynamic_cast<Sprite*>(bar.getBackground()));
}

TEST_F(ModalBarTest, TheBackgroundFollowsTheBarsSizeAndAlpha) {
    struct Case {
        int style;
        Vector position;
        Vector size;
        float alphaFactor;
    };
    const float e = outset;
    const Case cases[] = {
        {ModalBar::kStyleTranslucent, Vector(), Vector(100.0f, 40.0f), 0.5f},
        {ModalBar::kStyleThemeFrame, Vector(-e, -e), Vector(100.0f + 2 * e, 40.0f + 2 * e), 1.0f},
        {ModalBar::kStyleSprite, Vector(), Vector(100.0f, 40.0f), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ModalBar bar(1, 0.0f, 0.0f, 100.0f, 40.0f);
        if (c.style == ModalBar::kStyleSprite) {
            bar.setBackgroundSprite(std::make_unique<Sprite>(frameId));
        } else {
            bar.setBackgroundStyle(c.style);
        }
        bar.setAlpha(0.8f);
        bar.layoutIfNeeded();
        Component* background = bar.getBackground();
        ASSERT_NE(nullptr, background);
        EXPECT_EQ(c.position, background->getPosition());
        EXPECT_EQ(c.size, background->getSize());
        EXPECT_FLOAT_EQ(0.8f * c.alphaFactor, background->getAlpha());
    }
}

TEST_F(ModalBarTest, TheThemeFrameIsDrawnBeyondEveryEdge) {
    ASSERT_GE(outset, 2.0f);
    ModalBar bar(1, 10.0f, 10.0f, 40.0f, 20.0f);
    bar.setBackgroundStyle(ModalBar::kStyleThemeFrame);
    bar.layoutIfNeeded();
    bar.drawWithCache();
    const std::vector<uint8_t> red = solidPixels(1, 1, 255, 0, 0, 0);
    const std::vector<uint8_t> none = solidPixels(1, 1, 0, 0, 0, 0);
    const int e = static_cast<int>(outset);
    struct Probe {
        int x;
        int y;
        bool drawn;
    };
    const Probe probes[] = {
        {30, 20, true},           {10 - e + 1, 20, true},  {10 - e - 2, 20, false}, {50 + e - 2, 20, true},
        {50 + e + 1, 20, false},  {30, 10 - e + 1, true},  {30, 10 - e - 2, false}, {30, 30 + e - 2, true},
        {30, 30 + e + 1, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_TRUE(pixelsNear(pixelAt(p.x, p.y), p.drawn ? red : none, 1, p.drawn ? 2 : 0));
    }
}

}  // namespace
}  // namespace brelo::test
