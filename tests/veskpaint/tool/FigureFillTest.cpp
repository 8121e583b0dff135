#include "veskpaint/tool/FigureFill.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/OverlayNormalShader.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "tests/veskpaint/tool/StabilizationTestSupport.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {
namespace {

using brelo::Color;
using brelo::Framebuffer;
using brelo::Rectangle;
using brelo::Vector;

constexpr int kSize = 64;

class FigureFillTest : public brelo::test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        glDisable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ZERO);
        textures = state->getTextureManager();
        savedLimit = textures->getMemoryLimit();
        textures->setMemoryLimit(1ULL << 30);
        brush.tool = &tool;
        brush.fills = true;
        host.tool = &brush;
    }
    void TearDown() override {
        textures->setMemoryLimit(savedLimit);
        GlTest::TearDown();
    }

    std::unique_ptr<Framebuffer> makeLayer(const Color& clear) {
        auto layer = textures->createUnswappableFramebuffer(Vector(kSize, kSize), clear, Framebuffer::kAlphaMask);
        layer->clearWithColor(clear);
        return layer;
    }

    // RGBA of the whole framebuffer, top row first.
    static std::vector<uint8_t> readTopDown(Framebuffer* framebuffer) {
        std::vector<uint8_t> bottomUp(static_cast<size_t>(kSize * kSize * 4));
        EXPECT_TRUE(framebuffer->readPixels(Rectangle(0, 0, kSize, kSize), bottomUp.data(),
                                            static_cast<int64_t>(bottomUp.size()), false, nullptr, true, false));
        std::vector<uint8_t> out(bottomUp.size());
        for (int row = 0; row < kSize; ++row) {
            std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((kSize - 1 - row) * kSize * 4), kSize * 4,
                        out.begin() + static_cast<std::ptrdiff_t>(row * kSize * 4));
        }
        return out;
    }

    std::vector<Vector> stripOf(int32_t mode, const std::vector<Vector>& points) {
        test::setMode(tool.getStabilizationSubChunk(0), mode);
        std::vector<Vector> strip;
        EXPECT_TRUE(tool.buildFigureFillStrip(mode, false, points, &strip));
        return strip;
    }

    brelo::TextureManager* textures = nullptr;
    uint64_t savedLimit = 0;
    test::TestHost host;
    StabilizationTool tool{&host, nullptr};
    test::TestPaintTool brush{StabilizationPaintTool::kBrush};
};

