#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/ui/gesture/ViewGestureTranslator.h"
#include "brelo/ui/widget/DoubleImageBox.h"
#include "brelo/ui/widget/DoubleImageBoxListener.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

constexpr int kImageWidth = 100;
constexpr int kImageHeight = 50;

class RecordingListener : public DoubleImageBoxListener, public WeakProvider {
public:
    void onDoubleImageBoxDraw(const Rectangle& image, const Rectangle& second) override {
        images.push_back(image);
        seconds.push_back(second);
    }
    std::vector<Rectangle> images;
    std::vector<Rectangle> seconds;
};

void expectRectangle(const Rectangle& r, float x, float y, float width, float height) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, width);
    EXPECT_FLOAT_EQ(r.height, height);
}

// A 200 × 100 box over two 100 × 50 images: the first with columns alternating red and
// green, the second blue throughout.
class DoubleImageBoxTest : public BasicControlDrawTest {
protected:
    void SetUp() override {
        BasicControlDrawTest::SetUp();
        firstTexels.resize(kImageWidth * kImageHeight * 4);
        secondTexels.resize(kImageWidth * kImageHeight * 4);
        for (int y = 0; y < kImageHeight; ++y) {
            for (int x = 0; x < kImageWidth; ++x) {
                uint8_t* first = firstTexels.data() + (y * kImageWidth + x) * 4;
                first[0] = x % 2 == 0 ? 255 : 0;
                first[1] = x % 2 == 0 ? 0 : 255;
                first[2] = 0;
                first[3] = 255;
                uint8_t* second = secondTexels.data() + (y * kImageWidth + x) * 4;
                second[0] = 0;
                second[1] = 0;
                second[2] = 255;
                second[3] = 255;
            }
        }
        box = std::make_unique<DoubleImageBox>();
        box->setSize(200.0f, 100.0f, true);
        TextureManager* textures = GlState::getInstance()->getTextureManager();
        box->setFirstImage(textures->createPixelTexture(firstTexels.data(), Vector(kImageWidth, kImageHeight)));
        box->setSecondImage(textures->createPixelTexture(secondTexels.data(), Vector(kImageWidth, kImageHeight)));
        box->setDividerPosition(100.0f);
        box->setDoubleImageBoxListener(listener.getWeak<DoubleImageBoxListener>());
        box->layoutIfNeeded();
    }

    void TearDown() override {
        box.reset();
        BasicControlDrawTest::TearDown();
    }

    // The box's pixel at (x, y): the surface is small, so the box moves to bring that point
    // to the middle of it.
    std::vector<uint8_t> colorAt(int x, int y) {
        constexpr int kMiddle = GlTestContext::kPbufferSize / 2;
        GlState* gl = GlState::getInstance();
        gl->clear(GlState::kClearColor);
        {
            MatrixStackScope scope;
            gl->getMatrixStack()->translate(static_cast<float>(kMiddle - x), static_cast<float>(kMiddle - y));
            box->drawWithCache();
        }
        std::vector<uint8_t> pixel = pixelAt(kMiddle, kMiddle);
        pixel.resize(3);
        return pixel;
    }

    // A pinch from the translator by the ratio next / previous about c.
    void pinch(float next, float previous, Vector c) {
        box->onViewGestureZoomed(box->getGestureTranslator(), next, previous, c, false, 0.0);
    }

    static PointerPosition finger(Vector at, Vector from) { return basicControlPointer(at, from); }

    std::vector<uint8_t> firstTexels;
    std::vector<uint8_t> secondTexels;
    RecordingListener listener;
    std::unique_ptr<DoubleImageBox> box;
};

TEST_F(DoubleImageBoxTest, FirstLayoutCentresTheImageAtScaleFour) {
    EXPECT_FLOAT_EQ(box->getScale(), 4.0f);
    EXPECT_FLOAT_EQ(box->getCentre().x, 50.0f);
    EXPECT_FLOAT_EQ(box->getCentre().y, 25.0f);
    // Later layouts keep the centre.
    box->onViewGesturePanned(box->getGestureTranslator(), Vector(8.0f, 0.0f), 0.0);
    box->setNeedsLayout(true);
    box->layoutIfNeeded();
    EXPECT_FLOAT_EQ(box->getCentre().x, 48.0f);

    box->setDividerPosition(-5.0f);
    EXPECT_FLOAT_EQ(box->getDividerPosition(), 0.0f);
    box->setDividerPosition(205.0f);
    EXPECT_FLOAT_EQ(box->getDividerPosition(), 200.0f);

    // Without both images nothing is laid out or drawn.
    DoubleImageBox empty;
    empty.setSize(200.0f, 100.0f, true);
    empty.layoutIfNeeded();
    EXPECT_FLOAT_EQ(empty.getCentre().x, 0.0f);
    empty.drawWithCache();
}

