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
#include "tests/veskpaint/chunk/ChunkTestSupport.h"
#include "veskpaint/brush/StrokeRecordListener.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;
using T = TouchType;
using brelo::Vector;

constexpr int kSide = 128;
constexpr int kTip = 32;

// A soft round tip: alpha falls from the centre to nothing at the rim.
std::vector<uint8_t> roundTip() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kTip * kTip * 4), 0);
    for (int j = 0; j < kTip; ++j) {
        for (int i = 0; i < kTip; ++i) {
            const double r = std::hypot(i + 0.5 - kTip / 2.0, j + 0.5 - kTip / 2.0) / (kTip / 2.0);
            const double a = std::clamp((1.0 - r) / 0.6, 0.0, 1.0);
            rgba[static_cast<size_t>((j * kTip + i) * 4 + 3)] = static_cast<uint8_t>(std::lround(a * 255.0));
        }
    }
    return rgba;
}

// The same stamps rasterised on the CPU: pixel centres inside each quad, the tip sampled
// bilinearly with clamped edges, and the pass's blend per stamp in 8-bit steps.
class CpuStampReference {
public:
    CpuStampReference(const std::vector<uint8_t>& tipPixels, const std::vector<uint8_t>& background)
        : tip(tipPixels), pixels(background), uncertain(background.size() / 4, false) {}

    void drawStamp(const Vector* p, const Vector* t, const brelo::Color& colour, bool eraser) {
        const Vector c0 = p[0], c1 = p[2], c2 = p[3];
        const Vector e1 = c1 - c0, e2 = c2 - c0;
        const double det = static_cast<double>(e1.x) * e2.y - static_cast<double>(e1.y) * e2.x;
        if (det == 0.0) {
            return;
        }
        const float minX = std::min({p[0].x, p[2].x, p[3].x, p[4].x});
        const float maxX = std::max({p[0].x, p[2].x, p[3].x, p[4].x});
        const float minY = std::min({p[0].y, p[2].y, p[3].y, p[4].y});
        const float maxY = std::max({p[0].y, p[2].y, p[3].y, p[4].y});
        for (int y = std::max(0, static_cast<int>(std::floor(minY)) - 1); y <= std::min(kSide - 1, static_cast<int>(maxY) + 1); ++y) {
            for (int x = std::max(0, static_cast<int>(std::floor(minX)) - 1); x <= std::min(kSide - 1, static_cast<int>(maxX) + 1); ++x) {
                const double dx = x + 0.5 - c0.x, dy = y + 0.5 - c0.y;
                const double u = (dx * e2.y - dy * e2.x) / det;
                const double v = (e1.x * dy - e1.y * dx) / det;
                constexpr double kEdge = 1e-3;
                if (u < -kEdge || v < -kEdge || u > 1.0 + kEdge || v > 1.0 + kEdge) {
                    continue;
                }
                const size_t index = static_cast<size_t>(y * kSide + x);
                if (u < kEdge || v < kEdge || u > 1.0 - kEdge || v > 1.0 - kEdge) {
                    uncertain[index] = true;  // on the quad's edge: the fill rule decides
                }
                const double s = t[0].x + u * (t[2].x - t[0].x) + v * (t[3].x - t[0].x);
                const double r = t[0].y + u * (t[2].y - t[0].y) + v * (t[3].y - t[0].y);
                // Texture filtering hands the shader an 8-bit sample.
                const double a = colour.a / 255.0 * (std::lround(sampleTip(s, r) * 255.0) / 255.0);
                uint8_t* d = &pixels[index * 4];
                if (eraser) {
                    // The subtracted alpha reaches the blender as an 8-bit value.
                    d[3] = static_cast<uint8_t>(std::max(0L, d[3] - std::lround(a * 255.0)));
                } else {
                    const double rgb[3] = {colour.r / 255.0, colour.g / 255.0, colour.b / 255.0};
                    for (int c = 0; c < 3; ++c) {
                        d[c] = static_cast<uint8_t>(
                            std::lround(std::min(1.0, rgb[c] * a + d[c] / 255.0 * (1.0 - a)) * 255.0));
                    }
                    d[3] = static_cast<uint8_t>(std::lround(std::min(1.0, a + d[3] / 255.0 * (1.0 - a)) * 255.0));
                }
            }
        }
    }

