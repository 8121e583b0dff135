#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/ControlDecorator.h"
#include "tests/support/GlPixelCheck.h"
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
        GlState* state = GlState::getInstance();
        state->setEglDisplay(GlTestContext::getDisplay());
        state->setEglContext(GlTestContext::getContext());
        state->setBaseViewport(0.0f, 0.0f, GlTestContext::kPbufferSize, GlTestContext::kPbufferSize);
        state->setClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        state->clear(GlState::kClearColor);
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

}  // namespace
}  // namespace brelo::test
