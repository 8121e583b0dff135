#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brelo/component/Component.h"
#include "brelo/component/ComponentImageDrawing.h"
#include "brelo/engine/Exception.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/brelo/component/ComponentTestSupport.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {
namespace {

constexpr int kScreen = GlTestContext::kPbufferSize;

// A screen with a panel of overlapping, partly transparent and rotated children on the
// real renderer, drawn into the window-sized default framebuffer.
class ComponentCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        GlTestContext::makeCurrent();
        state = GlState::getInstance();
        state->setEglDisplay(GlTestContext::getDisplay());
        state->setEglContext(GlTestContext::getContext());
        state->setBaseViewport(0.0f, 0.0f, kScreen, kScreen);
        DrawingShaderRegistration::registerShaderClasses();
        glDisable(GL_BLEND);
        // Caches never swap out, but the texture manager wants a place for swap files.
        std::string pattern = (std::filesystem::temp_directory_path() / "component-cache-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        swapDirectory = pattern;
        state->getTextureManager()->setSwapFilePathInfo(
            std::make_unique<SwapFilePathInfo>(String::fromUtf8Text(swapDirectory), String(U"cache"), String(U".swp")));

        view = std::make_unique<TestView>(static_cast<float>(kScreen), static_cast<float>(kScreen), &engine);
        panel = view->addChild(std::make_unique<TestControl>(8.0f, 6.0f, 40.0f, 44.0f, Color(20, 40, 200, 160)));
        first = panel->addChild(std::make_unique<TestBox>(4.0f, 4.0f, 20.0f, 12.0f, Color(250, 10, 10, 255)));
        second = panel->addChild(std::make_unique<TestBox>(14.0f, 10.0f, 16.0f, 20.0f, Color(10, 240, 60, 128)));
        auto turned = std::make_unique<TestBox>(30.0f, 24.0f, 12.0f, 8.0f, Color(255, 255, 0, 200));
        turned->setRotation(90.0f, false);
        panel->addChild(std::move(turned));
        view->addChild(std::make_unique<TestBox>(40.0f, 40.0f, 20.0f, 20.0f, Color(128, 128, 128, 100)));
    }

    void TearDown() override {
        view.reset();
        GlState::destroyInstance();
        std::filesystem::remove_all(swapDirectory);
    }

    std::vector<uint8_t> drawFrame() {
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        view->drawWithCache();
        return readBoundPixels(0, 0, kScreen, kScreen);
    }

    std::string swapDirectory;
    TestEngine engine;
    GlState* state = nullptr;
    std::unique_ptr<TestView> view;
    TestControl* panel = nullptr;
    TestBox* first = nullptr;
    TestBox* second = nullptr;
};

TEST_F(ComponentCacheTest, CachedSubtreeGivesTheSamePixelsAsDirectDrawing) {
    const std::vector<uint8_t> direct = drawFrame();
    ASSERT_EQ(nullptr, panel->getCache());

    panel->setIsCacheEnabled(true);
    const std::vector<uint8_t> cached = drawFrame();
    ASSERT_NE(nullptr, panel->getCache());
    EXPECT_EQ(40.0f, panel->getCache()->getSize().x);
    EXPECT_EQ(44.0f, panel->getCache()->getSize().y);
    EXPECT_TRUE(pixelsNear(cached, direct, kScreen, 2));

    // A turned cached panel with a pivot: the cache is rendered and placed back through the
    // same position, rotation and pivot as the direct drawing.
    panel->setIsCacheEnabled(false);
    panel->setPosition(52.0f, 6.0f, false);
    panel->setRotation(90.0f, false);
    panel->setPivot(2.0f, 3.0f, false);
    const std::vector<uint8_t> turnedDirect = drawFrame();
    panel->setIsCacheEnabled(true);
    EXPECT_TRUE(pixelsNear(drawFrame(), turnedDirect, kScreen, 2));
    EXPECT_FALSE(pixelsNear(turnedDirect, direct, kScreen, 2));
    panel->setPosition(8.0f, 6.0f, false);
    panel->setRotation(0.0f, false);
    panel->setPivot(0.0f, 0.0f, false);
    drawFrame();

    // The cache is drawn back tinted with the panel's alpha: over the dark background the
    // opaque red box comes out at about half strength (trunc(0.5 x 255) = 127).
    panel->setAlpha(0.5f);
    const std::vector<uint8_t> faded = drawFrame();
    const auto redAt = [](const std::vector<uint8_t>& pixels, int x, int y) {
        return static_cast<int>(pixels[(static_cast<size_t>(kScreen - 1 - y) * kScreen + x) * 4]);
    };
    EXPECT_NEAR(250, redAt(cached, 14, 12), 1);
    EXPECT_NEAR(250 * 127 / 255 + 26 * (255 - 127) / 255, redAt(faded, 14, 12), 3);
}

