#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/BoxTexture.h"
#include "brelo/gl/shader/ClippingGradationShader.h"
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/ComposePatternShader.h"
#include "brelo/gl/shader/CopyComposeShader.h"
#include "brelo/gl/shader/ExpandRgbComposeShader.h"
#include "brelo/gl/shader/GradationComposeShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

using Pixels = std::vector<uint8_t>;

constexpr int kLayerSide = 8;
constexpr int kAtlasSide = 64;
constexpr int kTileSide = kAtlasSide / 16;

uint8_t toByte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

Pixels pixelOf(const Pixels& image, int width, int x, int y) {
    return Pixels(image.begin() + (y * width + x) * 4, image.begin() + (y * width + x) * 4 + 4);
}

class ComposeVariantShaderTest : public DrawingShaderTest {
protected:
    void SetUp() override {
        DrawingShaderTest::SetUp();
        viewport = std::make_unique<ViewPortScope>(Rectangle(0.0f, 0.0f, kLayerSide, kLayerSide));
    }
    void TearDown() override {
        viewport.reset();
        textures.clear();
        DrawingShaderTest::TearDown();
        GlState::setFramebufferFetchHidden(false);
    }

    Texture* texture(const Pixels& pixels, int width, int height) {
        data.push_back(std::make_unique<Pixels>(pixels));
        textures.push_back(state->getTextureManager()->createPixelTexture(data.back()->data(), Vector(width, height)));
        return textures.back().get();
    }

    // Fills the bound target's layer area with the pixels, texel for texel.
    void fillTarget(Texture* source) {
        BlendScope off(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                       BlendConfiguration::kFactorZero);
        TextureScope bound(source, 0, Texture::Sample);
        state->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, area.data(), coords.data(), 4,
                                             Color(255, 255, 255, 255));
    }

    // Pixel (x, y) of a texture is read back at window pixel (x, y): the coordinates run
    // with the window rows.
    const std::vector<Vector> area = quad(0.0f, 0.0f, kLayerSide, kLayerSide);
    const std::vector<Vector> coords = {Vector(0.0f, 1.0f), Vector(1.0f, 1.0f), Vector(0.0f, 0.0f), Vector(1.0f, 0.0f)};
    std::unique_ptr<ViewPortScope> viewport;
    std::vector<std::unique_ptr<Pixels>> data;
    std::vector<std::unique_ptr<Texture>> textures;
};

// The atlas: in the tile of grey level L, the pixel (i, j) of the tile has red
// (7 L + 60 i + 15 j) mod 256, so every read names its tile and its place in the tile.
uint8_t atlasRed(int level, int i, int j) { return static_cast<uint8_t>((level * 7 + i * 60 + j * 15) % 256); }

