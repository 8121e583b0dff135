#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "BrushToolTestSupport.h"
#include "brelo/engine/Color.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/BrushToolSmudge.h"
#include "veskpaint/brush/StrokeStabilization.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;
using T = TouchType;
using brelo::Vector;

constexpr int kSide = 96;
constexpr int kTip = 16;

// Stripes of colour with an alpha that varies across them, some pixels fully transparent: a
// pass that changes anything it should not shows up in colour or alpha.
std::vector<uint8_t> texturedBackground() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide * kSide * 4));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &rgba[static_cast<size_t>((y * kSide + x) * 4)];
            p[0] = static_cast<uint8_t>((x / 3) % 2 == 0 ? 230 : 20);
            p[1] = static_cast<uint8_t>((y * 7) % 256);
            p[2] = static_cast<uint8_t>((x * 5 + y * 3) % 256);
            p[3] = static_cast<uint8_t>(x % 11 == 0 ? 0 : 120 + (x + y) % 136);
            if (p[3] == 0) {
                p[0] = p[1] = p[2] = 255;  // transparent pixels are stored white
            }
        }
    }
    return rgba;
}

class BrushVariantPassTest : public brelo::test::DrawingShaderTest {
protected:
    void SetUp() override {
        DrawingShaderTest::SetUp();
        BrushTool::resetSubmittedVertexCount();
        // Pixel textures upload from these buffers when first bound: they live as long as the test.
        tipPixels.assign(static_cast<size_t>(kTip * kTip * 4), 255);
        for (int j = 0; j < kTip; ++j) {
            for (int i = 0; i < kTip; ++i) {
                const double r = std::hypot(i + 0.5 - kTip / 2.0, j + 0.5 - kTip / 2.0) / (kTip / 2.0);
                tipPixels[static_cast<size_t>((j * kTip + i) * 4 + 3)] =
                    static_cast<uint8_t>(r >= 1.0 ? 0 : std::lround((1.0 - r) * 255.0));
            }
        }
        brelo::TextureManager* textures = state->getTextureManager();
        tip = textures->createPixelTexture(tipPixels.data(), Vector(kTip, kTip));
        background = texturedBackground();
        source = textures->createPixelTexture(background.data(), Vector(kSide, kSide));
        for (auto* layer : {&current, &drawing, &temporary, &working, &backup}) {
            *layer = textures->createUnswappableFramebuffer(Vector(kSide, kSide), brelo::Color(0, 0, 0, 0), 0);
        }
        resetCurrent();
    }
    void TearDown() override {
        for (auto* layer : {&current, &drawing, &temporary, &working, &backup}) {
            layer->reset();
        }
        source.reset();
        tip.reset();
        BrushTool::resetSubmittedVertexCount();
        DrawingShaderTest::TearDown();
    }

    void resetCurrent() {
        BrushTool::copyLayerRectangle(source.get(), current.get(), brelo::Rectangle(0.0f, 0.0f, kSide, kSide));
    }

    BrushTool::PassLayers layers(bool alphaLocked) const {
        BrushTool::PassLayers l;
        l.current = current.get();
        l.drawing = drawing.get();
        l.temporary = temporary.get();
        l.working = working.get();
        l.alphaLocked = alphaLocked;
        return l;
    }

    static std::vector<uint8_t> read(brelo::Framebuffer* layer) {
        std::vector<uint8_t> out(static_cast<size_t>(kSide * kSide * 4));
        layer->readPixels(out.data(), static_cast<int64_t>(out.size()), false, nullptr, true);
        return out;
    }

    static void setUp(BrushTool& tool, float patternAlpha) {
        tool.setCanvasView(true, kSide, kSide);
        Sub& p = tool.getDrawingBrushParameter();
        p.Flag = Sub::kAntialis | Sub::kUseSaturation | Sub::kConstantOpacity;
        p.Thickness = 14.0f;
        p.Spacing = 0.3f;
        p.ThicknessOfStart = p.ThicknessOfEnd = p.AlphaOfStart = p.AlphaOfEnd = 1.0f;
        p.PatternAlpha = patternAlpha;
        p.ThicknessToPressure = p.OpacityToPressure = 0.0f;
    }

