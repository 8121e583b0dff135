#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"
#include "veskpaint/widget/SeparatorBar.h"

namespace veskpaint {
namespace {

using brelo::test::BasicControlDrawTest;

// The strip sprite: a 4 x 4 texture whose middle rows are red and whose top and bottom rows
// are blue, so that a strip drawn from the middle row only is all red.
class SeparatorBarDrawTest : public BasicControlDrawTest {
protected:
    void SetUp() override {
        BasicControlDrawTest::SetUp();
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const bool middle = row == 1 || row == 2;
                pixels.insert(pixels.end(), {static_cast<uint8_t>(middle ? 255 : 0), 0,
                                             static_cast<uint8_t>(middle ? 0 : 255), 255});
            }
        }
        texture = brelo::GlState::getInstance()->getTextureManager()->createPixelTexture(pixels.data(),
                                                                                          brelo::Vector(4.0f, 4.0f));
        brelo::SpriteManager::getInstance()->registerSprite(SeparatorBar::kStripSprite, texture.get(), 0.0f, 0.0f,
                                                            4.0f, 4.0f, 1, 0, 0, 1.0f);
    }
    void TearDown() override {
        brelo::SpriteManager::getInstance()->removeSprite(SeparatorBar::kStripSprite);
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    std::vector<uint8_t> pixels;
    std::unique_ptr<brelo::Texture> texture;
};

TEST_F(SeparatorBarDrawTest, TheStripIsDrawnBetweenTheTouchMargins) {
    struct Case {
        float margin;
        float barX;
    };
    // The 64-point buffer: the wide bar stands partly left of it so its strip lands at 8 too.
    const Case cases[] = {{8.0f, 0.0f}, {64.0f, -56.0f}};
    const int stripLeft = 8;
    const std::vector<uint8_t> red = brelo::test::solidPixels(1, 1, 255, 0, 0, 0);
    const std::vector<uint8_t> none = brelo::test::solidPixels(1, 1, 0, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        brelo::GlState::getInstance()->clear(brelo::GlState::kClearColor);
        SeparatorBar bar;
        bar.setSize(bar.getWidth(), 30.0f, false);
        bar.setMargin(c.margin);
        bar.brelo::Control::setX(c.barX, false);
        EXPECT_EQ(2.0f * c.margin + 32.0f, bar.getWidth());
        bar.drawWithCache();
        EXPECT_TRUE(brelo::test::pixelsNear(pixelAt(stripLeft - 2, 15), none, 1, 0));
        EXPECT_TRUE(brelo::test::pixelsNear(pixelAt(stripLeft + 1, 1), red, 1, 2));
        EXPECT_TRUE(brelo::test::pixelsNear(pixelAt(stripLeft + 16, 15), red, 1, 2));
        EXPECT_TRUE(brelo::test::pixelsNear(pixelAt(stripLeft + 30, 28), red, 1, 2));
        EXPECT_TRUE(brelo::test::pixelsNear(pixelAt(stripLeft + 34, 15), none, 1, 0));
    }
}

}  // namespace
}  // namespace veskpaint