bool insideEvenOdd(const std::vector<Vector>& outline, float x, float y) {
    bool inside = false;
    const size_t n = outline.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector& a = outline[i];
        const Vector& b = outline[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

float distanceToOutline(const std::vector<Vector>& outline, const Vector& p) {
    float best = 1e30f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector a = outline[i];
        const Vector b = outline[(i + 1) % outline.size()];
        const Vector d = b - a;
        const float l2 = d.dot(d);
        const float t = l2 == 0.0f ? 0.0f : std::clamp((p - a).dot(d) / l2, 0.0f, 1.0f);
        best = std::min(best, (a + d * t - p).getLength());
    }
    return best;
}

TEST_F(FigureFillTest, CoverageMatchesTheEvenOddScanline) {
    std::vector<Vector> twice;
    for (int i = 0; i <= 80; ++i) {
        // A loop run round twice: its inside is covered twice and stays empty.
        const double a = i * 4.0 * 3.14159265358979 / 80.0;
        twice.push_back(Vector(static_cast<float>(32 + 20 * std::cos(a)), static_cast<float>(32 + 20 * std::sin(a))));
    }
    std::vector<Vector> polygon;
    for (int i = 0; i < 7; ++i) {
        const double a = (-90.0 + i * 360.0 / 7.0) * 3.14159265358979 / 180.0;
        polygon.push_back(Vector(static_cast<float>(31.3 + 25 * std::cos(a)), static_cast<float>(30.7 + 25 * std::sin(a))));
    }
    polygon.push_back(polygon.front());
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<Vector> points;
    };
    tool.getStabilizationSubChunk(0)->setCorners(kDrawingModeRegularPolygon, 7);
    const Case cases[] = {
        {"rectangle", kDrawingModeRectangle, {{5.3f, 7.6f}, {50.2f, 7.6f}, {50.2f, 40.1f}, {5.3f, 40.1f}, {5.3f, 7.6f}}},
        {"polygon", kDrawingModeRegularPolygon, polygon},
        {"figure eight", kDrawingModePolyline, {{4.2f, 6.1f}, {58.3f, 55.7f}, {58.1f, 4.9f}, {5.4f, 57.2f}}},
        {"loop winding twice", kDrawingModePolyline, twice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vector> strip = stripOf(c.mode, c.points);
        std::vector<Vector> outline = c.points;
        if (c.mode == kDrawingModeRegularPolygon) {
            outline.clear();
            tool.buildRegularPolygonOutline(false, c.points, &outline);
        }
        std::unique_ptr<Framebuffer> coverage =
            FigureFill::createFigureFillFramebuffer(c.mode, Vector(kSize, kSize), strip, Color(255, 0, 0, 255));
        const std::vector<uint8_t> pixels = readTopDown(coverage.get());
        int filled = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Vector centre(x + 0.5f, y + 0.5f);
                if (distanceToOutline(outline, centre) < 0.01f) {
                    continue;
                }
                const uint8_t alpha = pixels[static_cast<size_t>((y * kSize + x) * 4 + 3)];
                const bool inside = insideEvenOdd(outline, centre.x, centre.y);
                ASSERT_EQ(alpha, inside ? 255 : 0) << x << "," << y;
                filled += inside ? 1 : 0;
            }
        }
        if (std::string(c.name) == "loop winding twice") {
            EXPECT_EQ(filled, 0);
        } else {
            EXPECT_GT(filled, 300);
        }
    }
}