TEST_F(ComposeVariantShaderTest, PatternInkDarkensTheDestinationInEveryMode) {
    const int patternKind = 2;
    const int patternSize = 1;
    Pixels atlasPixels(static_cast<size_t>(kAtlasSide) * kAtlasSide * 4, 255);
    for (int y = 0; y < kAtlasSide; ++y) {
        for (int x = 0; x < kAtlasSide; ++x) {
            const int level = (y / kTileSide) * 16 + x / kTileSide;
            atlasPixels[static_cast<size_t>((y * kAtlasSide + x) * 4)] = atlasRed(level, x % kTileSide, y % kTileSide);
        }
    }
    TextureManager* manager = state->getTextureManager();
    const int atlasIndex =
        ShaderManager::kFirstPatternTextureIndex + ShaderManager::kPatternTexturesPerKind * patternKind + patternSize;
    auto atlas = std::make_unique<Texture>(manager, atlasIndex, atlasPixels.data(), Vector(kAtlasSide, kAtlasSide));
    manager->registerTexture(atlas.get());

    Pixels layer;
    Pixels selection;
    std::vector<int> levels;
    for (int y = 0; y < kLayerSide; ++y) {
        for (int x = 0; x < kLayerSide; ++x) {
            const int level = (x * 31 + y * 17 + 5) % 256;
            const bool transparent = x == 3 && y == 6;
            levels.push_back(transparent ? 255 : level);
            const auto g = static_cast<uint8_t>(level);
            layer.insert(layer.end(), {g, g, g, static_cast<uint8_t>(transparent ? 0 : 255)});
            selection.insert(selection.end(), {0, 0, 0, static_cast<uint8_t>(60 + x * 20 + y)});
        }
    }
    Texture* layerTexture = texture(layer, kLayerSide, kLayerSide);
    Texture* selectionTexture = texture(selection, kLayerSide, kLayerSide);
    const Pixels destinationPixel = {200, 100, 50, 160};
    Pixels destinationPixels;
    for (int i = 0; i < kLayerSide * kLayerSide; ++i) {
        destinationPixels.insert(destinationPixels.end(), destinationPixel.begin(), destinationPixel.end());
    }
    Texture* destination = texture(destinationPixels, kLayerSide, kLayerSide);

    struct Case {
        const char* name;
        uint64_t options;
    };
    const Case cases[] = {
        {"plain", 0},
        {"selection", ComposeKey::kUseSelection},
        {"selection, alpha locked", ComposeKey::kUseSelection | ComposeKey::kIsAlphaLocked},
        {"transparent destination", ComposeKey::kTransparentDestination},
        {"transparent destination, selection", ComposeKey::kTransparentDestination | ComposeKey::kUseSelection},
        {"all three", ComposeKey::kTransparentDestination | ComposeKey::kUseSelection | ComposeKey::kIsAlphaLocked},
        {"alpha locked", ComposeKey::kIsAlphaLocked},
        {"alpha locked, transparent destination", ComposeKey::kIsAlphaLocked | ComposeKey::kTransparentDestination},
    };
    int orientation = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", orientation " << orientation);
        const uint64_t key =
            (static_cast<uint64_t>(patternKind) << ComposePatternShader::kPatternKindShift) |
            (static_cast<uint64_t>(patternSize) << ComposePatternShader::kPatternSizeShift) | ComposeKey::kPattern |
            (static_cast<uint64_t>(ComposeKey::kNoDrawing) << ComposeKey::kDrawingBlendTypeShift) |
            (static_cast<uint64_t>(orientation) << ComposePatternShader::kOrientationShift) | c.options;
        auto* shader = static_cast<ComposePatternShader*>(state->getComposeShader(ShaderId::fromValue(key)));
        ASSERT_EQ(shader->getPatternTexture(), atlas.get());
        EXPECT_EQ(shader->getShaderName().rfind("ComposePatternShader(", 0), 0U);
        glClear(GL_COLOR_BUFFER_BIT);
        fillTarget(destination);
        BoxTexture current;
        current.rawTexture = layerTexture;
        BoxTexture selectionBox;
        selectionBox.rawTexture = selectionTexture;
        const Color white(255, 255, 255, 255);
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), current, coords.data(), 4, white, white,
                           destination, coords.data(), nullptr, nullptr, white, &selectionBox, coords.data(), nullptr,
                           nullptr, 1.0f);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const Pixels drawn = readBoundPixels(0, 0, kLayerSide, kLayerSide);
        const bool useSelection = (c.options & ComposeKey::kUseSelection) != 0;
        const bool transparent = (c.options & ComposeKey::kTransparentDestination) != 0;
        const bool locked = (c.options & ComposeKey::kIsAlphaLocked) != 0;
        for (int y = 0; y < kLayerSide; ++y) {
            for (int x = 0; x < kLayerSide; ++x) {
                const double ps = kTileSide;
                double px = std::fmod(x + 0.5, ps);
                double py = std::fmod(y + 0.5, ps);
                switch (orientation) {
                    case 0:
                        py = ps - py;
                        break;
                    case 1: {
                        const double t = px;
                        px = ps - py;
                        py = ps - t;
                        break;
                    }
                    case 2:
                        px = ps - px;
                        break;
                    default:
                        std::swap(px, py);
                        break;
                }
                const double red = atlasRed(levels[y * kLayerSide + x], static_cast<int>(std::floor(px)),
                                            static_cast<int>(std::floor(py))) /
                                   255.0;
                const double ink = 1.0 - red;
                const double a0 = (60 + x * 20 + y) / 255.0;
                double d[4];
                for (int i = 0; i < 4; ++i) {
                    d[i] = destinationPixel[i] / 255.0;
                }
                double factor = 1.0;
                double alpha = 1.0;
                if (transparent && !(locked && !useSelection)) {
                    const double k = useSelection ? a0 * ink : ink;
                    const double union_ = 1.0 - (1.0 - d[3]) * (1.0 - k);
                    factor = 1.0 - k / union_;
                    alpha = locked ? d[3] : union_;
                } else {
                    factor = 1.0 - ink * (useSelection ? a0 : 1.0);
                    alpha = locked ? d[3] : 1.0;
                }
                const Pixels expected = {toByte(d[0] * factor), toByte(d[1] * factor), toByte(d[2] * factor),
                                         toByte(alpha)};
                ASSERT_TRUE(pixelsNear(pixelOf(drawn, kLayerSide, x, y), expected, 1, 2)) << x << ", " << y;
            }
        }
        orientation = (orientation + 1) % 4;
    }
}

