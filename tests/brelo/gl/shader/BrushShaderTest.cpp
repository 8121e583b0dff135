#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/geometry/ProjectionMatrixStack.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/BrushBaseShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

using BrushPixels = std::vector<uint8_t>;

uint64_t brushKey(int32_t kind, int32_t tipMode, uint64_t bits, int32_t blendMode = 0) {
    return static_cast<uint64_t>(kind) | (static_cast<uint64_t>(tipMode) << BrushBaseShader::kTipModeShift) |
           (static_cast<uint64_t>(blendMode) << BrushBaseShader::kBlendModeShift) | bits;
}

uint8_t brushByte(double value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// The per-dab values a test changes; the rest stay neutral.
struct DabSettings {
    Color color = Color(255, 255, 255, 255);
    Vector4 unit = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    float frame = 0.0f;
    Vector3 blurCoord = Vector3(0.0f, 0.0f, 0.0f);
    Texture* blur = nullptr;
    float blurDegree = 0.0f;
    Texture* paper = nullptr;
    float paperOpacity = 0.0f;
    float paperLowerLimit = 0.0f;
    float angle = 0.0f;
    float distance = 0.0f;
    bool paperFollowsOpacity = false;
};

class BrushShaderTest : public DrawingShaderTest {
protected:
    void TearDown() override {
        parameterScopes.clear();
        textures.clear();
        DrawingShaderTest::TearDown();
    }

    // A width x height RGBA texture; nearest filtering keeps texel edges exact.
    Texture* tipTexture(int32_t width, int32_t height, const BrushPixels& rgba, bool nearest) {
        pixels.push_back(std::make_unique<BrushPixels>(rgba));
        textures.push_back(state->getTextureManager()->createPixelTexture(
            pixels.back()->data(), Vector(static_cast<float>(width), static_cast<float>(height))));
        if (nearest) {
            parameterScopes.push_back(std::make_unique<TextureParameterScope>(
                textures.back().get(), TextureParameterMap::createNearestClamp()));
        }
        return textures.back().get();
    }

    Texture* solidTip(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return tipTexture(1, 1, {r, g, b, a}, false); }

    BrushBaseShader* brush(uint64_t key) {
        return static_cast<BrushBaseShader*>(state->getShaderManager()->getShader(ShaderId::fromValue(key)));
    }

    // One dab on the quad (x, y, width, height) whose corners carry the tip coordinates tc0 to tc1.
    void drawDab(BrushBaseShader* shader, Texture* tip, float x, float y, float width, float height, Vector tc0,
                 Vector tc1, const DabSettings& settings = {}) {
        const std::vector<Vector> positions = quad(x, y, width, height);
        const std::vector<Vector> texCoords = {Vector(tc0.x, tc0.y), Vector(tc1.x, tc0.y), Vector(tc0.x, tc1.y),
                                               Vector(tc1.x, tc1.y)};
        const std::vector<Color> colors(4, settings.color);
        const std::vector<Vector4> units(4, settings.unit);
        const std::vector<Vector3> blurCoords(4, settings.blurCoord);
        const Vector paperSize(1.0f, 1.0f);
        const Vector canvas(64.0f, 64.0f);
        shader->drawArrays(GlState::kModeTriangleStrip, positions.data(), tip, texCoords.data(), 4, units.data(),
                           colors.data(), settings.frame, blurCoords.data(), settings.blur, texCoords.data(),
                           settings.blurDegree, settings.paper, 1.0f, 0.0f, settings.paperOpacity, 0.0f, &paperSize,
                           &canvas, 1.0f, settings.angle, settings.distance, 0.0f, settings.paperLowerLimit,
                           settings.paperFollowsOpacity);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // One dab filling the single pixel of a 1 x 1 viewport, its centre at tip coordinate 0.5.
    BrushPixels drawOnePixel(uint64_t key, Texture* tip, const DabSettings& settings = {}) {
        ViewPortScope viewport(Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
        drawDab(brush(key), tip, 0.0f, 0.0f, 1.0f, 1.0f, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f), settings);
        return readBoundPixels(0, 0, 1, 1);
    }

    static void clearTo(const BrushPixels& color) {
        glClearColor(color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, color[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }

    std::vector<std::unique_ptr<BrushPixels>> pixels;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<TextureParameterScope>> parameterScopes;
};

// A radial tip of the given hardness: full alpha inside hardness x radius, falling to 0 at the rim.
BrushPixels radialTip(int32_t side, double hardness) {
    BrushPixels rgba(static_cast<size_t>(side * side * 4), 0);
    const double radius = side / 2.0;
    for (int32_t j = 0; j < side; ++j) {
        for (int32_t i = 0; i < side; ++i) {
            const double r = std::hypot(i + 0.5 - radius, j + 0.5 - radius) / radius;
            rgba[static_cast<size_t>((j * side + i) * 4 + 3)] = brushByte((1.0 - r) / (1.0 - hardness));
        }
    }
    return rgba;
}

TEST_F(BrushShaderTest, DabCoversTheTipWithItsOpacityAndNothingBeyondTheUnitSquare) {
    constexpr int32_t kSide = 8;
    const BrushPixels tipPixels = radialTip(kSide, 0.5);
    for (uint8_t opacity : {uint8_t{255}, uint8_t{128}}) {
        SCOPED_TRACE(static_cast<int>(opacity));
        glClear(GL_COLOR_BUFFER_BIT);
        DabSettings settings;
        settings.color = Color(255, 64, 0, opacity);
        // Twice the tip's extent: the outer ring of pixels lies outside the unit square.
        drawDab(brush(brushKey(BrushBaseShader::kBrushKind, TipModeMask, 0)), tipTexture(kSide, kSide, tipPixels, true),
                10.0f, 10.0f, 2.0f * kSide, 2.0f * kSide, Vector(-0.5f, -0.5f), Vector(1.5f, 1.5f), settings);
        for (int32_t y = 0; y < 2 * kSide; ++y) {
            for (int32_t x = 0; x < 2 * kSide; ++x) {
                const int32_t i = x - kSide / 2;
                const int32_t j = y - kSide / 2;
                const bool inside = i >= 0 && i < kSide && j >= 0 && j < kSide;
                const double tipAlpha = inside ? tipPixels[static_cast<size_t>((j * kSide + i) * 4 + 3)] / 255.0 : 0.0;
                const BrushPixels expected = {255, 64, 0, brushByte(tipAlpha * opacity / 255.0)};
                ASSERT_TRUE(pixelsNear(pixelAt(10 + x, 10 + y), expected, 1, 1)) << "pixel " << x << ", " << y;
            }
        }
        // Centre fully covered, rim empty, and nothing outside the quad.
        EXPECT_EQ(pixelAt(10 + kSide, 10 + kSide)[3], opacity);
        EXPECT_EQ(pixelAt(10 + kSide / 2, 10 + kSide / 2)[3], 0);
        EXPECT_EQ(pixelAt(9, 10 + kSide), (BrushPixels{0, 0, 0, 0}));
    }
}

TEST_F(BrushShaderTest, MultisampledEdgesKeepTheirDivisorWhenSamplesFallOutside) {
    // One pixel is a quarter of the tip; the columns 2 and 6 straddle its edges.
    const double coverage[8] = {0.0, 0.0, 0.5, 1.0, 1.0, 1.0, 0.5, 0.0};
    for (int32_t kind : {BrushBaseShader::kMs16FlatKind, BrushBaseShader::kMs4FlatKind}) {
        SCOPED_TRACE(kind);
        glClear(GL_COLOR_BUFFER_BIT);
        DabSettings settings;
        settings.unit = Vector4(0.25f, 0.25f, 0.0f, 1.0f);
        drawDab(brush(brushKey(kind, TipModeMask, 0)), solidTip(255, 255, 255, 255), 20.0f, 20.0f, 8.0f, 8.0f,
                Vector(-0.625f, -0.625f), Vector(1.375f, 1.375f), settings);
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                ASSERT_NEAR(pixelAt(20 + x, 20 + y)[3], 255.0 * coverage[x] * coverage[y], 1.0)
                    << "pixel " << x << ", " << y;
            }
        }
    }
}

TEST_F(BrushShaderTest, MultisampledDabsAreSymmetric) {
    constexpr int32_t kSide = 16;
    const BrushPixels tipPixels = radialTip(kSide, 0.2);
    for (int32_t kind : {BrushBaseShader::kMs16FlatKind, BrushBaseShader::kMs4FlatKind}) {
        SCOPED_TRACE(kind);
        glClear(GL_COLOR_BUFFER_BIT);
        DabSettings settings;
        constexpr float kDab = 11.0f;
        settings.unit = Vector4(1.0f / kDab, 1.0f / kDab, 0.0f, 1.0f);
        // The tip spans 30.5 to 41.5, so pixel x mirrors onto pixel 71 - x. The quad reaches
        // past the tip to edges off the pixel centres, where the rasteriser's fill rule would
        // break the symmetry.
        drawDab(brush(brushKey(kind, TipModeMask, 0)), tipTexture(kSide, kSide, tipPixels, false), 29.0f, 29.0f,
                15.0f, 15.0f, Vector(-1.5f / kDab, -1.5f / kDab), Vector(13.5f / kDab, 13.5f / kDab), settings);
        EXPECT_GT(pixelAt(35, 36)[3], 200);
        EXPECT_EQ(pixelAt(29, 36)[3], 0);
        for (int32_t y = 29; y < 44; ++y) {
            for (int32_t x = 29; x < 44; ++x) {
                const int32_t alpha = pixelAt(x, y)[3];
                ASSERT_NEAR(alpha, pixelAt(71 - x, y)[3], 1) << x << ", " << y;
                ASSERT_NEAR(alpha, pixelAt(x, 71 - y)[3], 1) << x << ", " << y;
                ASSERT_NEAR(alpha, pixelAt(y, x)[3], 1) << x << ", " << y;
            }
        }
    }
}

struct BrushOutputCase {
    const char* name;
    int32_t tipMode;
    uint64_t bits;
    BrushPixels tip;
    Color color;
    BrushPixels expected;
};

TEST_F(BrushShaderTest, OutputFormsOfTheTipModes) {
    const uint64_t premultiplied = BrushBaseShader::kPremultipliedOutput;
    const uint64_t white = BrushBaseShader::kWhiteBackgroundOutput;
    const uint64_t gray = BrushBaseShader::kGrayTipTint;
    const double a = 128.0 / 255.0;
    const double r = 200.0 / 255.0;
    const double g = 100.0 / 255.0;
    const double b = 128.0 / 255.0;
    const std::vector<BrushOutputCase> cases = {
        {"mask keeps the colour, alpha times opacity", TipModeMask, 0, {0, 0, 0, 255}, Color(255, 64, 0, 128),
         {255, 64, 0, 128}},
        {"mask squared", TipModeMask, BrushBaseShader::kSquaredAlpha, {0, 0, 0, 128}, Color(0, 0, 0, 255),
         {0, 0, 0, brushByte(a * a)}},
        {"modes above 4 act as the mask", 9, 0, {0, 0, 0, 128}, Color(10, 20, 30, 255), {10, 20, 30, 128}},
        {"colour, straight", TipModeColor, 0, {0, 0, 0, 128}, Color(200, 100, 50, 255), {200, 100, 50, 128}},
        {"colour, empty tip is transparent white", TipModeColor, 0, {0, 0, 0, 0}, Color(200, 100, 50, 255),
         {255, 255, 255, 0}},
        {"colour, premultiplied", TipModeColor, premultiplied, {0, 0, 0, 128}, Color(200, 100, 50, 255),
         {brushByte(r * a), brushByte(g * a), brushByte(50.0 / 255.0 * a), 128}},
        {"colour, over white", TipModeColor, white, {0, 0, 0, 128}, Color(200, 100, 50, 255),
         {brushByte(1 - a + r * a), brushByte(1 - a + g * a), brushByte(1 - a + 50.0 / 255.0 * a), 128}},
        {"grey tip, white end", TipModeColor, gray, {255, 255, 255, 255}, Color(200, 100, 50, 255),
         {255, 255, 255, 255}},
        {"grey tip, black end", TipModeColor, gray, {0, 0, 0, 255}, Color(200, 100, 50, 255), {0, 0, 0, 255}},
        {"grey tip, alpha times tip alpha", TipModeColor, gray, {64, 64, 64, 128}, Color(200, 100, 50, 255),
         {brushByte(r * 1.0), brushByte(g * 1.0), brushByte(50.0 / 255.0), brushByte(a * a)}},
        {"weighted colour, premultiplied", TipModeWeightedColor, premultiplied, {0, 0, 0, 255},
         Color(200, 100, 128, 255), {brushByte(r * b), brushByte(g * b), 128, 255}},
        {"weighted colour, over white", TipModeWeightedColor, white, {0, 0, 0, 128}, Color(200, 100, 128, 255),
         {brushByte(1 + (r * b - b) * a), brushByte(1 + (g * b - b) * a), brushByte(1 + (b - 1) * a), 128}},
        {"weighted colour, straight", TipModeWeightedColor, 0, {0, 0, 0, 128}, Color(200, 100, 128, 255),
         {200, 100, 128, 128}},
        {"colour texture turns the hue", TipModeColorTexture, premultiplied, {0, 255, 0, 255}, Color(0, 0, 255, 255),
         {255, 0, 0, 255}},
        {"colour texture keeps the hue of a red tip", TipModeColorTexture, premultiplied, {255, 0, 0, 255},
         Color(0, 0, 255, 255), {0, 0, 255, 255}},
        {"colour texture, half covered", TipModeColorTexture, premultiplied, {0, 128, 0, 128}, Color(0, 0, 255, 255),
         {128, 0, 0, 128}},
        {"colour texture, over white", TipModeColorTexture, white, {0, 255, 0, 255}, Color(0, 0, 255, 128),
         {255, 127, 127, 128}},
    };
    for (const BrushOutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        DabSettings settings;
        settings.color = c.color;
        const BrushPixels drawn =
            drawOnePixel(brushKey(BrushBaseShader::kBrushKind, c.tipMode, c.bits),
                         solidTip(c.tip[0], c.tip[1], c.tip[2], c.tip[3]), settings);
        EXPECT_TRUE(pixelsNear(drawn, c.expected, 1, 1));
    }
}

struct BrushFetchCase {
    const char* name;
    int32_t tipMode;
    int32_t blendMode;
    uint64_t bits;
    uint8_t tipAlpha;
    Color color;
    BrushPixels destination;
};

// The fetch composition written out on the CPU: Normal and Multiply blends.
BrushPixels expectedFetch(const BrushFetchCase& c) {
    const double tip = c.tipAlpha / 255.0;
    double src[4] = {c.color.r / 255.0, c.color.g / 255.0, c.color.b / 255.0, c.color.a / 255.0 * tip};
    if (c.tipMode == TipModeWeightedColor) {
        src[0] *= src[2];
        src[1] *= src[2];
    } else if (tip == 0.0) {
        src[0] = src[1] = src[2] = 1.0;
    }
    double dst[4];
    for (int32_t k = 0; k < 4; ++k) {
        dst[k] = c.destination[static_cast<size_t>(k)] / 255.0;
    }
    const double sat = 1.0 - (1.0 - src[3]) * (1.0 - dst[3]);
    if (sat == 0.0) {
        return c.tipMode == TipModeWeightedColor ? BrushPixels{0, 0, 0, 0} : BrushPixels{255, 255, 255, 0};
    }
    BrushPixels out(4);
    for (int32_t k = 0; k < 3; ++k) {
        const double ret = c.blendMode == 3 ? src[k] * dst[k] : src[k];
        out[static_cast<size_t>(k)] = brushByte(
            (src[k] * src[3] * (1 - dst[3]) + ret * src[3] * dst[3] + dst[k] * (1 - src[3]) * dst[3]) / sat);
    }
    out[3] = (c.bits & BrushBaseShader::kAdditiveFetchAlpha) != 0 ? brushByte(src[3] + dst[3]) : brushByte(sat);
    return out;
}

TEST_F(BrushShaderTest, FramebufferFetchBlendsWithTheDestinationInsideTheShader) {
    ASSERT_NE(state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch, 0u);
    const uint64_t fetch = BrushBaseShader::kFramebufferFetch;
    const uint64_t additive = fetch | BrushBaseShader::kAdditiveFetchAlpha;
    const std::vector<BrushFetchCase> cases = {
        {"normal over translucent", TipModeColor, 0, fetch, 200, Color(255, 0, 0, 255), {0, 0, 255, 128}},
        {"multiply over opaque", TipModeColor, 3, fetch, 128, Color(200, 100, 50, 255), {100, 200, 250, 255}},
        {"weighted colour, multiply", TipModeWeightedColor, 3, fetch, 255, Color(200, 100, 128, 200),
         {100, 200, 250, 100}},
        {"both transparent: transparent white", TipModeColor, 0, fetch, 0, Color(255, 0, 0, 255), {0, 0, 0, 0}},
        {"both transparent, weighted: transparent black", TipModeWeightedColor, 0, fetch, 0, Color(255, 0, 0, 255),
         {0, 0, 0, 0}},
        {"additive alpha saturates", TipModeColor, 0, additive, 200, Color(255, 0, 0, 255), {0, 0, 255, 128}},
        {"colour texture keeps the union", TipModeColorTexture, 0, fetch, 255, Color(255, 0, 0, 128),
         {0, 0, 255, 128}},
    };
    for (const BrushFetchCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearTo(c.destination);
        DabSettings settings;
        settings.color = c.color;
        // A red tip keeps the hue of the colour texture mode, so the same reference serves it.
        const BrushPixels drawn =
            drawOnePixel(brushKey(BrushBaseShader::kBrushKind, c.tipMode, c.bits, c.blendMode),
                         solidTip(255, 0, 0, c.tipAlpha), settings);
        EXPECT_TRUE(pixelsNear(drawn, expectedFetch(c), 1, 2));
    }
}

TEST_F(BrushShaderTest, QuadrantPassesFillTheWholeDabWithoutFramebufferFetch) {
    // Premultiplied colour over what is there: the caller's blend state.
    BlendScope over(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                    BlendConfiguration::kFactorOneMinusSrcAlpha);
    const uint64_t premultiplied = BrushBaseShader::kPremultipliedOutput;
    DabSettings settings;
    settings.color = Color(0, 255, 0, 255);
    const BrushPixels filled = {0, 255, 0, 255};
    const BrushPixels empty = {0, 0, 0, 0};
    struct QuadrantCase {
        int32_t blendMode;
        BrushPixels topLeft, topRight, bottomLeft, bottomRight;
    };
    for (const QuadrantCase& c : {QuadrantCase{BrushBaseShader::kQuadrantPassA, filled, filled, filled, filled},
                                  QuadrantCase{BrushBaseShader::kQuadrantPassB, empty, filled, filled, empty},
                                  QuadrantCase{0, filled, filled, filled, filled}}) {
        SCOPED_TRACE(c.blendMode);
        glClear(GL_COLOR_BUFFER_BIT);
        drawDab(brush(brushKey(BrushBaseShader::kBrushKind, TipModeColor, premultiplied, c.blendMode)),
                solidTip(255, 255, 255, 255), 8.0f, 8.0f, 8.0f, 8.0f, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f),
                settings);
        EXPECT_EQ(pixelAt(9, 9), c.topLeft);
        EXPECT_EQ(pixelAt(14, 9), c.topRight);
        EXPECT_EQ(pixelAt(9, 14), c.bottomLeft);
        EXPECT_EQ(pixelAt(14, 14), c.bottomRight);
    }
}

TEST_F(BrushShaderTest, BlurTextureErodesTheTipAgainstTheThreshold) {
    struct ErosionCase {
        float threshold, degree;
        uint8_t blur, tip;
    };
    for (const ErosionCase& c : {ErosionCase{0.0f, 1.0f, 128, 255}, ErosionCase{0.0f, 1.0f, 64, 128},
                                 ErosionCase{1.0f, 1.0f, 255, 255}, ErosionCase{1.5f, 0.0f, 255, 255},
                                 ErosionCase{0.25f, 0.5f, 128, 255}, ErosionCase{0.0f, 0.0f, 0, 200}}) {
        SCOPED_TRACE(testing::Message() << c.threshold << " " << c.degree << " " << int(c.blur) << " " << int(c.tip));
        for (int32_t tipMode : {TipModeMask, TipModeColorTexture}) {
            glClear(GL_COLOR_BUFFER_BIT);
            DabSettings settings;
            settings.blurCoord = Vector3(0.0f, 0.0f, c.threshold);
            settings.blurDegree = c.degree;
            settings.blur = solidTip(0, 0, 0, c.blur);
            const uint64_t bits = BrushBaseShader::kUseBlurTexture |
                                  (tipMode == TipModeColorTexture ? BrushBaseShader::kPremultipliedOutput : 0);
            const double x = c.tip / 255.0;
            const double eroded =
                std::clamp(x * (1.0 + (c.blur / 255.0 - 1.0) * (c.threshold + (1.0 - c.threshold) * c.degree)) -
                               c.threshold,
                           0.0, 1.0);
            const BrushPixels drawn =
                drawOnePixel(brushKey(BrushBaseShader::kBrushKind, tipMode, bits), solidTip(0, 0, 0, c.tip), settings);
            EXPECT_NEAR(drawn[3], eroded * 255.0, 1.0) << "tip mode " << tipMode;
        }
    }
}

TEST_F(BrushShaderTest, PaperKeepsZeroAndLiftsEverythingElseToItsLowerLimit) {
    const uint64_t paperBits = BrushBaseShader::kUsePaperTexture;
    struct PaperCase {
        uint64_t bits;
        uint8_t paper, tip;
        float opacity, lowerLimit;
        uint8_t expected;
    };
    for (const PaperCase& c : {PaperCase{paperBits, 0, 255, 1.0f, 0.25f, 64},
                               PaperCase{paperBits, 0, 0, 1.0f, 0.25f, 0},
                               PaperCase{paperBits, 0, 255, 0.5f, 0.25f, 128},
                               PaperCase{paperBits, 255, 200, 1.0f, 0.0f, 200},
                               PaperCase{paperBits | BrushBaseShader::kPaperInverted, 255, 255, 1.0f, 0.25f, 64},
                               PaperCase{paperBits, 255, 16, 1.0f, 0.5f, 128}}) {
        SCOPED_TRACE(testing::Message() << int(c.paper) << " " << int(c.tip) << " " << c.opacity);
        glClear(GL_COLOR_BUFFER_BIT);
        DabSettings settings;
        settings.paper = solidTip(0, 0, 0, c.paper);
        settings.paperOpacity = c.opacity;
        settings.paperLowerLimit = c.lowerLimit;
        const BrushPixels drawn = drawOnePixel(brushKey(BrushBaseShader::kBrushKind, TipModeMask, c.bits),
                                               solidTip(0, 0, 0, c.tip), settings);
        EXPECT_NEAR(drawn[3], c.expected, 1);
    }
}

TEST_F(BrushShaderTest, OffsetPairWritesTheShiftedShrunkCopyBesideTheTip) {
    // Four tip texels across, 0 255 255 0; one pixel is an eighth of the tip.
    const BrushPixels tipPixels = {0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0};
    const auto tipAt = [&](double u) {
        return u < 0.0 || u > 1.0 ? 0 : tipPixels[static_cast<size_t>(std::min(3, static_cast<int>(u * 4.0)) * 4 + 3)];
    };
    struct PairCase {
        float distance, angle, frame;
        bool blueAlpha;
    };
    for (const PairCase& c : {PairCase{0.0f, 0.0f, 0.0f, false}, PairCase{0.25f, 0.0f, 0.0f, false},
                              PairCase{0.25f, 180.0f, 0.0f, true}, PairCase{0.0f, 0.0f, 0.5f, false}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.angle << " " << c.frame);
        glClear(GL_COLOR_BUFFER_BIT);
        DabSettings settings;
        settings.unit = Vector4(1.0f / 8.0f, 1.0f / 4.0f, 0.0f, 1.0f);
        settings.distance = c.distance;
        settings.angle = c.angle;
        settings.frame = c.frame;
        const uint64_t bits = c.blueAlpha ? BrushBaseShader::kPairToBlueAlpha : 0;
        drawDab(brush(brushKey(BrushBaseShader::kBrushKind, TipModeOffsetPair, bits)),
                tipTexture(4, 1, tipPixels, true), 0.0f, 0.0f, 8.0f, 4.0f, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f),
                settings);
        const double direction = std::cos(c.angle * 3.14159265358979 / 180.0);
        for (int32_t x = 0; x < 8; ++x) {
            const double u = (x + 0.5) / 8.0;
            const uint8_t own = tipAt(u);
            const uint8_t copy = tipAt((u - 0.5 - direction * c.distance) / (1.0 + 2.0 * c.frame) + 0.5);
            const BrushPixels expected =
                c.blueAlpha ? BrushPixels{0, 0, copy, own} : BrushPixels{copy, own, 0, 0};
            EXPECT_EQ(pixelAt(x, 1), expected) << "column " << x;
        }
    }
}