TEST_F(FigureFillTest, AntialiasedEdgesStayWithinASixteenthOfTheirCoverage) {
    const float left = 10.3f;
    const float right = 50.7f;
    const float top = 5.45f;
    const float bottom = 40.55f;
    const std::vector<Vector> strip =
        stripOf(kDrawingModeRectangle, {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
    std::unique_ptr<Framebuffer> layer = makeLayer(Color(0, 0, 0, 0));
    ASSERT_TRUE(FigureFill::fill(layer.get(), kDrawingModeRectangle, strip, Color(0, 0, 255, 255), true, false));
    const std::vector<uint8_t> pixels = readTopDown(layer.get());
    const auto span = [](float from, float to, int pixel) {
        return std::max(0.0f, std::min(to, pixel + 1.0f) - std::max(from, static_cast<float>(pixel)));
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float exact = span(left, right, x) * span(top, bottom, y);
            const float alpha = pixels[static_cast<size_t>((y * kSize + x) * 4 + 3)] / 255.0f;
            ASSERT_NEAR(alpha, exact, 1.0f / 16.0f + 1.5f / 255.0f) << x << "," << y;
            if (alpha > 0.0f) {
                // The colour of the fill, never a dark fringe.
                ASSERT_EQ(pixels[static_cast<size_t>((y * kSize + x) * 4 + 0)], 0) << x << "," << y;
                ASSERT_GE(pixels[static_cast<size_t>((y * kSize + x) * 4 + 2)] + 2,
                          pixels[static_cast<size_t>((y * kSize + x) * 4 + 3)]) << x << "," << y;
            }
        }
    }
}

TEST_F(FigureFillTest, HalfOpacityFillAndEraser) {
    const std::vector<Vector> strip =
        stripOf(kDrawingModeRectangle, {{8, 8}, {40, 8}, {40, 30}, {8, 30}, {8, 8}});
    std::unique_ptr<Framebuffer> layer = makeLayer(Color(0, 0, 0, 0));
    ASSERT_TRUE(FigureFill::fill(layer.get(), kDrawingModeRectangle, strip, Color(255, 0, 0, 128), false, false));
    std::vector<uint8_t> pixels = readTopDown(layer.get());
    const auto at = [&](int x, int y, int c) { return static_cast<int>(pixels[static_cast<size_t>((y * kSize + x) * 4 + c)]); };
    EXPECT_NEAR(at(20, 20, 3), 128, 1);
    EXPECT_EQ(at(4, 4, 3), 0);
    EXPECT_EQ(at(45, 20, 3), 0);

    std::unique_ptr<Framebuffer> painted = makeLayer(Color(200, 100, 50, 255));
    ASSERT_TRUE(FigureFill::fill(painted.get(), kDrawingModeRectangle, strip, Color(0, 0, 0, 128), false, true));
    pixels = readTopDown(painted.get());
    EXPECT_NEAR(at(20, 20, 3), 127, 1);
    EXPECT_EQ(at(20, 20, 0), 200);
    EXPECT_EQ(at(20, 20, 1), 100);
    EXPECT_EQ(at(20, 20, 2), 50);
    EXPECT_EQ(at(50, 50, 3), 255);
}

TEST_F(FigureFillTest, FiguresOutsideTheLayerFillNothing) {
    EXPECT_EQ(FigureFill::getFillBox({{-30, -30}, {-10, -5}}, Vector(kSize, kSize)).state, Rectangle::kStateEmpty);
    const Rectangle partly = FigureFill::getFillBox({{-10, 5.5f}, {20.2f, 30}}, Vector(kSize, kSize));
    EXPECT_FLOAT_EQ(partly.x, 0.0f);
    EXPECT_FLOAT_EQ(partly.y, 5.0f);
    EXPECT_FLOAT_EQ(partly.width, 21.0f);
    EXPECT_FLOAT_EQ(partly.height, 25.0f);
    std::unique_ptr<Framebuffer> layer = makeLayer(Color(0, 0, 0, 0));
    EXPECT_FALSE(FigureFill::fill(layer.get(), kDrawingModeRectangle, {{-30, -30}, {-10, -30}, {-10, -5}},
                                  Color(255, 0, 0, 255), false, false));
}

class HistoryHost : public test::TestHost {
public:
    void addColorToHistory(const Color& color) override { history.push_back(color); }
    std::vector<Color> history;
};

TEST_F(FigureFillTest, ToolFillsItsFigureInTheModeColour) {
    HistoryHost historyHost;
    historyHost.tool = &brush;
    StabilizationTool filler(&historyHost, nullptr);
    brush.tool = &filler;
    StabilizationSubChunk* settings = filler.getStabilizationSubChunk(0);
    test::setMode(settings, kDrawingModeRectangle);
    settings->setFillColor(kDrawingModeRectangle, Color(0, 255, 0, 255));
    settings->setIsFillCurrentColor(kDrawingModeRectangle, false);
    settings->setIsAntialiasing(kDrawingModeRectangle, false);
    filler.setFigureAnchors({10, 10}, {30, 20});
    FigurePointLists stroke;
    stroke.add(FigureTouchPoint(Vector(0, 0), 0.0));
    stroke.add(FigureTouchPoint(Vector(1, 0), 1.0));
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(filler.reduceStrokePoints(true, *settings, 0, stroke, &brushPoints, &control));

    std::unique_ptr<Framebuffer> layer = makeLayer(Color(0, 0, 0, 0));
    ASSERT_TRUE(filler.fillDrawingModeShape(layer.get()));
    std::vector<uint8_t> pixels = readTopDown(layer.get());
    const auto at = [&](int x, int y, int c) { return static_cast<int>(pixels[static_cast<size_t>((y * kSize + x) * 4 + c)]); };
    EXPECT_EQ(at(15, 15, 1), 255);
    EXPECT_EQ(at(15, 15, 3), 255);
    EXPECT_EQ(at(35, 15, 3), 0);
    ASSERT_EQ(historyHost.history.size(), 1u);
    EXPECT_EQ(historyHost.history[0].g, 255);

    std::unique_ptr<Framebuffer> painted = makeLayer(Color(9, 9, 9, 255));
    ASSERT_TRUE(filler.fillDrawingModeShapeEraser(painted.get()));
    pixels = readTopDown(painted.get());
    EXPECT_EQ(at(15, 15, 3), 0);
    EXPECT_EQ(at(35, 15, 3), 255);
    EXPECT_EQ(historyHost.history.size(), 1u);

    // No fill switch on the tool: nothing is drawn.
    brush.fills = false;
    EXPECT_FALSE(filler.fillDrawingModeShape(layer.get()));
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

TEST(FigureFillKeyTest, OverlayProgramOfEachComposeState) {
    brelo::Texture* mask = reinterpret_cast<brelo::Texture*>(static_cast<uintptr_t>(16));
    struct Case {
        FillComposeOptions options;
        uint64_t key;
    };
    const Case cases[] = {
        {{nullptr, false, true}, 0xFC0018ULL},
        {{nullptr, true, true}, 0xFC0018ULL | (1ULL << 35)},
        // Without a selection the final flag changes nothing.
        {{nullptr, false, false}, 0xFC0018ULL},
        {{mask, false, true}, 0xFC0018ULL | (1ULL << 33)},
        {{mask, false, false}, 0xFC0018ULL | (1ULL << 33) | (1ULL << 52)},
        {{mask, true, false}, 0xFC0018ULL | (1ULL << 33) | (1ULL << 35) | (1ULL << 52)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FigureFill::getOverlayShaderKey(c.options), c.key);
    }
}

class ComposeHost : public test::TestHost {
public:
    brelo::Texture* getSelectionMask() const override { return selection; }
    bool isCurrentLayerAlphaLocked() const override { return alphaLocked; }
    brelo::Texture* selection = nullptr;
    bool alphaLocked = false;
};

class FigureFillComposeTest : public FigureFillTest {
protected:
    void SetUp() override {
        FigureFillTest::SetUp();
        composeHost.tool = &brush;
        brush.tool = &filler;
        StabilizationSubChunk* settings = filler.getStabilizationSubChunk(0);
        test::setMode(settings, kDrawingModeRectangle);
        settings->setFillColor(kDrawingModeRectangle, Color(0, 255, 0, 255));
        settings->setIsFillCurrentColor(kDrawingModeRectangle, false);
        settings->setIsAntialiasing(kDrawingModeRectangle, false);
        filler.setFigureAnchors({10, 10}, {50, 20});
        FigurePointLists stroke;
        stroke.add(FigureTouchPoint(Vector(0, 0), 0.0));
        stroke.add(FigureTouchPoint(Vector(1, 0), 1.0));
        FigurePointLists brushPoints;
        FigurePointLists control;
        ASSERT_TRUE(filler.reduceStrokePoints(true, *settings, 0, stroke, &brushPoints, &control));
    }
    int at(const std::vector<uint8_t>& pixels, int x, int y, int c) {
        return static_cast<int>(pixels[static_cast<size_t>((y * kSize + x) * 4 + c)]);
    }

    ComposeHost composeHost;
    StabilizationTool filler{&composeHost, nullptr};
};

TEST_F(FigureFillComposeTest, AlphaLockKeepsTheLayersAlpha) {
    composeHost.alphaLocked = true;
    std::unique_ptr<Framebuffer> layer = makeLayer(Color(0, 0, 255, 128));
    ASSERT_TRUE(filler.fillDrawingModeShape(layer.get()));
    const std::vector<uint8_t> pixels = readTopDown(layer.get());
    // The opaque fill colour replaces the colour; the alpha stays the layer's.
    EXPECT_EQ(at(pixels, 20, 15, 3), 128);
    EXPECT_NEAR(at(pixels, 20, 15, 1), 255, 1);
    EXPECT_NEAR(at(pixels, 20, 15, 2), 0, 1);
    EXPECT_EQ(at(pixels, 20, 40, 2), 255);

    composeHost.alphaLocked = false;
    std::unique_ptr<Framebuffer> open = makeLayer(Color(0, 0, 255, 0));
    ASSERT_TRUE(filler.fillDrawingModeShape(open.get()));
    const std::vector<uint8_t> filled = readTopDown(open.get());
    EXPECT_EQ(at(filled, 20, 15, 3), 255);
    EXPECT_EQ(at(filled, 20, 15, 1), 255);
    EXPECT_EQ(at(filled, 20, 40, 3), 0);
}

TEST_F(FigureFillComposeTest, WithoutFramebufferFetchTheLayerIsReadFromACopy) {
    // A state that sees no framebuffer fetch.
    textures->setMemoryLimit(savedLimit);
    brelo::GlState::setFramebufferFetchHidden(true);
    brelo::GlState::destroyInstance();
    state = brelo::GlState::getInstance();
    brelo::GlState::setFramebufferFetchHidden(false);
    textures = state->getTextureManager();
    savedLimit = textures->getMemoryLimit();
    textures->setMemoryLimit(1ULL << 30);
    composeHost.alphaLocked = true;
    std::unique_ptr<Framebuffer> layer = makeLayer(Color(0, 0, 255, 128));
    ASSERT_TRUE(filler.fillDrawingModeShape(layer.get()));
    const std::vector<uint8_t> pixels = readTopDown(layer.get());
    EXPECT_EQ(at(pixels, 20, 15, 3), 128);
    EXPECT_NEAR(at(pixels, 20, 15, 1), 255, 1);
    EXPECT_EQ(at(pixels, 20, 40, 2), 255);
    EXPECT_EQ(at(pixels, 20, 40, 3), 128);
    auto* shader = state->getShaderManager()->getShaderAs<brelo::OverlayNormalShader>(
        brelo::ShaderId::fromValue(FigureFill::getOverlayShaderKey({nullptr, true, true})));
    EXPECT_FALSE(shader->getIsFramebufferFetch());
}

TEST_F(FigureFillComposeTest, SelectionLimitsTheFill) {
    // The left half of the canvas is selected.
    std::unique_ptr<Framebuffer> selection = makeLayer(Color(0, 0, 0, 0));
    {
        std::vector<uint8_t> left(static_cast<size_t>(kSize * kSize * 4), 0);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize / 2; ++x) {
                left[static_cast<size_t>((y * kSize + x) * 4 + 3)] = 255;
            }
        }
        selection->writePixels(left.data());
    }
    composeHost.selection = selection.get();
    filler.setFixingCurve(true);
    std::unique_ptr<Framebuffer> layer = makeLayer(Color(0, 0, 0, 0));
    ASSERT_TRUE(filler.fillDrawingModeShape(layer.get()));
    std::vector<uint8_t> pixels = readTopDown(layer.get());
    EXPECT_EQ(at(pixels, 20, 15, 3), 255);
    EXPECT_EQ(at(pixels, 45, 15, 3), 0);

    // An empty selection hides a final fill but lets a figure still being edited through.
    std::unique_ptr<Framebuffer> empty = makeLayer(Color(0, 0, 0, 0));
    composeHost.selection = empty.get();
    std::unique_ptr<Framebuffer> hidden = makeLayer(Color(0, 0, 0, 0));
    ASSERT_TRUE(filler.isFillFinal(kDrawingModeRectangle));
    ASSERT_TRUE(filler.fillDrawingModeShape(hidden.get()));
    pixels = readTopDown(hidden.get());
    EXPECT_EQ(at(pixels, 20, 15, 3), 0);
    filler.setFixingCurve(false);
    ASSERT_FALSE(filler.isFillFinal(kDrawingModeRectangle));
    std::unique_ptr<Framebuffer> shown = makeLayer(Color(0, 0, 0, 0));
    ASSERT_TRUE(filler.fillDrawingModeShape(shown.get()));
    pixels = readTopDown(shown.get());
    EXPECT_EQ(at(pixels, 20, 15, 3), 255);
    EXPECT_EQ(at(pixels, 45, 15, 3), 255);
}

}  // namespace
}  // namespace veskpaint