TEST_F(DoubleImageBoxTest, DividerSplitsTheImagesAndTellsTheListener) {
    pinch(1.0f, 4.0f, Vector(100.0f, 50.0f));
    ASSERT_FLOAT_EQ(box->getScale(), 1.0f);
    // The image covers (50, 25) to (150, 75).
    EXPECT_EQ(colorAt(60, 40), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(colorAt(61, 40), (std::vector<uint8_t>{0, 255, 0}));
    EXPECT_EQ(colorAt(120, 40), (std::vector<uint8_t>{0, 0, 255}));
    EXPECT_EQ(colorAt(40, 40), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(colorAt(120, 80), (std::vector<uint8_t>{0, 0, 0}));
    ASSERT_FALSE(listener.images.empty());
    expectRectangle(listener.images.back(), 50.0f, 25.0f, 100.0f, 50.0f);
    expectRectangle(listener.seconds.back(), 100.0f, 25.0f, 50.0f, 50.0f);
    // The second image's quad starts at the divider, half way into the image.
    EXPECT_FLOAT_EQ(box->getQuadTexCoords()[0].x, 0.5f);
    EXPECT_FLOAT_EQ(box->getQuadTexCoords()[0].y, 1.0f);
    EXPECT_FLOAT_EQ(box->getQuadTexCoords()[3].x, 1.0f);
    EXPECT_FLOAT_EQ(box->getQuadTexCoords()[3].y, 0.0f);

    // Divider 0: only the second image; divider W: only the first, and no listener call.
    box->setDividerPosition(0.0f);
    EXPECT_EQ(colorAt(60, 40), (std::vector<uint8_t>{0, 0, 255}));
    listener.images.clear();
    box->setDividerPosition(200.0f);
    EXPECT_EQ(colorAt(121, 40), (std::vector<uint8_t>{0, 255, 0}));
    EXPECT_TRUE(listener.images.empty());
}

TEST_F(DoubleImageBoxTest, ZoomedInPixelsStaySharp) {
    // Scale 4 about (50, 25): image pixel 48 covers box x 92 to 96, pixel 49 x 96 to 100.
    EXPECT_EQ(colorAt(92, 50), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(colorAt(95, 50), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(colorAt(96, 50), (std::vector<uint8_t>{0, 255, 0}));
    EXPECT_EQ(colorAt(99, 50), (std::vector<uint8_t>{0, 255, 0}));
    EXPECT_EQ(colorAt(100, 50), (std::vector<uint8_t>{0, 0, 255}));
}

TEST_F(DoubleImageBoxTest, PinchesAndPansMoveScaleAndCentre) {
    pinch(2.0f, 4.0f, Vector(100.0f, 50.0f));
    ASSERT_FLOAT_EQ(box->getScale(), 2.0f);
    // Two fingers from 100 apart to 200 apart about the middle of the box.
    box->handleTwoFingerTouchMoved(finger(Vector(0.0f, 50.0f), Vector(50.0f, 50.0f)),
                                   finger(Vector(200.0f, 50.0f), Vector(150.0f, 50.0f)), 1.0, false);
    EXPECT_FLOAT_EQ(box->getScale(), 4.0f);
    EXPECT_FLOAT_EQ(box->getCentre().x, 50.0f);
    EXPECT_FLOAT_EQ(box->getCentre().y, 25.0f);

    // A pinch about a point off the middle keeps the image point under it in place.
    const Vector c(160.0f, 20.0f);
    const Vector before((c.x - 100.0f) / box->getScale() + box->getCentre().x,
                        (c.y - 50.0f) / box->getScale() + box->getCentre().y);
    pinch(3.0f, 2.0f, c);
    const Vector after((c.x - 100.0f) / box->getScale() + box->getCentre().x,
                       (c.y - 50.0f) / box->getScale() + box->getCentre().y);
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);

    // A one-finger pan of (10, -4) at scale 2 moves the centre by (-5, 2).
    pinch(2.0f, 6.0f, Vector(100.0f, 50.0f));
    ASSERT_FLOAT_EQ(box->getScale(), 2.0f);
    const Vector start = box->getCentre();
    box->handleTouchPressed(finger(Vector(20.0f, 20.0f), Vector(20.0f, 20.0f)), 2.0, 1);
    box->handleTouchMoved(finger(Vector(30.0f, 16.0f), Vector(20.0f, 20.0f)), 2.1);
    EXPECT_FLOAT_EQ(box->getCentre().x, start.x - 5.0f);
    EXPECT_FLOAT_EQ(box->getCentre().y, start.y + 2.0f);
    box->handleTouchReleased(finger(Vector(30.0f, 16.0f), Vector(30.0f, 16.0f)), 2.2, 1);
    // A two-finger drag pans the same way.
    box->handleTwoFingerCenterMoved(finger(Vector(40.0f, 40.0f), Vector(30.0f, 44.0f)), 2.3, false);
    EXPECT_FLOAT_EQ(box->getCentre().x, start.x - 10.0f);
    EXPECT_FLOAT_EQ(box->getCentre().y, start.y + 4.0f);
}

TEST_F(DoubleImageBoxTest, WheelZoomsThroughTheGestureTranslator) {
    PointerPosition at = finger(Vector(100.0f, 50.0f), Vector(100.0f, 50.0f));
    at.device = PointerPosition::kDeviceMouse;
    box->handlePointerEntered(0, at, 1.0);
    const bool passedOn = box->handlePointerScrolled(0, at, Vector(0.0f, 1.0f), 1.0);
    EXPECT_FALSE(passedOn);
    const float factor = ViewGestureTranslator::getInvertMouseWheel() ? ViewGestureTranslator::kWheelZoomOutStep
                                                                      : ViewGestureTranslator::kWheelZoomInStep;
    EXPECT_NEAR(box->getScale(), 4.0f * factor, 1e-5f);
    EXPECT_FLOAT_EQ(box->getCentre().x, 50.0f);
    box->handlePointerExited(0, at, 1.1);
}

TEST_F(DoubleImageBoxTest, StepsFromOrToZeroAreIgnored) {
    // From a finger distance of 0 there is no ratio; used to give an infinite scale and
    // centres and texture coordinates that were not numbers.
    box->handleTwoFingerTouchMoved(finger(Vector(0.0f, 50.0f), Vector(100.0f, 50.0f)),
                                   finger(Vector(200.0f, 50.0f), Vector(100.0f, 50.0f)), 1.0, false);
    EXPECT_FLOAT_EQ(box->getScale(), 4.0f);
    // Both distances 0: the ratio is 1.
    box->handleTwoFingerTouchMoved(finger(Vector(10.0f, 10.0f), Vector(20.0f, 20.0f)),
                                   finger(Vector(10.0f, 10.0f), Vector(20.0f, 20.0f)), 1.1, false);
    EXPECT_FLOAT_EQ(box->getScale(), 4.0f);
    // Fingers closing to one point would make the scale 0.
    box->handleTwoFingerTouchMoved(finger(Vector(100.0f, 50.0f), Vector(50.0f, 50.0f)),
                                   finger(Vector(100.0f, 50.0f), Vector(150.0f, 50.0f)), 1.2, false);
    EXPECT_FLOAT_EQ(box->getScale(), 4.0f);
    pinch(0.0f, 1.0f, Vector(10.0f, 10.0f));
    pinch(1.0f, 0.0f, Vector(10.0f, 10.0f));
    pinch(std::numeric_limits<float>::quiet_NaN(), 1.0f, Vector(10.0f, 10.0f));
    EXPECT_FLOAT_EQ(box->getScale(), 4.0f);
    EXPECT_FLOAT_EQ(box->getCentre().x, 50.0f);
    EXPECT_FLOAT_EQ(box->getCentre().y, 25.0f);
    colorAt(100, 50);
    for (const Vector& coord : box->getQuadTexCoords()) {
        EXPECT_TRUE(std::isfinite(coord.x) && std::isfinite(coord.y));
    }
    // Any positive, finite scale is allowed: no limit of the box's own.
    pinch(1.0f, 1000.0f, Vector(100.0f, 50.0f));
    EXPECT_FLOAT_EQ(box->getScale(), 0.004f);
}

}  // namespace
}  // namespace brelo::test
