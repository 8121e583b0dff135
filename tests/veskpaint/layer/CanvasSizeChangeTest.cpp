#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "tests/veskpaint/layer/LayerImageTestSupport.h"
#include "veskpaint/layer/LayerManagerListener.h"
#include "veskpaint/layer/SelectionLayer.h"

namespace veskpaint::test {
namespace {

constexpr int32_t kW = 12;
constexpr int32_t kH = 16;

Pixels clearPixels(int32_t width, int32_t height) {
    Pixels pixels(static_cast<size_t>(width) * height * 4, 255);
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 0;
    }
    return pixels;
}

// The canvas as shown in orientation, cut or extended to area: the reference the layers must match.
Pixels reference(const Pixels& stored, int32_t orientation, const brelo::Rectangle& area, int32_t* outWidth,
                 int32_t* outHeight) {
    int32_t sw = kW;
    int32_t sh = kH;
    const Pixels shown = orientation == 0 ? stored : turnedPixels(stored, kW, kH, orientation, &sw, &sh);
    const auto w = static_cast<int32_t>(area.width);
    const auto h = static_cast<int32_t>(area.height);
    Pixels out = clearPixels(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t sx = x + static_cast<int32_t>(area.x);
            const int32_t sy = y + static_cast<int32_t>(area.y);
            if (sx >= 0 && sy >= 0 && sx < sw && sy < sh) {
                std::copy_n(shown.begin() + (static_cast<ptrdiff_t>(sy) * sw + sx) * 4, 4,
                            out.begin() + (static_cast<ptrdiff_t>(y) * w + x) * 4);
            }
        }
    }
    if (w > h) {
        return turnedPixels(out, w, h, 3, outWidth, outHeight);
    }
    *outWidth = w;
    *outHeight = h;
    return out;
}

class SizeListener : public LayerManagerListener {
public:
    void onCanvasSizeChanged(const brelo::Vector& size, const brelo::Vector& old) override {
        sizes.push_back(size);
        olds.push_back(old);
    }
    std::vector<brelo::Vector> sizes;
    std::vector<brelo::Vector> olds;
};

class CanvasSizeChangeTest : public LayerGlTest {
protected:
    void SetUp() override {
        LayerGlTest::SetUp();
        makeManager(kW, kH);
        first = patternPixels(kW, kH, 61, 30);
        second = patternPixels(kW, kH, 62, 50);
        a = addLayer(manager->getCanvasLayer(), first);
        LayerFolder* folder = addFolder(manager->getCanvasLayer());
        b = addLayer(folder, second);
        manager->addListener(&listener);
    }
    void TearDown() override {
        manager->removeListener(&listener);
        LayerGlTest::TearDown();
    }

    Pixels first;
    Pixels second;
    Layer* a = nullptr;
    Layer* b = nullptr;
    SizeListener listener;
};

TEST_F(CanvasSizeChangeTest, TrimExtensionAndTurnsMatchTheReference) {
    struct Case {
        brelo::Rectangle area;
        int32_t orientation;
    };
    const Case cases[] = {
        {brelo::Rectangle(2.0f, 3.0f, 8.0f, 10.0f), 0},     // trim
        {brelo::Rectangle(-3.0f, -2.0f, 16.0f, 20.0f), 0},  // extension on every side
        {brelo::Rectangle(4.0f, 6.0f, 12.0f, 14.0f), 0},    // partly outside
        {brelo::Rectangle(0.0f, 0.0f, 12.0f, 8.0f), 0},     // landscape result, stored upright
        {brelo::Rectangle(0.0f, 0.0f, 12.0f, 16.0f), 2},    // half turn
        {brelo::Rectangle(1.0f, 2.0f, 14.0f, 9.0f), 1},     // shown turned, trimmed landscape
        {brelo::Rectangle(14.0f, -4.0f, 4.0f, 22.0f), 3},   // a quarter turn the other way
        {brelo::Rectangle(8.0f, 12.0f, -6.0f, -9.0f), 0},   // negative extents are normalised
    };
    for (const Case& c : cases) {
        makeManager(kW, kH);
        a = addLayer(manager->getCanvasLayer(), first);
        b = addLayer(addFolder(manager->getCanvasLayer()), second);
        SelectionLayer* selection = manager->getSelectionLayer();
        selection->writePixelsTopDown(second.data());
        brelo::Rectangle area = c.area;
        manager->changeCanvasSize(area, c.orientation, 0, 0, true);
        int32_t w = 0;
        int32_t h = 0;
        const Pixels expectedA = reference(first, c.orientation, area, &w, &h);
        const Pixels expectedB = reference(second, c.orientation, area, &w, &h);
        ASSERT_EQ(manager->getCanvasSize().x, static_cast<float>(w)) << c.area.toString().toUtf8();
        ASSERT_EQ(manager->getCanvasSize().y, static_cast<float>(h));
        EXPECT_LE(w, h);
        EXPECT_EQ(a->getWidth(), static_cast<float>(w));
        EXPECT_EQ(a->readPixelsTopDown(), expectedA) << c.area.toString().toUtf8();
        EXPECT_EQ(b->readPixelsTopDown(), expectedB) << c.area.toString().toUtf8();
        EXPECT_EQ(selection->readPixelsTopDown(), expectedB);
        EXPECT_EQ(manager->getTemporaryLayer()->getWidth(), static_cast<float>(w));
        // The folders compose at the new size: the top layer shows where it is opaque.
        manager->composeCanvas(brelo::ComposeBlendType(0), ClippingsInComposeType(0));
        const Pixels canvas = readCanvas();
        ASSERT_EQ(canvas.size(), expectedB.size());
        for (size_t i = 0; i < canvas.size(); i += 4) {
            if (expectedB[i + 3] == 255) {
                ASSERT_EQ(canvas[i], expectedB[i]) << "byte " << i;
            }
        }
    }
}