TEST_F(ComposeVariantShaderTest, PatternOverTransparentDestinationIsBlackInk) {
    Pixels atlasPixels(static_cast<size_t>(kAtlasSide) * kAtlasSide * 4, 255);
    for (size_t i = 0; i < atlasPixels.size(); i += 4) {
        atlasPixels[i] = 64;
    }
    TextureManager* manager = state->getTextureManager();
    auto atlas = std::make_unique<Texture>(manager, 72, atlasPixels.data(), Vector(kAtlasSide, kAtlasSide));
    manager->registerTexture(atlas.get());
    const Pixels layer(static_cast<size_t>(kLayerSide) * kLayerSide * 4, 0);
    Texture* layerTexture = texture(layer, kLayerSide, kLayerSide);
    Texture* destination = texture(layer, kLayerSide, kLayerSide);
    // Kind 9 (noise) has one atlas whatever the size field says.
    const uint64_t key = (9ULL << ComposePatternShader::kPatternKindShift) |
                         (4ULL << ComposePatternShader::kPatternSizeShift) | ComposeKey::kPattern |
                         (static_cast<uint64_t>(ComposeKey::kNoDrawing) << ComposeKey::kDrawingBlendTypeShift) |
                         ComposeKey::kTransparentDestination;
    auto* shader = static_cast<ComposePatternShader*>(state->getComposeShader(ShaderId::fromValue(key)));
    ASSERT_EQ(shader->getPatternTexture(), atlas.get());
    const float position[2] = {3.0f, 4.0f};
    shader->setPatternPosition(position);
    EXPECT_EQ(shader->getPatternPosition()[1], 4.0f);
    BoxTexture current;
    current.rawTexture = layerTexture;
    const Color white(255, 255, 255, 255);
    shader->drawArrays(GlState::kModeTriangleStrip, area.data(), current, coords.data(), 4, white, white, destination,
                       coords.data(), nullptr, nullptr, white, nullptr, nullptr, nullptr, nullptr, 1.0f);
    // A transparent source counts as white, level 255, whose tile has red 64: ink 191.
    EXPECT_TRUE(pixelsNear(readBoundPixels(2, 2, 1, 1), Pixels{0, 0, 0, 191}, 1, 1));
}

