#include <algorithm>
#include <memory>
#include <vector>

#include "brelo/gl/Framebuffer.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"

namespace veskpaint::test {
namespace {

using brelo::Vector;

constexpr int32_t kWidth = 200;
constexpr int32_t kHeight = 100;

// Red on the left 50 columns, green over the middle 100, blue on the right.
Pixels thirds() {
    Pixels p(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            uint8_t* q = &p[static_cast<size_t>(y * kWidth + x) * 4];
            q[0] = x < 50 ? 255 : 0;
            q[1] = x >= 50 && x < 150 ? 255 : 0;
            q[2] = x >= 150 ? 255 : 0;
            q[3] = 255;
        }
    }
    return p;
}

Pixels readTopDown(brelo::Framebuffer* framebuffer) {
    const Vector size = framebuffer->getTextureSize();
    const auto w = static_cast<size_t>(size.x);
    const auto h = static_cast<size_t>(size.y);
    Pixels out(w * h * 4);
    framebuffer->readPixels(out.data(), static_cast<int64_t>(out.size()), false, nullptr, true);
    Pixels flipped(out.size());
    for (size_t row = 0; row < h; ++row) {
        std::copy_n(&out[(h - 1 - row) * w * 4], w * 4, &flipped[row * w * 4]);
    }
    return flipped;
}

class LayerThumbnailTest : public LayerGlTest {};

TEST_F(LayerThumbnailTest, ThumbnailsCoverOrFitTheLayer) {
    makeManager(kWidth, kHeight);
    ASSERT_EQ(state->getScreenScale(), 1.0f);
    Layer* layer = addLayer(manager->getCanvasLayer(), thirds());
    bool itself = true;
    bool redrawn = false;
    brelo::Framebuffer* whole =
        layer->getComposedDrawingFramebuffer(Vector(50, 50), Vector(50, 50), false, &itself, &redrawn);
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(itself);
    EXPECT_TRUE(redrawn);
    // The middle 100 × 100 of the layer covers the thumbnail.
    const Pixels covered = readTopDown(whole);
    for (size_t i = 0; i < covered.size(); i += 4) {
        ASSERT_EQ(covered[i + 1], 255) << i / 4;
        ASSERT_EQ(covered[i], 0) << i / 4;
    }
    // Unchanged pixels: the same thumbnail, not drawn again.
    EXPECT_EQ(layer->getComposedDrawingFramebuffer(Vector(50, 50), Vector(50, 50), false, &itself, &redrawn), whole);
    EXPECT_FALSE(redrawn);
    layer->fillColor(brelo::Rectangle(0, 0, 10, 10), brelo::Color(1, 2, 3, 255));
    layer->getComposedDrawingFramebuffer(Vector(50, 50), Vector(50, 50), false, &itself, &redrawn);
    EXPECT_TRUE(redrawn);

    // Fitted: a quarter, with bands of clear colour above and below.
    brelo::Framebuffer* fitted =
        layer->getComposedDrawingFramebuffer(Vector(50, 50), Vector(50, 50), true, &itself, &redrawn);
    ASSERT_NE(fitted, nullptr);
    const Pixels boxed = readTopDown(fitted);
    auto at = [&boxed](int x, int y) { return &boxed[static_cast<size_t>(y * 50 + x) * 4]; };
    EXPECT_EQ(at(25, 5)[3], 0);
    EXPECT_EQ(at(25, 44)[3], 0);
    EXPECT_EQ(at(25, 25)[3], 255);
    EXPECT_EQ(at(25, 25)[1], 255);
    EXPECT_EQ(at(2, 25)[0], 255);
    EXPECT_EQ(at(47, 25)[2], 255);

    // A limit as large as the layer: the caller draws the layer itself.
    EXPECT_EQ(layer->getComposedDrawingFramebuffer(Vector(50, 50), Vector(kWidth, kHeight), false, &itself, &redrawn),
              nullptr);
    EXPECT_TRUE(itself);
}

TEST_F(LayerThumbnailTest, BlendingNormallyKeepsTheTargetAlpha) {
    makeManager(4, 4);
    Pixels under(4 * 4 * 4, 0);
    Pixels over(4 * 4 * 4, 0);
    for (size_t i = 0; i < under.size(); i += 4) {
        under[i] = 200;
        under[i + 3] = 90;
        over[i + 2] = 255;
        over[i + 3] = 128;
    }
    Layer* target = addLayer(manager->getCanvasLayer(), under);
    Layer* source = addLayer(manager->getCanvasLayer(), over);
    source->blendNormallyToOpaqueLayer(target);
    const Pixels result = target->readPixelsTopDown();
    EXPECT_NEAR(result[0], 200 * 127 / 255, 1);
    EXPECT_NEAR(result[2], 128, 1);
    EXPECT_EQ(result[3], 90);
}

}  // namespace
}  // namespace veskpaint::test
