#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BrushToolTestSupport.h"
#include "brelo/engine/Color.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/DefaultBrushEntry.h"
#include "veskpaint/brush/DefaultBrushRows.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRUSH_SWEEP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BRUSH_SWEEP_SANITIZED 1
#endif
#endif

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;
using T = TouchType;
using brelo::Vector;

constexpr int kSide = 256;
constexpr int kTip = 32;
#ifdef BRUSH_SWEEP_SANITIZED
// The sanitizer build draws a fixed sample of the rows.
constexpr int32_t kRowStride = 11;
#else
constexpr int32_t kRowStride = 1;
#endif

class BuiltInBrushSweepTest : public brelo::test::DrawingShaderTest {
protected:
    void SetUp() override {
        DrawingShaderTest::SetUp();
        std::vector<uint8_t> rgba(static_cast<size_t>(kTip * kTip * 4), 0);
        for (int j = 0; j < kTip; ++j) {
            for (int i = 0; i < kTip; ++i) {
                const double r = std::hypot(i + 0.5 - kTip / 2.0, j + 0.5 - kTip / 2.0) / (kTip / 2.0);
                rgba[static_cast<size_t>((j * kTip + i) * 4 + 3)] =
                    static_cast<uint8_t>(std::lround(std::clamp((1.0 - r) * 2.0, 0.0, 1.0) * 255.0));
            }
        }
        tipPixels = rgba;
        tip = state->getTextureManager()->createPixelTexture(tipPixels.data(), Vector(kTip, kTip));
        target = state->getTextureManager()->createUnswappableFramebuffer(Vector(kSide, kSide),
                                                                          brelo::Color(0, 0, 0, 0), 0);
    }
    void TearDown() override {
        target.reset();
        tip.reset();
        BrushTool::resetSubmittedVertexCount();
        DrawingShaderTest::TearDown();
    }

    // A background with some texture: the eraser has something to take away everywhere.
    void paintBackground(bool opaque) {
        brelo::FramebufferScope scope(target.get());
        glClearColor(0.2f, 0.5f, 0.7f, opaque ? 1.0f : 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        for (int band = 0; band < kSide; band += 32) {
            glScissor(band, 0, 16, kSide);
            glClearColor(0.6f, 0.3f, 0.1f, opaque ? 1.0f : 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }

    std::vector<uint8_t> readTarget() {
        std::vector<uint8_t> out(static_cast<size_t>(kSide * kSide * 4));
        target->readPixels(out.data(), static_cast<int64_t>(out.size()), false, nullptr, true);
        std::vector<uint8_t> rows(out.size());
        const size_t stride = static_cast<size_t>(kSide * 4);
        for (size_t y = 0; y < static_cast<size_t>(kSide); ++y) {
            std::copy_n(out.begin() + static_cast<std::ptrdiff_t>((kSide - 1 - y) * stride), stride,
                        rows.begin() + static_cast<std::ptrdiff_t>(y * stride));
        }
        return rows;
    }

    std::vector<uint8_t> tipPixels;
    std::unique_ptr<brelo::Texture> tip;
    std::unique_ptr<brelo::Framebuffer> target;
};

TEST_F(BuiltInBrushSweepTest, EveryBuiltInBrushPaintsInsideItsStrokeBounds) {
    const int32_t count = getDefaultBrushCount();
    ASSERT_EQ(count, 397);
    int strokes = 0;
    // VESKPAINT_BRUSH_SWEEP_ALL=1 draws every row in any build.
    const int32_t stride = std::getenv("VESKPAINT_BRUSH_SWEEP_ALL") != nullptr ? 1 : kRowStride;
    for (int32_t id = 0; id < count; id += stride) {
        const DefaultBrushEntry& entry = getBrushTypeInfo(id);
        for (int16_t kind : {BrushTool::kKindBrush, BrushTool::kKindEraser}) {
            if (!entry.isAvailableForBrushKind(kind)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "row " << id << " kind " << kind);
            const std::unique_ptr<BrushTool> tool = BrushTool::create(kind);
            tool->setCanvasView(true, kSide, kSide);
            Sub parameter;
            entry.toBrushParameter(kind, true, parameter);
            if (parameter.ThicknessType == static_cast<int32_t>(BrushThicknessType::Ratio)) {
                parameter.Thickness *= tool->getCanvasShortSide();
                parameter.ThicknessType = static_cast<int32_t>(BrushThicknessType::Pixel);
            }
            // Large brushes would cover the whole layer; the sweep keeps the S visible.
            parameter.Thickness = std::clamp(parameter.Thickness, 2.0f, 40.0f);
            parameter.PatternAlpha = std::max(parameter.PatternAlpha, 0.2f);
            parameter.Opacity = std::max(parameter.Opacity, 0.2f);
            tool->setDrawingParameter(parameter);
            std::vector<test::Sample> samples;
            for (int i = 0; i <= 16; ++i) {
                const float t = static_cast<float>(i) / 16.0f;
                samples.push_back({i == 0 ? T::Began : (i == 16 ? T::Ended : T::Moved), 48.0f + 160.0f * t,
                                   128.0f + 60.0f * std::sin(t * 6.2831853f), 0.04 * i, 0.4f + 0.6f * t});
            }
            test::drive(*tool, samples);
            const bool eraser = kind == BrushTool::kKindEraser;
            paintBackground(eraser);
            const std::vector<uint8_t> before = readTarget();
            tool->drawStamps(target.get(), tip.get(), 0,
                             static_cast<int32_t>(tool->getBrushPoints().centerPoints.size()), true, nullptr);
            ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            const std::vector<uint8_t> after = readTarget();
            const brelo::Rectangle bounds = tool->calculateStrokeBounds(&tool->getBrushPoints(), {});
            int changed = 0;
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    const size_t i = static_cast<size_t>((y * kSide + x) * 4);
                    if (std::equal(before.begin() + static_cast<std::ptrdiff_t>(i),
                                   before.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                   after.begin() + static_cast<std::ptrdiff_t>(i))) {
                        continue;
                    }
                    ++changed;
                    ASSERT_TRUE(x >= bounds.x && x + 1 <= bounds.x + bounds.width && y >= bounds.y &&
                                y + 1 <= bounds.y + bounds.height)
                        << "pixel " << x << ", " << y << " outside " << bounds.x << ", " << bounds.y << " "
                        << bounds.width << " x " << bounds.height;
                }
            }
            EXPECT_GT(changed, 50);
            ++strokes;
        }
    }
    EXPECT_GT(strokes, 0);
}

}  // namespace
}  // namespace veskpaint