TEST_F(ComponentCacheTest, CacheIsRedrawnOnlyAfterAnInvalidation) {
    panel->setIsCacheEnabled(true);
    drawFrame();
    ASSERT_EQ(1, first->drawCount);
    const std::vector<uint8_t> before = drawFrame();
    drawFrame();
    EXPECT_EQ(1, first->drawCount) << "an unchanged subtree is drawn from its cache";
    EXPECT_EQ(1, panel->drawCount);

    second->setPosition(2.0f, 2.0f, false);
    const std::vector<uint8_t> moved = drawFrame();
    EXPECT_EQ(2, first->drawCount);
    EXPECT_FALSE(pixelsNear(moved, before, kScreen, 2));
    drawFrame();
    EXPECT_EQ(2, first->drawCount);

    // Moving the cached panel itself redraws its parent, not the panel's content.
    panel->setPosition(10.0f, 6.0f, false);
    drawFrame();
    EXPECT_EQ(2, first->drawCount);

    // A change of display scale changes the pixel size, so the cache is made again.
    Framebuffer* old = panel->getCache();
    state->setScreenScale(2.0f);
    drawFrame();
    EXPECT_EQ(3, first->drawCount);
    EXPECT_EQ(80.0f, panel->getCache()->getSize().x);
    EXPECT_NE(nullptr, old);
    state->setScreenScale(1.0f);
}

TEST_F(ComponentCacheTest, SuppressedCachesDrawDirectlyAndAreDropped) {
    panel->setIsCacheEnabled(true);
    drawFrame();
    ASSERT_NE(nullptr, panel->getCache());

    engine.suppressions = 1;
    const std::vector<uint8_t> suppressed = drawFrame();
    EXPECT_EQ(nullptr, panel->getCache());
    EXPECT_EQ(2, first->drawCount);
    engine.suppressions = 0;

    // A component that suppresses caches while it draws makes nested caches draw directly.
    view->setIsSuppressingCaches(true);
    drawFrame();
    EXPECT_EQ(nullptr, panel->getCache());
    EXPECT_EQ(3, first->drawCount);
    EXPECT_EQ(0, engine.suppressions);
    view->setIsSuppressingCaches(false);
    const std::vector<uint8_t> cached = drawFrame();
    EXPECT_NE(nullptr, panel->getCache());
    EXPECT_TRUE(pixelsNear(cached, suppressed, kScreen, 2));

    // Invisible components are neither drawn nor cached.
    panel->setVisible(false, false);
    drawFrame();
    EXPECT_EQ(4, first->drawCount);
}

TEST_F(ComponentCacheTest, ComponentsRenderIntoImagesOverWhite) {
    TestBox box(2.0f, 1.0f, 4.0f, 2.0f, Color(200, 0, 0, 255));
    PlainImageInner<true> image(16, 8, PixelDataFormat::RGBA8bit);
    drawComponent(image, &box);
    const uint8_t* pixels = image.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    // Rows are stored bottom up: the top row y lies at row 7 - y.
    const auto at = [pixels](int x, int y) {
        const uint8_t* p = pixels + (static_cast<size_t>(7 - y) * 16 + x) * 4;
        return std::vector<uint8_t>(p, p + 4);
    };
    EXPECT_EQ((std::vector<uint8_t>{200, 0, 0, 255}), at(2, 1));
    EXPECT_EQ((std::vector<uint8_t>{200, 0, 0, 255}), at(5, 2));
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}), at(6, 2));
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}), at(2, 3));

    // A cached panel renders the same as one drawn directly.
    PlainImageInner<true> direct(kScreen, kScreen, PixelDataFormat::RGBA8bit);
    drawComponent(direct, view.get());
    panel->setIsCacheEnabled(true);
    PlainImageInner<true> cached(kScreen, kScreen, PixelDataFormat::RGBA8bit);
    drawComponent(cached, view.get());
    const auto bytes = [](const PlainImageInner<true>& i) {
        const uint8_t* p = i.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
        return std::vector<uint8_t>(p, p + i.getByteLength());
    };
    EXPECT_TRUE(pixelsNear(bytes(cached), bytes(direct), kScreen, 2));

    PlainImageInner<true> untouched(4, 4, PixelDataFormat::RGBA8bit);
    drawComponent(untouched, nullptr);
    EXPECT_EQ(0, untouched.getPixelsWithFormat(PixelDataFormat::RGBA8bit)[0]);
    PlainImageInner<true> gray(4, 4, PixelDataFormat::Gray8bit);
    try {
        drawComponent(gray, &box);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(PlainImageInnerBase::kErrorInvalidParameter, e.getCode());
    }
}

// Images draw components through the component layer's renderer, as drawComponent does.
TEST_F(ComponentCacheTest, ImagesRenderComponentsThroughTheComponentLayer) {
    TestBox box(2.0f, 1.0f, 4.0f, 2.0f, Color(0, 120, 200, 255));
    PlainImageInner<true> rendered(16, 8, PixelDataFormat::RGBA8bit);
    rendered.renderComponent(&box);
    PlainImageInner<true> drawn(16, 8, PixelDataFormat::RGBA8bit);
    drawComponent(drawn, &box);
    EXPECT_EQ(std::vector<uint8_t>(drawn.pixels, drawn.pixels + drawn.getByteLength()),
              std::vector<uint8_t>(rendered.pixels, rendered.pixels + rendered.getByteLength()));
    EXPECT_EQ(255, rendered.pixels[0]);

    PlainImageInner<true> untouched(4, 4, PixelDataFormat::RGBA8bit);
    untouched.renderComponent(nullptr);
    EXPECT_EQ(0, untouched.pixels[0]);
    PlainImageInner<true> gray(4, 4, PixelDataFormat::Gray8bit);
    try {
        gray.renderComponent(&box);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ("The pixel data format must be RGBA8bit.", e.getMessage().toUtf8());
    }
}

}  // namespace
}  // namespace brelo::test