TEST_F(ComposeVariantShaderTest, CopyComposePaintsTheMovedAndTurnedReference) {
    Pixels reference;
    for (int y = 0; y < kLayerSide; ++y) {
        for (int x = 0; x < kLayerSide; ++x) {
            reference.insert(reference.end(), {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 30), 90, 255});
        }
    }
    Pixels mask(static_cast<size_t>(kLayerSide) * kLayerSide * 4, 0);
    for (int i = 0; i < kLayerSide * kLayerSide; ++i) {
        mask[static_cast<size_t>(i * 4 + 3)] = static_cast<uint8_t>(i % 2 == 0 ? 255 : 128);
    }
    const Pixels destinationPixel = {10, 200, 30, 255};
    Pixels destinationPixels;
    for (int i = 0; i < kLayerSide * kLayerSide; ++i) {
        destinationPixels.insert(destinationPixels.end(), destinationPixel.begin(), destinationPixel.end());
    }
    const Vector size(kLayerSide, kLayerSide);
    // An empty selection: nothing of the reference reaches the destination.
    const Pixels emptySelection(static_cast<size_t>(kLayerSide) * kLayerSide * 4, 0);
    struct Case {
        const char* name;
        bool hideFetch;
        Vector offset;
        float angle;
        Vector base;
        int kind;
        bool selection;
    };
    const Case cases[] = {
        {"moved, fetch", false, Vector(2.0f, 1.0f), 0.0f, Vector(0.0f, 0.0f), CopyComposeShader::kSeparateKind, false},
        {"moved, destination texture", true, Vector(2.0f, 1.0f), 0.0f, Vector(0.0f, 0.0f),
         CopyComposeShader::kSeparateKind, false},
        {"half turn about the centre", true, Vector(0.0f, 0.0f), 180.0f, Vector(4.0f, 4.0f),
         CopyComposeShader::kSeparateKind, false},
        {"onto the reference itself", true, Vector(2.0f, 1.0f), 0.0f, Vector(0.0f, 0.0f), CopyComposeShader::kSelfKind,
         false},
        {"empty selection", false, Vector(2.0f, 1.0f), 0.0f, Vector(0.0f, 0.0f), CopyComposeShader::kSeparateKind,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh GL state reads the extension list again.
        viewport.reset();
        textures.clear();
        GlState::setFramebufferFetchHidden(c.hideFetch);
        GlState::destroyInstance();
        SetUp();
        Texture* referenceTexture = texture(reference, kLayerSide, kLayerSide);
        Texture* maskTexture = texture(mask, kLayerSide, kLayerSide);
        Texture* destination = texture(destinationPixels, kLayerSide, kLayerSide);
        glClear(GL_COLOR_BUFFER_BIT);
        fillTarget(destination);
        Texture* selectionTexture = texture(emptySelection, kLayerSide, kLayerSide);
        const uint64_t key = ShaderId(c.kind).getValue() | (c.selection ? CopyComposeShader::kUseSelection : 0);
        auto* shader = static_cast<CopyComposeShader*>(state->getShaderManager()->getShader(ShaderId::fromValue(key)));
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), maskTexture, coords.data(), referenceTexture,
                           coords.data(), selectionTexture, coords.data(), destination, coords.data(), 4, size,
                           c.offset, 1.0f, Vector(1.0f, 1.0f), c.angle, c.base);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const Pixels drawn = readBoundPixels(0, 0, kLayerSide, kLayerSide);
        for (int y = 0; y < kLayerSide; ++y) {
            for (int x = 0; x < kLayerSide; ++x) {
                // The reference texel read: texture rows run with v, the offset's y against it.
                int rx = x + static_cast<int>(c.offset.x);
                int ry = y - static_cast<int>(c.offset.y);
                if (c.angle != 0.0f) {
                    rx = kLayerSide - 1 - x;
                    ry = kLayerSide - 1 - y;
                }
                const bool inside = rx >= 0 && ry >= 0 && rx < kLayerSide && ry < kLayerSide;
                const Pixels base =
                    c.kind == CopyComposeShader::kSelfKind ? pixelOf(reference, kLayerSide, x, y) : destinationPixel;
                Pixels expected = base;
                if (inside && !c.selection) {
                    const double a = mask[static_cast<size_t>((y * kLayerSide + x) * 4 + 3)] / 255.0;
                    const Pixels r = pixelOf(reference, kLayerSide, rx, ry);
                    for (int i = 0; i < 3; ++i) {
                        expected[i] = toByte((base[i] * (1.0 - a) + r[i] * a) / 255.0);
                    }
                }
                ASSERT_TRUE(pixelsNear(pixelOf(drawn, kLayerSide, x, y), expected, 1, 2)) << x << ", " << y;
            }
        }
    }
}

