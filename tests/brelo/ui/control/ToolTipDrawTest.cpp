#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/ToolTip.h"
#include "tests/brelo/ui/control/ToolTipTestSupport.h"

namespace brelo::test {
namespace {

// The balloon frame's nine sprites cut from one opaque blue 3 x 3 texture, and the target
// at the top left of the 64 x 64 surface so that a balloon below it lands on the surface.
class ToolTipDrawTest : public ToolTipScreenTest {
protected:
    void SetUp() override {
        ToolTipScreenTest::SetUp();
        pixels = solidPixels(3, 3, 0, 0, 255, 255);
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(pixels.data(), Vector(3.0f, 3.0f));
        for (int i = 0; i < NinePatchControl::kSpriteCount; ++i) {
            SpriteManager::getInstance()->registerSprite(ToolTip::kFirstFrameSpriteId + i, texture.get(),
                                                         static_cast<float>(i % 3), static_cast<float>(i / 3), 1.0f,
                                                         1.0f, 1, 0, 0, 1.0f);
        }
        target->setPosition(4.0f, 0.0f, true);
        target->setSize(40.0f, 6.0f, true);
    }

    void TearDown() override {
        for (int i = 0; i < NinePatchControl::kSpriteCount; ++i) {
            SpriteManager::getInstance()->removeSprite(ToolTip::kFirstFrameSpriteId + i);
        }
        view.reset();
        texture.reset();
        ToolTipScreenTest::TearDown();
    }

    void draw() {
        GlState::getInstance()->clear(GlState::kClearColor);
        toolTip->layoutIfNeeded();
        toolTip->drawWithCache();
    }

    // The texture reads its image from here.
    std::vector<uint8_t> pixels;
    std::unique_ptr<Texture> texture;
};

TEST_F(ToolTipDrawTest, DrawsAWhiteTextOnItsFrameAtTheBalloonsOpacity) {
    // A full block gives a solid area of text to probe.
    toolTip->showToolTip(targetWeak(), String::fromUtf8Text("\xE2\x96\x88"), 2, true, false, false, 0.0f);
    const ToolTipEntry* entry = toolTip->findEntry(target);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->balloon->getSprite(0).getSpriteId(), 303);
    EXPECT_EQ(entry->balloon->getSprite(8).getSpriteId(), 311);
    frames(1.5);
    draw();
    const Vector frame = entry->balloon->getPosition();
    const Vector size = entry->balloon->getSize();
    ASSERT_EQ(frame.y, 16.0f);
    ASSERT_LE(frame.x + size.x, 64.0f);
    ASSERT_LE(frame.y + size.y, 64.0f);
    const Vector label = frame + entry->label->getPosition() + entry->label->getSize() * 0.5f;
    const int frameX = static_cast<int>(frame.x) + 2;
    const int frameY = static_cast<int>(frame.y + size.y * 0.5f);
    // The frame at 80 %: blue over the transparent surface (the controls' blend keeps the
    // surface's alpha); the text white at 80 % over the frame, premultiplied.
    const std::vector<uint8_t> blue = pixelAt(frameX, frameY);
    const std::vector<uint8_t> text = pixelAt(static_cast<int>(label.x), static_cast<int>(label.y));
    EXPECT_TRUE(pixelsNear(blue, solidPixels(1, 1, 0, 0, 204, 0), 1, 3));
    EXPECT_TRUE(pixelsNear(text, solidPixels(1, 1, 204, 204, 245, 204), 1, 3));
    EXPECT_TRUE(pixelsNear(pixelAt(frameX, static_cast<int>(frame.y) - 3), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(static_cast<int>(frame.x + size.x) + 2, frameY), solidPixels(1, 1, 0, 0, 0, 0), 1,
                           0));

    // Half way through the fade-out the balloon is drawn at 40 %.
    toolTip->hideToolTip(target, true, 0.0f);
    step(1.751);
    draw();
    EXPECT_TRUE(pixelsNear(pixelAt(frameX, frameY), solidPixels(1, 1, 0, 0, 102, 0), 1, 3));
    frames(2.5);
    draw();
    EXPECT_TRUE(pixelsNear(pixelAt(frameX, frameY), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    runMainThreadTasks();
}

}  // namespace
}  // namespace brelo::test
