#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/ControlDecorator.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {
namespace {

// Each test draws on a fresh GL state over the shared headless context.
class ControlDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        DrawingShaderRegistration::registerShaderClasses();
        GlTestContext::makeCurrent();
        bindTestGlState(true);
    }

    void TearDown() override { GlState::destroyInstance(); }

    // The pixel at (x, y) counted from the top left, as the controls place it.
    static std::vector<uint8_t> pixelAt(int x, int y) {
        std::vector<uint8_t> pixel = readBoundPixels(x, GlTestContext::kPbufferSize - 1 - y, 1, 1);
        return pixel;
    }
};

class OrderDecorator : public ControlDecorator {
public:
    explicit OrderDecorator(std::vector<int>* calls) : calls(calls) {}
    void decorate(Control* control) override { calls->push_back(control->getTag()); }
    std::vector<int>* calls;
};

TEST_F(ControlDrawTest, BackgroundBorderAndChildrenLandInTheirPixels) {
    Control root(7, 4.0f, 4.0f, 40.0f, 40.0f);
    root.setBackgroundColor(Color(255, 0, 0, 255));
    root.setIsEnabled(false);
    root.setBorderWidth(2.0f);
    root.setBorderColor(Color(0, 0, 255, 255));
    root.setPadding(6.0f);
    auto child = std::make_unique<Control>(8, 0.0f, 0.0f, 10.0f, 10.0f);
    child->setBackgroundColor(Color(0, 255, 0, 255));
    root.addChild(std::move(child));
    std::vector<int> calls;
    root.addDecorator(std::make_unique<OrderDecorator>(&calls));
    root.drawWithCache();

    // The user-interface blending leaves the destination alpha as it was.
    // Disabled red: (19436 x 255) / 65025 = 76.
    EXPECT_TRUE(pixelsNear(pixelAt(10, 10), solidPixels(1, 1, 76, 76, 76, 0), 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(5, 20), solidPixels(1, 1, 0, 0, 255, 0), 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(42, 30), solidPixels(1, 1, 0, 0, 255, 0), 1, 1));
    // Border 2 + padding 6: the child starts at 12.
    EXPECT_TRUE(pixelsNear(pixelAt(14, 14), solidPixels(1, 1, 0, 255, 0, 0), 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(23, 14), solidPixels(1, 1, 76, 76, 76, 0), 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(50, 50), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_EQ(std::vector<int>{7}, calls);
}

TEST_F(ControlDrawTest, CulledControlsOutsideTheClipDrawNothing) {
    Control root(0, 0.0f, 0.0f, 64.0f, 64.0f);
    root.setIsClippingChildren(true);
    auto outside = std::make_unique<Control>(1, 70.0f, 0.0f, 20.0f, 20.0f);
    outside->setIsCullingOffscreen(true);
    Control* culled = outside.get();
    root.addChild(std::move(outside));
    auto inside = std::make_unique<Control>(2, 10.0f, 10.0f, 20.0f, 20.0f);
    inside->setIsCullingOffscreen(true);
    inside->setBackgroundColor(Color(255, 255, 255, 255));
    root.addChild(std::move(inside));
    culled->setNeedsLayout(true);
    root.drawWithCache();
    EXPECT_TRUE(culled->needsLayout());
    EXPECT_TRUE(pixelsNear(pixelAt(15, 15), solidPixels(1, 1, 255, 255, 255, 0), 1, 1));
}


// A 40 x 40 control at (4, 4) with a rounded 2-wide border of radius 10: each corner's ring
// runs from 8 to 10 around the corner centre, 14 in from the control's corner on both axes.
class RoundedBorderDrawTest : public ControlDrawTest {
protected:
    static std::unique_ptr<Control> roundedControl() {
        auto control = std::make_unique<Control>(1, 4.0f, 4.0f, 40.0f, 40.0f);
        control->setIsClippingRounded(true);
        control->setCornerRadius(10.0f);
        control->setBorderWidth(2.0f);
        return control;
    }
};

TEST_F(RoundedBorderDrawTest, EachCornerIsAnArcInTheColourOfTheSideItTurnsFrom) {
    std::unique_ptr<Control> control = roundedControl();
    control->setBorderColor(Color(255, 0, 0, 255), Color(0, 255, 0, 255), Color(0, 0, 255, 255),
                            Color(255, 255, 0, 255));
    ASSERT_TRUE(control->isRoundedBorder());
    control->drawWithCache();

    // Mid-ring on the diagonal of each corner (9 from its centre): top left in the top's
    // colour, top right in the right's, bottom right in the bottom's, bottom left in the left's.
    // The ring program blends premultiplied on its own terms, so it writes alpha too.
    struct Probe {
        int x;
        int y;
        uint8_t r;
        uint8_t g;
        uint8_t b;
    };
    const Probe arcs[] = {{7, 7, 255, 0, 0}, {40, 7, 0, 255, 0}, {40, 40, 0, 0, 255}, {7, 40, 255, 255, 0}};
    for (const Probe& probe : arcs) {
        SCOPED_TRACE(testing::Message() << "arc pixel " << probe.x << "," << probe.y);
        EXPECT_TRUE(pixelsNear(pixelAt(probe.x, probe.y), solidPixels(1, 1, probe.r, probe.g, probe.b, 255), 1, 8));
    }
    // Outside the rounding, and inside the ring, nothing is drawn.
    const int empty[][2] = {{4, 4}, {43, 4}, {43, 43}, {4, 43}, {10, 10}, {37, 10}, {37, 37}, {10, 37}};
    for (const auto& point : empty) {
        SCOPED_TRACE(testing::Message() << "empty pixel " << point[0] << "," << point[1]);
        EXPECT_TRUE(pixelsNear(pixelAt(point[0], point[1]), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    }
    // The straight bands between the arcs blend from their own side's colour to the next
    // one's: 10.5 of 20 along, just past the middle.
    EXPECT_TRUE(pixelsNear(pixelAt(24, 4), solidPixels(1, 1, 121, 134, 0, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(43, 24), solidPixels(1, 1, 0, 121, 134, 0), 1, 2));
}

TEST_F(RoundedBorderDrawTest, ArcsCarryTheControlsAlphaAndSquareBordersDrawNone) {
    std::unique_ptr<Control> control = roundedControl();
    control->setBorderColor(Color(255, 255, 255, 255));
    control->setAlpha(0.5f);
    control->drawWithCache();
    // Alpha 127 over black: the arc's colour matches the band's.
    std::vector<uint8_t> arc = pixelAt(7, 7);
    std::vector<uint8_t> band = pixelAt(24, 4);
    arc.pop_back();
    band.pop_back();
    EXPECT_EQ(arc, band);
    EXPECT_NEAR(arc[0], 63, 2);

    // Without rounded clipping the border is square: the corner pixel is covered.
    GlState::getInstance()->clear(GlState::kClearColor);
    std::unique_ptr<Control> square = roundedControl();
    square->setIsClippingRounded(false);
    square->setBorderColor(Color(255, 255, 255, 255));
    ASSERT_FALSE(square->isRoundedBorder());
    square->drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(4, 4), solidPixels(1, 1, 255, 255, 255, 0), 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(7, 7), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
}

}  // namespace
}  // namespace brelo::test