TEST_F(CanvasSizeChangeTest, ListenersHearTheNewSizeOnlyWhenAsked) {
    brelo::Rectangle quiet(0.0f, 0.0f, 10.0f, 12.0f);
    manager->changeCanvasSize(quiet, 0, 0, 0, false);
    EXPECT_TRUE(listener.sizes.empty());
    brelo::Rectangle loud(0.0f, 0.0f, 8.0f, 9.0f);
    manager->changeCanvasSize(loud, 0, 0, 0, true);
    ASSERT_EQ(listener.sizes.size(), 1u);
    EXPECT_EQ(listener.sizes[0].x, 8.0f);
    EXPECT_EQ(listener.olds[0].x, 10.0f);
    brelo::Rectangle empty(0.0f, 0.0f, 0.0f, 9.0f);
    EXPECT_THROW(manager->changeCanvasSize(empty, 0, 0, 0, true), brelo::Exception);
    EXPECT_EQ(manager->getCanvasSize().x, 8.0f);
}

// A smooth picture: resampling it changes each value only a little from the reference.
Pixels gradient(int32_t width, int32_t height) {
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            p[2] = 128;
            p[3] = 255;
        }
    }
    return pixels;
}

TEST_F(CanvasSizeChangeTest, ResizeMatchesTheResamplerAndTheNearestCopy) {
    const Pixels smooth = gradient(kW, kH);
    a->writePixelsTopDown(smooth.data());
    // Shrinking to half on the CPU: each pixel is the average of a 2 × 2 block.
    manager->resizeCanvas(false, brelo::Vector(6.0f, 8.0f), 1, 1, 1, 0, 0, 0, false);
    ASSERT_EQ(a->getWidth(), 6.0f);
    const Pixels half = a->readPixelsTopDown();
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 6; ++x) {
            for (int32_t ch = 0; ch < 4; ++ch) {
                int32_t sum = 0;
                for (int32_t dy = 0; dy < 2; ++dy) {
                    for (int32_t dx = 0; dx < 2; ++dx) {
                        sum += smooth[((static_cast<size_t>(y) * 2 + dy) * kW + x * 2 + dx) * 4 + ch];
                    }
                }
                EXPECT_LE(std::abs(half[(static_cast<size_t>(y) * 6 + x) * 4 + ch] - sum / 4), 1)
                    << x << "," << y << " channel " << ch;
            }
        }
    }
    // Growing with nearest sampling on the GPU doubles every pixel exactly.
    manager->resizeCanvas(false, brelo::Vector(12.0f, 16.0f), 0, 0, 1, 0, 0, 0, false);
    const Pixels doubled = a->readPixelsTopDown();
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            ASSERT_TRUE(std::equal(doubled.begin() + (static_cast<ptrdiff_t>(y) * 12 + x) * 4,
                                   doubled.begin() + (static_cast<ptrdiff_t>(y) * 12 + x) * 4 + 4,
                                   half.begin() + (static_cast<ptrdiff_t>(y / 2) * 6 + x / 2) * 4))
                << x << "," << y;
        }
    }
    EXPECT_EQ(manager->getCanvasSize().y, 16.0f);
}