TEST_F(ComposeVariantShaderTest, FoldFillMarksFacesAndFillsOverlapsFromNeighbours) {
    auto* coverage = static_cast<ExpandRgbComposeShader*>(
        state->getShaderManager()->getShader(ShaderId(ExpandRgbComposeShader::kCoverageKind)));
    glClear(GL_COLOR_BUFFER_BIT);
    // Two quads wound in opposite directions overlapping in columns 2 to 5.
    const std::vector<Vector> left = quad(0.0f, 0.0f, 6.0f, kLayerSide);
    const std::vector<Vector> rightReversed = {Vector(8.0f, 0.0f), Vector(2.0f, 0.0f), Vector(8.0f, kLayerSide),
                                               Vector(2.0f, kLayerSide)};
    coverage->drawCoverage(GlState::kModeTriangleStrip, left.data(), 0.5f, 4);
    coverage->drawCoverage(GlState::kModeTriangleStrip, rightReversed.data(), 0.5f, 4);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const Pixels maskPixels = readBoundPixels(0, 0, kLayerSide, kLayerSide);
    const Pixels leftOnly = pixelOf(maskPixels, kLayerSide, 0, 3);
    const Pixels rightOnly = pixelOf(maskPixels, kLayerSide, 7, 3);
    EXPECT_TRUE(pixelsNear(Pixels{std::max(leftOnly[0], rightOnly[0]), 0, std::max(leftOnly[2], rightOnly[2]), 128},
                           Pixels{128, 0, 128, 128}, 1, 1));
    EXPECT_NE(leftOnly[0] == 0, rightOnly[0] == 0) << "one side is front-facing, the other back-facing";
    EXPECT_TRUE(pixelsNear(pixelOf(maskPixels, kLayerSide, 4, 3), Pixels{128, 0, 128, 255}, 1, 1));

    // The image: opaque columns 0, 1 and 7, with column 4 transparent except row 0.
    Pixels image(static_cast<size_t>(kLayerSide) * kLayerSide * 4, 0);
    for (int y = 0; y < kLayerSide; ++y) {
        for (int x = 0; x < kLayerSide; ++x) {
            const bool opaque = x <= 1 || x == 7 || (x != 4 && y == 0) || (x == 3 && y > 0) || (x == 4 && y == 0);
            if (opaque) {
                const Pixels p = {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 30), 77, 255};
                std::copy(p.begin(), p.end(), image.begin() + (y * kLayerSide + x) * 4);
            } else {
                const Pixels p = {9, 9, 9, 0};
                std::copy(p.begin(), p.end(), image.begin() + (y * kLayerSide + x) * 4);
            }
        }
    }
    Texture* imageTexture = texture(image, kLayerSide, kLayerSide);
    Texture* maskTexture = texture(maskPixels, kLayerSide, kLayerSide);
    auto* fill = static_cast<ExpandRgbComposeShader*>(
        state->getShaderManager()->getShader(ShaderId(ExpandRgbComposeShader::kFillKind)));
    glClear(GL_COLOR_BUFFER_BIT);
    fill->drawArrays(GlState::kModeTriangleStrip, area.data(), imageTexture, coords.data(), maskTexture, coords.data(),
                     4);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const Pixels filled = readBoundPixels(0, 0, kLayerSide, kLayerSide);
    // Column 4, row 3, in the overlap: transparent, so it takes row 2's texel (also
    // transparent), then row 4's (transparent), then column 3's (opaque); its alpha is
    // scaled by the stronger face, 0.5.
    auto halfAlpha = [&](int x, int y) {
        Pixels p = pixelOf(image, kLayerSide, x, y);
        p[3] = 128;
        return p;
    };
    EXPECT_EQ(pixelOf(filled, kLayerSide, 4, 3), halfAlpha(3, 3));
    // Column 5, row 1: row 0 comes first.
    EXPECT_EQ(pixelOf(filled, kLayerSide, 5, 1), halfAlpha(5, 0));
    // An opaque texel in the overlap keeps its colour at the scaled alpha.
    EXPECT_EQ(pixelOf(filled, kLayerSide, 3, 5), halfAlpha(3, 5));
    // Outside the overlap: opaque texels pass, transparent ones become (0, 0, 0, 0).
    EXPECT_EQ(pixelOf(filled, kLayerSide, 0, 5), pixelOf(image, kLayerSide, 0, 5));
    EXPECT_EQ(pixelOf(filled, kLayerSide, 6, 5), (Pixels{0, 0, 0, 0}));

    // Premultiplied layers scale the colour with the alpha.
    auto* premultiplied = static_cast<ExpandRgbComposeShader*>(state->getShaderManager()->getShader(ShaderId::fromValue(
        ShaderId(ExpandRgbComposeShader::kFillKind).getValue() | ExpandRgbComposeShader::kPlacedBlack)));
    glClear(GL_COLOR_BUFFER_BIT);
    premultiplied->drawArrays(GlState::kModeTriangleStrip, area.data(), imageTexture, coords.data(), maskTexture,
                              coords.data(), 4);
    const Pixels source = pixelOf(image, kLayerSide, 3, 5);
    const Pixels halved = {toByte(source[0] / 255.0 * 128 / 255.0), toByte(source[1] / 255.0 * 128 / 255.0),
                           toByte(source[2] / 255.0 * 128 / 255.0), 128};
    EXPECT_TRUE(pixelsNear(readBoundPixels(3, 5, 1, 1), halved, 1, 1));
}