TEST_F(BrushShaderTest, PaperFollowsTheOpacityInTheOffsetCopyOnlyWhenAsked) {
    for (bool follows : {false, true}) {
        SCOPED_TRACE(follows);
        glClear(GL_COLOR_BUFFER_BIT);
        DabSettings settings;
        settings.unit = Vector4(1.0f, 1.0f, 0.0f, 1.0f);
        settings.paper = solidTip(0, 0, 0, 0);
        settings.paperOpacity = 1.0f;
        settings.paperFollowsOpacity = follows;
        const BrushPixels drawn =
            drawOnePixel(brushKey(BrushBaseShader::kBrushKind, TipModeOffsetPair, BrushBaseShader::kUsePaperTexture),
                         solidTip(0, 0, 0, 255), settings);
        // The tip itself always takes the paper: fully blank paper leaves nothing.
        EXPECT_EQ(drawn, (BrushPixels{static_cast<uint8_t>(follows ? 0 : 255), 0, 0, 0}));
    }
}

TEST_F(BrushShaderTest, PerspectiveKindsProjectThroughTheNegatedMatrix) {
    // The negated identity: the vertex stage negates it back, so positions are clip coordinates.
    state->getProjectionMatrixStack()->current =
        Matrix4(1, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f);
    for (int32_t kind :
         {BrushBaseShader::kBrush3dKind, BrushBaseShader::kMs16PerspectiveKind, BrushBaseShader::kMs4PerspectiveKind}) {
        SCOPED_TRACE(kind);
        glClear(GL_COLOR_BUFFER_BIT);
        const std::vector<Vector3> positions = {Vector3(-1.0f, -1.0f, 0.5f), Vector3(0.0f, -1.0f, 0.5f),
                                                Vector3(-1.0f, 0.0f, 0.5f), Vector3(0.0f, 0.0f, 0.5f)};
        const std::vector<Vector> texCoords = quad(0.0f, 0.0f, 1.0f, 1.0f);
        const std::vector<Color> colors(4, Color(255, 0, 255, 255));
        const std::vector<Vector4> units(4, Vector4(1.0f / 32.0f, 1.0f / 32.0f, 0.0f, 1.0f));
        brush(brushKey(kind, TipModeMask, 0))
            ->drawArrays3d(GlState::kModeTriangleStrip, positions.data(), solidTip(0, 0, 0, 255), texCoords.data(), 4,
                           units.data(), colors.data(), 0.0f, nullptr, nullptr, nullptr, 0.0f, nullptr, 1.0f, 0.0f,
                           0.0f, 0.0f, nullptr, nullptr, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // The bottom-left quarter of the window in GL's rows.
        EXPECT_EQ(readBoundPixels(16, 16, 1, 1), (BrushPixels{255, 0, 255, 255}));
        EXPECT_EQ(readBoundPixels(48, 48, 1, 1), (BrushPixels{0, 0, 0, 0}));
    }
}

TEST_F(BrushShaderTest, DrawsSetTheUniformsInTheirUnits) {
    const uint64_t key = brushKey(BrushBaseShader::kBrushKind, TipModeOffsetPair, BrushBaseShader::kUsePaperTexture);
    const std::vector<Vector> texCoords = quad(0.0f, 0.0f, 1.0f, 1.0f);
    const std::vector<Color> colors(4, Color(255, 255, 255, 255));
    const std::vector<Vector4> units(4, Vector4(1.0f, 1.0f, 0.0f, 1.0f));
    const std::vector<Vector3> blurCoords(4, Vector3(0.0f, 0.0f, 0.0f));
    const Vector paperSize(16.0f, 8.0f);
    const Vector canvas(64.0f, 48.0f);
    const auto uniformOf = [](Shader* shader, int32_t index, int32_t components) {
        float values[2] = {0.0f, 0.0f};
        glGetUniformfv(shader->getProgram(), shader->getUniformLocation(index), values);
        return std::vector<float>(values, values + components);
    };
    for (bool deep : {false, true}) {
        SCOPED_TRACE(deep);
        // The same key on the perspective kind.
        BrushBaseShader* shader = brush(deep ? (key & ~ShaderId::kKindMask) | BrushBaseShader::kBrush3dKind : key);
        if (deep) {
            const std::vector<Vector3> positions(4, Vector3(0.0f, 0.0f, 0.0f));
            shader->drawArrays3d(GlState::kModeTriangleStrip, positions.data(), solidTip(0, 0, 0, 255),
                                 texCoords.data(), 4, units.data(), colors.data(), 0.25f, blurCoords.data(), nullptr,
                                 nullptr, 0.0f, solidTip(0, 0, 0, 255), 2.0f, 90.0f, 0.5f, 0.0f, &paperSize, &canvas,
                                 2.0f, 180.0f, 0.5f, 45.0f, 0.0f, true);
        } else {
            const std::vector<Vector> positions = quad(0.0f, 0.0f, 1.0f, 1.0f);
            shader->drawArrays(GlState::kModeTriangleStrip, positions.data(), solidTip(0, 0, 0, 255),
                               texCoords.data(), 4, units.data(), colors.data(), 0.25f, blurCoords.data(), nullptr,
                               nullptr, 0.0f, solidTip(0, 0, 0, 255), 2.0f, 90.0f, 0.5f, 0.0f, &paperSize, &canvas,
                               2.0f, 180.0f, 0.5f, 45.0f, 0.0f, true);
        }
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const float radians = 3.1415927f / 180.0f;
        EXPECT_EQ(uniformOf(shader, BrushBaseShader::kAngle, 1), std::vector<float>{180.0f * radians});
        EXPECT_EQ(uniformOf(shader, BrushBaseShader::kInitAng, 1), std::vector<float>{45.0f * radians});
        EXPECT_EQ(uniformOf(shader, BrushBaseShader::kPaperAngle, 1), std::vector<float>{90.0f * radians});
        EXPECT_EQ(uniformOf(shader, BrushBaseShader::kPaperOpFs, 1), std::vector<float>{0.5f});
        EXPECT_EQ(uniformOf(shader, BrushBaseShader::kFrame, 1), std::vector<float>{0.25f});
        EXPECT_EQ(uniformOf(shader, BrushBaseShader::kTexSize, 2), (std::vector<float>{16.0f, 8.0f}));
        // Divided by the scale factor only in the flat draw.
        EXPECT_EQ(uniformOf(shader, BrushBaseShader::kCanvasSize, 2),
                  deep ? (std::vector<float>{64.0f, 48.0f}) : (std::vector<float>{32.0f, 24.0f}));
        EXPECT_EQ(shader->getUniformLocation(BrushBaseShader::kBlurDegree), -1);
    }
}

TEST_F(BrushShaderTest, EveryVariantCompilesAndLinks) {
    const uint64_t paper = BrushBaseShader::kUsePaperTexture;
    const uint64_t blur = BrushBaseShader::kUseBlurTexture;
    const std::vector<std::pair<int32_t, uint64_t>> variants = {
        {TipModeMask, BrushBaseShader::kExtendedAlphaOutput | paper | blur | BrushBaseShader::kSquaredAlpha},
        {TipModeMask, paper | BrushBaseShader::kPaperNativeScale | BrushBaseShader::kPaperSubpixel},
        {TipModeColor, BrushBaseShader::kGrayTipTint | BrushBaseShader::kPremultipliedOutput | paper | blur},
        {TipModeColor, BrushBaseShader::kFramebufferFetch | BrushBaseShader::kGrayTipTint |
                           BrushBaseShader::kAdditiveFetchAlpha},
        {TipModeOffsetPair, paper | blur | BrushBaseShader::kPairFrameForm | BrushBaseShader::kPairToBlueAlpha},
        {TipModeWeightedColor, BrushBaseShader::kWhiteBackgroundOutput | blur},
        {TipModeWeightedColor, BrushBaseShader::kFramebufferFetch | paper},
        {TipModeColorTexture, BrushBaseShader::kPremultipliedOutput | paper | blur},
        {TipModeColorTexture, BrushBaseShader::kFramebufferFetch | blur},
    };
    std::vector<uint64_t> keys;
    for (int32_t kind = BrushBaseShader::kBrushKind; kind <= BrushBaseShader::kMs4PerspectiveKind; ++kind) {
        for (const auto& [tipMode, bits] : variants) {
            keys.push_back(brushKey(kind, tipMode, bits));
            if ((bits & BrushBaseShader::kPremultipliedOutput) != 0) {
                keys.push_back(brushKey(kind, tipMode, bits, BrushBaseShader::kQuadrantPassA));
            }
        }
    }
    // The colour-model blend modes need their function texts in the fetch variants.
    for (int32_t blendMode : {3, 26, 27, 29, 31, 33}) {
        for (const auto& [tipMode, bits] : variants) {
            if ((bits & BrushBaseShader::kFramebufferFetch) != 0) {
                keys.push_back(brushKey(BrushBaseShader::kBrushKind, tipMode, bits, blendMode));
            }
        }
    }
    for (uint64_t key : keys) {
        SCOPED_TRACE(ShaderId::fromValue(key).toString().toUtf8());
        Shader* shader = state->getShaderManager()->getShader(ShaderId::fromValue(key));
        ASSERT_NO_THROW(ShaderScope scope(shader));
        EXPECT_TRUE(shader->getIsLinked());
    }
}

}  // namespace
}  // namespace brelo::test