    // A scripted S through the layer, then every stamp in one pass.
    void stroke(BrushTool& tool, bool alphaLocked, brelo::Rectangle* area = nullptr) {
        std::vector<test::Sample> samples;
        for (int i = 0; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10.0f;
            samples.push_back({i == 0 ? T::Began : (i == 10 ? T::Ended : T::Moved), 12.0f + 72.0f * t,
                               48.0f + 22.0f * std::sin(t * 6.2831853f), 0.05 * i});
        }
        test::drive(tool, samples);
        if (auto* smudge = dynamic_cast<BrushToolSmudge*>(&tool)) {
            smudge->setSmudgeVector(Vector(-30.0f, 4.0f));
        }
        tool.drawStampPass(layers(alphaLocked), tip.get(), 0,
                           static_cast<int32_t>(tool.getBrushPoints().centerPoints.size()), true, area);
    }

    std::vector<uint8_t> tipPixels;
    std::vector<uint8_t> background;
    std::unique_ptr<brelo::Texture> tip;
    std::unique_ptr<brelo::Texture> source;
    std::unique_ptr<brelo::Framebuffer> current, drawing, temporary, working, backup;
};

TEST_F(BrushVariantPassTest, WithoutStrengthBlurAndSmudgeLeaveTheLayerBitIdentical) {
    const std::vector<uint8_t> before = read(current.get());
    struct Case {
        int16_t kind;
        float patternAlpha;
        int32_t toolAlpha;
    };
    for (const Case& c : {Case{BrushTool::kKindBlur, 0.0f, 255}, Case{BrushTool::kKindSmudge, 0.0f, 255},
                          Case{BrushTool::kKindBlur, 1.0f, 0}, Case{BrushTool::kKindSmudge, 1.0f, 0}}) {
        for (bool locked : {false, true}) {
            std::unique_ptr<BrushTool> tool = BrushTool::create(c.kind);
            setUp(*tool, c.patternAlpha);
            tool->setToolAlpha(c.toolAlpha);
            stroke(*tool, locked);
            EXPECT_EQ(read(current.get()), before) << c.kind << " " << c.patternAlpha << " " << locked;
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BrushVariantPassTest, BlurAndSmudgeChangeColourAndAlphaLockKeepsAlpha) {
    const std::vector<uint8_t> before = read(current.get());
    for (int16_t kind : {BrushTool::kKindBlur, BrushTool::kKindSmudge}) {
        for (int32_t version : {23, BrushTool::kCurrentDrawingVersion}) {
            for (bool locked : {false, true}) {
                resetCurrent();
                std::unique_ptr<BrushTool> tool = BrushTool::create(kind);
                setUp(*tool, 1.0f);
                tool->setDrawingVersion(version);
                brelo::Rectangle area;
                stroke(*tool, locked, &area);
                const std::vector<uint8_t> after = read(current.get());
                int colourChanged = 0;
                int alphaChanged = 0;
                int changedFarAway = 0;
                for (size_t i = 0; i < after.size(); i += 4) {
                    const bool colour = after[i] != before[i] || after[i + 1] != before[i + 1] ||
                                        after[i + 2] != before[i + 2];
                    const bool alpha = after[i + 3] != before[i + 3];
                    colourChanged += colour ? 1 : 0;
                    alphaChanged += alpha ? 1 : 0;
                    // Rows are read bottom first; the stroke lies between drawing rows 14 and 82.
                    const int y = kSide - 1 - static_cast<int>(i / 4) / kSide;
                    if ((colour || alpha) && (y < 10 || y > 86)) {
                        ++changedFarAway;
                    }
                }
                const std::string name = std::to_string(kind) + " v" + std::to_string(version) +
                                         (locked ? " locked" : "");
                EXPECT_GT(colourChanged, 200) << name;
                EXPECT_EQ(changedFarAway, 0) << name;
                if (locked) {
                    EXPECT_EQ(alphaChanged, 0) << name;
                } else {
                    EXPECT_GT(alphaChanged, 50) << name;
                }
                // The mask is scratch: it is left clear for the next pass.
                const std::vector<uint8_t> mask = read(drawing.get());
                EXPECT_EQ(std::count(mask.begin(), mask.end(), 0), static_cast<std::ptrdiff_t>(mask.size())) << name;
            }
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BrushVariantPassTest, CancelledStrokeLeavesTheLayerExactlyAsBefore) {
    const std::vector<uint8_t> before = read(current.get());
    for (int16_t kind : {BrushTool::kKindBlur, BrushTool::kKindSmudge, BrushTool::kKindEraser}) {
        std::unique_ptr<BrushTool> tool = BrushTool::create(kind);
        setUp(*tool, 1.0f);
        tool->getDrawingBrushParameter().Flag &= ~Sub::kUseSaturation;
        tool->backupCurrentLayer(current.get(), backup.get());
        ASSERT_TRUE(tool->isBackupTaken());
        stroke(*tool, false);
        ASSERT_NE(read(current.get()), before) << kind;
        // A figure redraw puts the layer back and keeps the backup for the next redraw.
        tool->restoreLayers(current.get(), backup.get(), true);
        EXPECT_EQ(read(current.get()), before) << kind;
        EXPECT_TRUE(tool->isBackupTaken());
        stroke(*tool, false);
        tool->cancelTouch();
        tool->restoreLayers(current.get(), backup.get(), false);
        EXPECT_EQ(read(current.get()), before) << kind;
        EXPECT_FALSE(tool->isBackupTaken());
    }
}

TEST_F(BrushVariantPassTest, ReplaysTakeNoBackupAndRestoreNothing) {
    std::unique_ptr<BrushTool> tool = BrushTool::create(BrushTool::kKindBlur);
    setUp(*tool, 1.0f);
    tool->setReplayDrawing(true);
    tool->backupCurrentLayer(current.get(), backup.get());
    EXPECT_FALSE(tool->isBackupTaken());
    tool->setReplayDrawing(false);
    stroke(*tool, false);
    const std::vector<uint8_t> drawn = read(current.get());
    tool->restoreLayers(current.get(), backup.get(), false);
    EXPECT_EQ(read(current.get()), drawn);
}

TEST_F(BrushVariantPassTest, DirectEraserScalesOrSubtractsAlpha) {
    // One stamp's worth of erasing, twice over the same place: subtraction empties the
    // pixel where scaling leaves some of it.
    const std::vector<uint8_t> before = read(current.get());
    std::vector<uint8_t> results[2];
    for (int add = 0; add < 2; ++add) {
        resetCurrent();
        std::unique_ptr<BrushTool> tool = BrushTool::create(BrushTool::kKindEraser);
        setUp(*tool, 1.0f);
        Sub& p = tool->getDrawingBrushParameter();
        p.Flag &= ~Sub::kUseSaturation;  // with it the eraser paints into the drawing layer
        if (add == 1) {
            p.Flag |= Sub::kEraserBlendAdd;
        }
        stroke(*tool, false);
        results[add] = read(current.get());
    }
    int scaledBelowSubtracted = 0;
    int subtractedBelowScaled = 0;
    for (size_t i = 3; i < before.size(); i += 4) {
        EXPECT_LE(results[0][i], before[i]);
        scaledBelowSubtracted += results[0][i] < results[1][i] ? 1 : 0;
        subtractedBelowScaled += results[1][i] < results[0][i] ? 1 : 0;
        // Colour is never touched by erasing.
        EXPECT_EQ(results[0][i - 1], before[i - 1]);
        EXPECT_EQ(results[1][i - 1], before[i - 1]);
    }
    EXPECT_EQ(scaledBelowSubtracted, 0);
    EXPECT_GT(subtractedBelowScaled, 100);
}

TEST(BrushVariantStepTest, SmudgeStepFollowsTheDragLength) {
    const Vector size(100.0f, 50.0f);
    struct Case {
        Vector drag;
        Vector pixels;  // the expected step in pixels
    };
    for (const Case& c : {Case{Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)}, Case{Vector(15.0f, 0.0f), Vector(1.0f / 15.0f, 0.0f)},
                          Case{Vector(15.01f, 0.0f), Vector(1.0f, 0.0f)}, Case{Vector(0.0f, -3.0f), Vector(0.0f, -1.0f / 3.0f)},
                          Case{Vector(30.0f, 40.0f), Vector(0.6f, 0.8f)}}) {
        const Vector step = BrushToolSmudge::calculateSampleStep(c.drag, size);
        EXPECT_NEAR(step.x, c.pixels.x / size.x, 1e-6f) << c.drag.x << "," << c.drag.y;
        // Texture rows run upwards.
        EXPECT_NEAR(step.y, -c.pixels.y / size.y, 1e-6f) << c.drag.x << "," << c.drag.y;
    }
}


class DeferringStabilization : public StrokeStabilization {
public:
    bool isDeferredStrokeMode(int16_t) const override { return true; }
};

TEST_F(BrushVariantPassTest, SavedDrawingAndTemporaryLayersComeBack) {
    std::unique_ptr<brelo::Framebuffer> working2 =
        state->getTextureManager()->createUnswappableFramebuffer(Vector(kSide, kSide), brelo::Color(0, 0, 0, 0), 0);
    std::unique_ptr<brelo::Framebuffer> working3 =
        state->getTextureManager()->createUnswappableFramebuffer(Vector(kSide, kSide), brelo::Color(0, 0, 0, 0), 0);
    DeferringStabilization stabilization;
    for (int16_t kind : {BrushTool::kKindBrush, BrushTool::kKindEraser}) {
        BrushTool::copyLayerRectangle(source.get(), drawing.get(), brelo::Rectangle(0.0f, 0.0f, kSide, kSide));
        temporary->clearWithRgba(0.2f, 0.4f, 0.6f, 0.8f);
        const std::vector<uint8_t> drawingBefore = read(drawing.get());
        const std::vector<uint8_t> temporaryBefore = read(temporary.get());
        BrushTool tool(kind);
        tool.setStabilization(&stabilization);
        const BrushTool::SavedLayers saved{drawing.get(), temporary.get(), working2.get(), working3.get()};
        tool.copyLayersIntoWorkingLayers(saved);
        ASSERT_TRUE(tool.getCopiesDrawingLayer());
        ASSERT_EQ(tool.getCopiesTemporaryLayer(), kind == BrushTool::kKindEraser);
        drawing->clearWithRgba(1.0f, 0.0f, 0.0f, 1.0f);
        if (kind == BrushTool::kKindEraser) {
            temporary->clearWithRgba(0.0f, 1.0f, 0.0f, 1.0f);
        }
        tool.restoreLayersFromWorkingLayers(saved);
        EXPECT_EQ(read(drawing.get()), drawingBefore) << kind;
        if (kind == BrushTool::kKindEraser) {
            EXPECT_EQ(read(temporary.get()), temporaryBefore);
        }
    }
}


TEST(BrushVariantStepTest, SmudgeDragOfSymmetryCopies) {
    struct Case {
        int32_t count, index;
        float correction;
        int32_t kind;
        Vector expected;
    };
    const Vector drag(10.0f, 0.0f);
    for (const Case& c : {Case{4, 0, 0.0f, 1, Vector(10.0f, 0.0f)}, Case{4, 1, 0.0f, 1, Vector(0.0f, 10.0f)},
                          Case{4, 2, 0.0f, 1, Vector(-10.0f, 0.0f)}, Case{4, 1, 10.0f, 1, Vector(-1.7364818f, 9.848078f)},
                          // +100 then -(90 - 10) = 80: 180 in all
                          Case{4, 2, 10.0f, 2, Vector(-10.0f, 0.0f)}, Case{6, 3, 0.0f, 4, Vector(10.0f, 0.0f)},
                          Case{6, 3, 0.0f, 5, Vector(10.0f, 0.0f)}}) {
        const Vector v = BrushToolSmudge::rotateForSymmetryCopy(drag, c.count, c.index, c.correction, c.kind);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.count << " " << c.index << " " << c.kind;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.count << " " << c.index << " " << c.kind;
    }

    BrushToolSmudge tool;
    EXPECT_EQ(tool.calculateDragTowards(Vector(5.0f, 5.0f)), Vector());
    std::vector<test::Sample> samples;
    for (int i = 0; i <= 6; ++i) {
        samples.push_back({i == 0 ? T::Began : T::Moved, 10.0f * static_cast<float>(i), 0.0f, 0.01 * i});
    }
    test::drive(tool, samples);
    // Touch points at x = 0, 10, ..., 60: from a centre at x = 55 the first more than 20
    // pixels back is x = 30.
    const Vector d = tool.calculateDragTowards(Vector(55.0f, 0.0f));
    EXPECT_FLOAT_EQ(d.x, -25.0f);
    EXPECT_FLOAT_EQ(d.y, 0.0f);
    // The newest point already lies far enough.
    EXPECT_FLOAT_EQ(tool.calculateDragTowards(Vector(10.0f, 0.0f)).x, 50.0f);
    // Nothing far enough: the first touch point.
    BrushToolSmudge near;
    test::drive(near, {{T::Began, 0.0f, 0.0f, 0.0}, {T::Moved, 8.0f, 0.0f, 0.01}, {T::Moved, 16.0f, 0.0f, 0.02}});
    EXPECT_FLOAT_EQ(near.calculateDragTowards(Vector(10.0f, 0.0f)).x, -10.0f);
}

}  // namespace
}  // namespace veskpaint