TEST_F(CanvasSizeChangeTest, LinearResizeStaysCloseToTheSmoothEnlargement) {
    const Pixels smooth = gradient(kW, kH);
    a->writePixelsTopDown(smooth.data());
    b->clear();
    manager->resizeCanvas(false, brelo::Vector(24.0f, 32.0f), 1, 1, 0, 0, 0, 0, false);
    const Pixels big = a->readPixelsTopDown();
    ASSERT_EQ(big.size(), static_cast<size_t>(24 * 32 * 4));
    // Away from the edges a linear gradient stays a gradient of the same slope.
    for (int32_t y = 2; y < 30; ++y) {
        for (int32_t x = 2; x < 22; ++x) {
            const uint8_t* p = &big[(static_cast<size_t>(y) * 24 + x) * 4];
            const double sx = (x + 0.5) / 2.0 - 0.5;
            const double sy = (y + 0.5) / 2.0 - 0.5;
            EXPECT_NEAR(p[0], sx * 255.0 / (kW - 1), 4.0) << x << "," << y;
            EXPECT_NEAR(p[1], sy * 255.0 / (kH - 1), 4.0) << x << "," << y;
            EXPECT_EQ(p[3], 255);
        }
    }
}

TEST_F(CanvasSizeChangeTest, TransparentPixelsDoNotBleedIntoResizedEdges) {
    Pixels half = clearPixels(kW, kH);
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW / 2; ++x) {
            uint8_t* p = &half[(static_cast<size_t>(y) * kW + x) * 4];
            p[0] = 200;
            p[1] = 0;
            p[2] = 0;
            p[3] = 255;
        }
    }
    a->writePixelsTopDown(half.data());
    manager->resizeCanvas(false, brelo::Vector(6.0f, 8.0f), 1, 1, 2, 0, 0, 0, false);
    const Pixels small = a->readPixelsTopDown();
    for (size_t i = 0; i < small.size(); i += 4) {
        if (small[i + 3] != 0) {
            EXPECT_NEAR(small[i], 200, 1);
            EXPECT_EQ(small[i + 1], 0);
        }
    }
}

TEST_F(CanvasSizeChangeTest, RasterizingAPlainRasterLayerIsRefusedAndChangesNothing) {
    // Only a pattern blend is baked into a raster layer's pixels; a plain layer is refused.
    const Pixels opaque = gradient(kW, kH);
    a->writePixelsTopDown(opaque.data());
    a->setAlpha(0.5f);
    a->setIsLockedBit(true);
    EXPECT_EQ(manager->rasterizeLayer(a), nullptr);
    EXPECT_EQ(a->getAlpha(), 0.5f);
    EXPECT_TRUE(a->getIsLockedBit());
    EXPECT_EQ(a->readPixelsTopDown(), opaque);
    EXPECT_EQ(manager->rasterizeLayer(manager->getCanvasLayer()), nullptr);
}

TEST_F(CanvasSizeChangeTest, SpecialLayerIsRebuiltFromAnImage) {
    const Pixels small = patternPixels(kW / 2, kH / 2, 71, 0);
    brelo::PlainImageInner<true> image(kW / 2, kH / 2, brelo::PixelDataFormat::RGBA8bit);
    const Pixels bottomUp = flippedRows(small, kW / 2, kH / 2);
    std::copy(bottomUp.begin(), bottomUp.end(), image.pixels);

    EXPECT_EQ(manager->resizeSpecialLayerFromImage(image, a, true, true), nullptr);
    Layer* selection = manager->getSelectionLayer();
    ASSERT_EQ(manager->resizeSpecialLayerFromImage(image, selection, true, true), selection);
    EXPECT_TRUE(selection->getNoShrink());
    const Pixels pixels = selection->readPixelsTopDown();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kW) * kH * 4);
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            ASSERT_TRUE(std::equal(pixels.begin() + (static_cast<ptrdiff_t>(y) * kW + x) * 4,
                                   pixels.begin() + (static_cast<ptrdiff_t>(y) * kW + x) * 4 + 4,
                                   small.begin() + (static_cast<ptrdiff_t>(y / 2) * (kW / 2) + x / 2) * 4));
        }
    }
    brelo::PlainImageInner<true> gray(4, 4, brelo::PixelDataFormat::Gray8bit);
    try {
        manager->resizeSpecialLayerFromImage(gray, selection, false, true);
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), Layer::kFormatMismatchCode);
    }
    EXPECT_EQ(selection->getWidth(), static_cast<float>(kW));
}

}  // namespace
}  // namespace veskpaint::test