    double sampleTip(double s, double r) const {
        const double fx = s * kTip - 0.5, fy = r * kTip - 0.5;
        const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        const double ax = fx - x0, ay = fy - y0;
        auto at = [&](int x, int y) {
            x = std::clamp(x, 0, kTip - 1);
            y = std::clamp(y, 0, kTip - 1);
            return tip[static_cast<size_t>((y * kTip + x) * 4 + 3)] / 255.0;
        };
        return (1 - ay) * ((1 - ax) * at(x0, y0) + ax * at(x0 + 1, y0)) +
               ay * ((1 - ax) * at(x0, y0 + 1) + ax * at(x0 + 1, y0 + 1));
    }

    std::vector<uint8_t> tip;
    std::vector<uint8_t> pixels;
    std::vector<bool> uncertain;
};

class BrushStampPassTest : public brelo::test::DrawingShaderTest {
protected:
    void SetUp() override {
        DrawingShaderTest::SetUp();
        BrushTool::resetSubmittedVertexCount();
        tipPixels = roundTip();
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

    void clearTarget(const brelo::Color& colour) {
        brelo::FramebufferScope scope(target.get());
        glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }

    std::vector<uint8_t> readTarget() {
        std::vector<uint8_t> out(static_cast<size_t>(kSide * kSide * 4));
        target->readPixels(out.data(), static_cast<int64_t>(out.size()), false, nullptr, true);
        // The framebuffer reads bottom row first; the stamps are in drawing coordinates.
        std::vector<uint8_t> rows(out.size());
        const size_t stride = static_cast<size_t>(kSide * 4);
        for (size_t y = 0; y < static_cast<size_t>(kSide); ++y) {
            std::copy_n(out.begin() + static_cast<std::ptrdiff_t>((kSide - 1 - y) * stride), stride,
                        rows.begin() + static_cast<std::ptrdiff_t>(y * stride));
        }
        return rows;
    }

    static void setUpBrush(BrushTool& tool, float thickness) {
        tool.setCanvasView(true, kSide, kSide);
        Sub& p = tool.getDrawingBrushParameter();
        p.Flag = Sub::kAntialis | Sub::kUseSaturation | Sub::kConstantOpacity;
        p.Thickness = thickness;
        p.Spacing = 0.3f;
        p.ThicknessOfStart = 1.0f;
        p.ThicknessOfEnd = 1.0f;
        p.AlphaOfStart = 1.0f;
        p.AlphaOfEnd = 1.0f;
        p.PatternAlpha = 0.6f;
        p.ThicknessToPressure = 0.0f;
        p.OpacityToPressure = 0.0f;
    }

    // A scripted S through the middle of the target.
    static void drawS(BrushTool& tool) {
        std::vector<test::Sample> samples;
        for (int i = 0; i <= 12; ++i) {
            const float t = static_cast<float>(i) / 12.0f;
            samples.push_back({i == 0 ? T::Began : (i == 12 ? T::Ended : T::Moved), 20.0f + 88.0f * t,
                               64.0f + 30.0f * std::sin(t * 6.2831853f), 0.05 * i});
        }
        test::drive(tool, samples);
    }

    // Compares the GPU result with the CPU rasterisation of the tool's own vertex arrays.
    void expectMatchesReference(BrushTool& tool, const std::vector<uint8_t>& background, const char* name) {
        const CenterPointsInfo& holder = tool.getBrushPoints();
        const auto n = static_cast<int32_t>(holder.centerPoints.size());
        ASSERT_GT(n, 0) << name;
        std::vector<Vector> positions(static_cast<size_t>(6 * n)), tex(positions.size());
        std::vector<brelo::Color> colors(positions.size());
        std::vector<brelo::Vector4> params(positions.size());
        tool.buildStampVertices(0, n, true, false, holder, positions.data(), tex.data(), colors.data(), params.data(),
                                nullptr);
        CpuStampReference reference(tipPixels, background);
        for (int32_t k = 0; k < n; ++k) {
            reference.drawStamp(&positions[static_cast<size_t>(6 * k)], &tex[static_cast<size_t>(6 * k)],
                                colors[static_cast<size_t>(6 * k)], tool.getBrushKind() == BrushTool::kKindEraser);
        }
        const std::vector<uint8_t> gpu = readTarget();
        int changed = 0;
        int worst = 0;
        for (size_t i = 0; i < gpu.size() / 4; ++i) {
            if (reference.uncertain[i]) {
                continue;
            }
            const bool covered = reference.pixels[i * 4 + 3] > 2 || gpu[i * 4 + 3] > 2;
            for (int c = (covered ? 0 : 3); c < 4; ++c) {
                worst = std::max(worst, std::abs(gpu[i * 4 + c] - reference.pixels[i * 4 + c]));
            }
            changed += gpu[i * 4 + 3] != background[i * 4 + 3] ? 1 : 0;
        }
        EXPECT_LE(worst, 2) << name;
        EXPECT_GT(changed, 100) << name;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << name;
    }

    std::vector<uint8_t> tipPixels;
    std::unique_ptr<brelo::Texture> tip;
    std::unique_ptr<brelo::Framebuffer> target;
};

TEST_F(BrushStampPassTest, PlainBrushMatchesTheCpuReference) {
    for (float thickness : {9.99f, 10.0f, 48.0f}) {
        clearTarget(brelo::Color(0, 0, 0, 0));
        BrushTool tool(BrushTool::kKindBrush);
        setUpBrush(tool, thickness);
        drawS(tool);
        brelo::Rectangle area;
        tool.drawStamps(target.get(), tip.get(), 0, static_cast<int32_t>(tool.getBrushPoints().centerPoints.size()),
                        true, &area);
        expectMatchesReference(tool, std::vector<uint8_t>(kSide * kSide * 4, 0),
                               thickness < 10.0f ? "9.99" : (thickness < 20.0f ? "10" : "48"));
        EXPECT_TRUE(tool.isStampBatchAligned());
    }
}

TEST_F(BrushStampPassTest, ColouredStampsArePremultiplied) {
    clearTarget(brelo::Color(0, 0, 0, 0));
    BrushTool tool(BrushTool::kKindBrush);
    setUpBrush(tool, 16.0f);
    tool.setPassKind(1);  // the tool colour goes into the stamps
    tool.setToolColor(brelo::Color(200, 40, 90, 255));
    drawS(tool);
    tool.drawStamps(target.get(), tip.get(), 0, static_cast<int32_t>(tool.getBrushPoints().centerPoints.size()), true,
                    nullptr);
    expectMatchesReference(tool, std::vector<uint8_t>(kSide * kSide * 4, 0), "coloured");
}

TEST_F(BrushStampPassTest, EraserTakesAlphaAwayAndKeepsColour) {
    for (float thickness : {10.0f, 48.0f}) {
        clearTarget(brelo::Color(30, 120, 200, 255));
        BrushTool tool(BrushTool::kKindEraser);
        setUpBrush(tool, thickness);
        // Each subtraction rounds on its own: few overlaps keep the sum of roundings small.
        tool.getDrawingBrushParameter().Spacing = 0.6f;
        // Erasing in place, by subtraction.
        tool.getDrawingBrushParameter().Flag =
            (tool.getDrawingBrushParameter().Flag & ~Sub::kUseSaturation) | Sub::kEraserBlendAdd;
        drawS(tool);
        brelo::Rectangle area;
        tool.drawStamps(target.get(), tip.get(), 0, static_cast<int32_t>(tool.getBrushPoints().centerPoints.size()),
                        true, &area);
        std::vector<uint8_t> background(kSide * kSide * 4);
        for (size_t i = 0; i < background.size(); i += 4) {
            background[i] = 30;
            background[i + 1] = 120;
            background[i + 2] = 200;
            background[i + 3] = 255;
        }
        expectMatchesReference(tool, background, thickness < 20.0f ? "eraser 10" : "eraser 48");
    }
}

TEST_F(BrushStampPassTest, LongStrokesAreDrawnInBatchesWithOneFlushPerBatch) {
    clearTarget(brelo::Color(0, 0, 0, 0));
    BrushTool tool(BrushTool::kKindBrush);
    setUpBrush(tool, 4.0f);
    tool.getDrawingBrushParameter().Spacing = 0.6f;
    // A zigzag of 31 rows, four pixels apart: over a thousand stamps that hardly overlap.
    std::vector<test::Sample> samples;
    for (int row = 0; row <= 30; ++row) {
        const float y = 4.0f + 4.0f * static_cast<float>(row);
        const float from = row % 2 == 0 ? 10.0f : 118.0f;
        const float to = row % 2 == 0 ? 118.0f : 10.0f;
        samples.push_back({row == 0 ? T::Began : T::Moved, from, y, 0.1 * (2 * row)});
        samples.push_back({row == 30 ? T::Ended : T::Moved, to, y, 0.1 * (2 * row + 1)});
    }
    test::drive(tool, samples);
    const auto n = static_cast<int32_t>(tool.getBrushPoints().centerPoints.size());
    ASSERT_GT(6 * n, BrushTool::kMaxBatchVertices);
    ASSERT_LE(6 * n, 2 * BrushTool::kMaxBatchVertices);
    tool.drawStamps(target.get(), tip.get(), 0, n, true, nullptr);
    EXPECT_EQ(tool.getDrawCallCount(), 2);
    EXPECT_EQ(BrushTool::getForcedFlushCount(), 1);
    EXPECT_EQ(BrushTool::getSubmittedVertexCount(), 6 * n - BrushTool::kMaxBatchVertices);
    expectMatchesReference(tool, std::vector<uint8_t>(kSide * kSide * 4, 0), "long stroke");
}

TEST_F(BrushStampPassTest, InvisibleStampsLeaveTheLayerAsItWas) {
    clearTarget(brelo::Color(0, 0, 0, 0));
    const std::vector<uint8_t> before = readTarget();
    BrushTool tool(BrushTool::kKindBrush);
    setUpBrush(tool, 20.0f);
    tool.getDrawingBrushParameter().PatternAlpha = 0.0f;
    drawS(tool);
    tool.drawStamps(target.get(), tip.get(), 0, static_cast<int32_t>(tool.getBrushPoints().centerPoints.size()), true,
                    nullptr);
    EXPECT_EQ(readTarget(), before);
}

TEST_F(BrushStampPassTest, FlushCountCarriesAcrossStrokes) {
    BrushTool tool(BrushTool::kKindBrush);
    setUpBrush(tool, 10.0f);
    std::vector<Vector> positions(6751, Vector(5.0f, 5.0f)), tex(6751);
    std::vector<brelo::Color> colors(6751, brelo::Color(255, 255, 255, 255));
    std::vector<brelo::Vector4> params(6751);
    brelo::BrushBaseShader* shader = tool.getStampShader();
    tool.drawStampVerticesInBatches(shader, target.get(), tip.get(), positions.data(), tex.data(), colors.data(),
                                    params.data(), 6751);
    EXPECT_EQ(tool.getDrawCallCount(), 2);
    EXPECT_EQ(BrushTool::getForcedFlushCount(), 1);
    EXPECT_EQ(BrushTool::getSubmittedVertexCount(), 1);
    // 1125 stamps then one more: exactly one flush between them.
    BrushTool::resetSubmittedVertexCount();
    tool.drawStampVerticesInBatches(shader, target.get(), tip.get(), positions.data(), tex.data(), colors.data(),
                                    params.data(), 6750);
    tool.drawStampVerticesInBatches(shader, target.get(), tip.get(), positions.data(), tex.data(), colors.data(),
                                    params.data(), 6);
    EXPECT_EQ(BrushTool::getForcedFlushCount(), 1);
    EXPECT_EQ(BrushTool::getSubmittedVertexCount(), 6);
    // Nothing is drawn for an empty set.
    const int64_t calls = tool.getDrawCallCount();
    tool.drawStampVerticesInBatches(shader, target.get(), tip.get(), positions.data(), tex.data(), colors.data(),
                                    params.data(), 0);
    EXPECT_EQ(tool.getDrawCallCount(), calls);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

class KeepingHistory : public StrokeRecordListener {
public:
    void addStrokeRecord(const DrawChunk& stroke) override { kept = std::make_unique<DrawChunk>(stroke); }
    std::unique_ptr<DrawChunk> kept;
};

TEST_F(BrushStampPassTest, ReplayedStrokePaintsTheSamePixels) {
    for (int16_t kind : {BrushTool::kKindBrush, BrushTool::kKindEraser}) {
        const brelo::Color background = kind == BrushTool::kKindBrush ? brelo::Color(0, 0, 0, 0)
                                                                      : brelo::Color(200, 100, 50, 255);
        KeepingHistory history;
        BrushTool live(kind);
        setUpBrush(live, 14.0f);
        live.getDrawingBrushParameter().ThicknessToPressure = 1.0f;
        live.getDrawingBrushParameter().ThicknessOfStart = 0.2f;
        live.setStrokeRecordListener(&history);
        clearTarget(background);
        drawS(live);
        ASSERT_TRUE(history.kept);
        live.drawStamps(target.get(), tip.get(), 0, static_cast<int32_t>(live.getBrushPoints().centerPoints.size()),
                        true, nullptr);
        const std::vector<uint8_t> livePixels = readTarget();

        const std::unique_ptr<DrawChunk> read = test::readRecord<DrawChunk>(test::serialized(*history.kept));
        for (int replay = 0; replay < 2; ++replay) {
            BrushTool player(kind);
            player.setCanvasView(true, kSide, kSide);
            clearTarget(background);
            player.replayStrokeRecord(*read);
            player.drawStamps(target.get(), tip.get(), 0,
                              static_cast<int32_t>(player.getBrushPoints().centerPoints.size()), true, nullptr);
            EXPECT_EQ(readTarget(), livePixels) << kind << " replay " << replay;
        }
    }
}

}  // namespace
}  // namespace veskpaint