class OnePixelComposeTest : public OnePixelShaderTest {};

TEST_F(OnePixelComposeTest, GradationComposeMixesThroughTheSelection) {
    auto* shader = static_cast<GradationComposeShader*>(
        state->getShaderManager()->getShader(ShaderId(GradationComposeShader::kKind)));
    struct Case {
        Pixels source;
        Pixels destination;
        uint8_t selection;
        Pixels expected;
    };
    const Case cases[] = {
        {{255, 0, 0, 255}, {0, 0, 255, 200}, 0, {0, 0, 255, 200}},
        {{255, 0, 0, 255}, {0, 0, 255, 200}, 255, {255, 0, 0, 255}},
        {{255, 0, 0, 100}, {0, 0, 255, 200}, 128, {85, 0, 170, 150}},
        {{255, 0, 0, 0}, {0, 0, 255, 0}, 128, {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expected));
        Texture* source = pixelTexture(c.source);
        Texture* destination = pixelTexture(c.destination);
        Texture* selection = pixelTexture({0, 0, 0, c.selection});
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), source, coords.data(), destination, coords.data(),
                           selection, coords.data(), 4);
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), c.expected, 1, 2));
    }
}

TEST_F(OnePixelComposeTest, ClippingGradationKeepsTheAlphaShape) {
    const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    const Color start(255, 0, 0, 255);
    const Color end(0, 0, 255, 127);
    struct Case {
        uint64_t colorForm;
        Pixels texel;
        Pixels expected;
    };
    // Halfway: (127.5, 0, 127.5, 191) before rounding.
    const double sa = (255 + 127) / 2.0 / 255.0;
    const double sr = 127.5 / 255.0;
    const double sb = 127.5 / 255.0;
    const double da = 200 / 255.0;
    const double dg = 100 / 255.0;
    const Pixels straight = {toByte(sr * sa), toByte(dg * (1.0 - sa)), toByte(sb * sa + 1.0 * (1.0 - sa)),
                             toByte(da * 0.5)};
    const double ua = sa + da * (1.0 - sa);
    const Pixels premultiplied = {toByte(sr / ua * da * 0.5), toByte(dg * (1.0 - sa) / ua * da * 0.5),
                                  toByte((sb + 1.0 - sa) / ua * da * 0.5), toByte(da * 0.5)};
    const Case cases[] = {
        {1, {0, 100, 255, 200}, straight},
        {0, {0, 100, 255, 200}, premultiplied},
        {1, {9, 8, 7, 0}, {9, 8, 7, 0}},
        {0, {9, 8, 7, 0}, {9, 8, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colorForm << " " << testing::PrintToString(c.texel));
        const uint64_t key = ShaderId(ClippingGradationShader::kKind).getValue() |
                             (c.colorForm << ClippingGradationShader::kColorFormShift);
        auto* shader =
            static_cast<ClippingGradationShader*>(state->getShaderManager()->getShader(ShaderId::fromValue(key)));
        EXPECT_EQ(shader->getIsStraightColor(), c.colorForm == 1);
        shader->drawArrays(GlState::kModeTriangleStrip, pixelTexture(c.texel), area.data(), coords.data(), half, start,
                           end, 0.5f, 4);
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), c.expected, 1, 2));
    }
}

}  // namespace
}  // namespace brelo::test
