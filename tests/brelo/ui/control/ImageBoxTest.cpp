#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/ui/control/ImageBox.h"
#include "brelo/ui/control/ImageBoxEventListener.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

class RecordingImageBoxListener : public ImageBoxEventListener {
public:
    void onImageBoxPress(ImageBox* box, const PointerPosition&, uint64_t) override {
        events.push_back(box->isPressed() ? "press while pressed" : "press");
    }
    void onImageBoxRelease(ImageBox*, const PointerPosition&, uint64_t) override { events.push_back("release"); }
    void onImageBoxTap(ImageBox*, const PointerPosition&) override { events.push_back("tap"); }
    void onImageBoxTwoTouchesRotate(ImageBox*, float degrees, const Vector&, bool) override {
        events.push_back("rotate " + std::to_string(static_cast<int>(degrees)));
    }
    void onImageBoxFocusChanged(ImageBox*, bool focused) override {
        events.push_back(focused ? "focused" : "unfocused");
    }
    std::vector<std::string> events;
};

// Refuses everything once two or more pointers are down.
class SingleTouchImageBox : public ImageBox {
public:
    SingleTouchImageBox() : ImageBox(nullptr, true) {}
    bool isTouchEventRefused(int32_t touchCount) const override { return touchCount >= 2; }
};

TEST(ImageBoxTest, EventsReachTheListenerAfterThePressedStateUnlessRefused) {
    RecordingImageBoxListener listener;
    SingleTouchImageBox box;
    box.listener = &listener;
    const PointerPosition position = basicControlPointer({1.0f, 1.0f}, {1.0f, 1.0f});
    box.handleTouchPressed(position, 1.0, 1);
    box.handleTouchPressed(position, 1.1, 2);
    box.handleTwoFingerRotated(30.0f, Vector(), 1.2, false);
    box.handleTouchReleased(position, 1.3, 1);
    box.onTap(position, 1.3);
    box.handleTouchEntered(position, 1.4);
    box.setIsFocused(true);
    EXPECT_FALSE(box.hasImage());
    EXPECT_EQ(listener.events, (std::vector<std::string>{"press while pressed", "release", "tap"}));
}

constexpr int32_t kOverlaySprite = 25;

class ImageBoxDrawTest : public BasicControlDrawTest {
protected:
    // Row 0 red, green; row 1 blue, white. The texture reads the pixels when first bound.
    std::unique_ptr<Texture> makeTexture() {
        return GlState::getInstance()->getTextureManager()->createPixelTexture(pixels.data(), Vector(2.0f, 2.0f));
    }

    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
};

TEST_F(ImageBoxDrawTest, TheImageFillsTheBoxFlippedOrUprightWithNearestFiltering) {
    struct Case {
        bool flipped;
        std::vector<uint8_t> topLeft;
        std::vector<uint8_t> bottomRight;
    };
    const Case cases[] = {
        {true, solidPixels(1, 1, 0, 0, 255, 0), solidPixels(1, 1, 0, 255, 0, 0)},
        {false, solidPixels(1, 1, 255, 0, 0, 0), solidPixels(1, 1, 255, 255, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flipped);
        GlState::getInstance()->clear(GlState::kClearColor);
        std::unique_ptr<Texture> texture = makeTexture();
        const int32_t before = texture->getRequestedParameter(0);
        ImageBox box(texture.get(), false);
        box.setPosition(4.0f, 4.0f, false);
        box.setSize(20.0f, 20.0f, false);
        box.isTextureFlipped = c.flipped;
        box.drawWithCache();
        // Colours straight from the texels: nearest filtering right up to the middle.
        EXPECT_TRUE(pixelsNear(pixelAt(5, 5), c.topLeft, 1, 1));
        EXPECT_TRUE(pixelsNear(pixelAt(13, 13), c.topLeft, 1, 1));
        EXPECT_TRUE(pixelsNear(pixelAt(22, 22), c.bottomRight, 1, 1));
        EXPECT_TRUE(pixelsNear(pixelAt(25, 25), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
        EXPECT_EQ(texture->getRequestedParameter(0), before);
    }
}

TEST_F(ImageBoxDrawTest, OverlayOnlyWhilePressedAndEnabledAndTheSlashCrossesTheBox) {
    struct Case {
        bool enabled;
        bool overlaid;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.enabled);
        GlState::getInstance()->clear(GlState::kClearColor);
        ImageBox box(nullptr, true);
        box.setSize(20.0f, 20.0f, false);
        box.setBackgroundColor(Color(255, 255, 255, 255));
        box.pressedOverlayColor = Color(255, 0, 0, 255);
        box.setIsEnabled(c.enabled);
        box.setAcceptsEventsWhenDisabled(true);
        box.handleTouchPressed(basicControlPointer({5.0f, 5.0f}, {5.0f, 5.0f}), 1.0, 1);
        ASSERT_TRUE(box.isPressed());
        box.drawWithCache();
        const std::vector<uint8_t> inside = pixelAt(3, 10);
        EXPECT_GE(inside[0], 250);
        EXPECT_EQ(inside[1] == 0, c.overlaid);
    }
    // The overlay sprite, stretched over the box, only while pressed.
    // Read when first bound: it lives as long as the texture.
    const std::vector<uint8_t> greenPixel = {0, 255, 0, 255};
    std::unique_ptr<Texture> green =
        GlState::getInstance()->getTextureManager()->createPixelTexture(greenPixel.data(), Vector(1.0f, 1.0f));
    SpriteManager::getInstance()->registerSprite(kOverlaySprite, green.get(), 0.0f, 0.0f, 1.0f, 1.0f, 1, 0, 0, 1.0f);
    for (const bool pressed : {true, false}) {
        SCOPED_TRACE(pressed);
        GlState::getInstance()->clear(GlState::kClearColor);
        ImageBox box(nullptr, true);
        box.setSize(20.0f, 20.0f, false);
        box.setBackgroundColor(Color(255, 255, 255, 255));
        box.setPressedOverlaySprite(kOverlaySprite);
        if (pressed) {
            box.handleTouchPressed(basicControlPointer({5.0f, 5.0f}, {5.0f, 5.0f}), 1.0, 1);
        }
        box.drawWithCache();
        EXPECT_EQ(pixelAt(15, 15)[0], pressed ? 0 : 255);
        EXPECT_EQ(pixelAt(15, 15)[1], 255);
    }
    SpriteManager::getInstance()->removeSprite(kOverlaySprite);
    GlState::getInstance()->clear(GlState::kClearColor);
    ImageBox slashed(nullptr, true);
    slashed.setSize(20.0f, 20.0f, false);
    slashed.setBackgroundColor(Color(255, 255, 255, 255));
    slashed.isSlashVisible = true;
    slashed.drawWithCache();
    // The line from the top right to the bottom left passes the middle; the corners stay white.
    int darkOnDiagonal = 0;
    for (int i = 2; i < 18; ++i) {
        const std::vector<uint8_t> p = pixelAt(19 - i, i);
        const std::vector<uint8_t> q = pixelAt(20 - i, i);
        darkOnDiagonal += (p[0] < 64 || q[0] < 64) ? 1 : 0;
    }
    EXPECT_GE(darkOnDiagonal, 14);
    EXPECT_EQ(pixelAt(2, 2)[0], 255);
    EXPECT_EQ(pixelAt(17, 17)[0], 255);
}

}  // namespace
}  // namespace brelo::test
