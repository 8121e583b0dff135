#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/BoxTexture.h"
#include "brelo/gl/shader/ComposeBlendType.h"
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/ComposeShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

constexpr int kLeanGrid = 8;

// Opaque, translucent, zero alpha, black and white, so that every branch of the snippets
// and of the alpha compositions meets a pixel.
const uint8_t kLeanSources[kLeanGrid][4] = {{255, 0, 0, 255},  {0, 128, 255, 255}, {200, 100, 50, 128},
                                            {30, 220, 90, 64}, {120, 60, 240, 0},  {255, 255, 255, 255},
                                            {0, 0, 0, 255},    {90, 180, 20, 1}};
const uint8_t kLeanDestinations[kLeanGrid][4] = {{0, 0, 0, 255},     {255, 255, 255, 255}, {40, 200, 120, 255},
                                                 {250, 30, 70, 128}, {10, 90, 160, 0},     {128, 128, 128, 255},
                                                 {200, 180, 10, 30}, {60, 60, 200, 1}};
// Selection, drawing and temporary textures vary by row and column alike.
const uint8_t kLeanExtraAlphas[kLeanGrid] = {0, 255, 128, 64, 1, 200, 255, 30};

constexpr uint64_t kLeanTipModeTwoColors = static_cast<uint64_t>(ComposeKey::kTipModeTwoColors)
                                           << ComposeKey::kTipModeShift;
constexpr uint64_t kLeanTipModeWaterColor = static_cast<uint64_t>(ComposeKey::kTipModeWaterColor)
                                            << ComposeKey::kTipModeShift;
constexpr uint64_t kLeanTipModeFullColor = static_cast<uint64_t>(ComposeKey::kTipModeFullColor)
                                           << ComposeKey::kTipModeShift;

enum class DestinationCoordinates {
    // The very array of the current texture, as the layer compositor passes it.
    Shared,
    // A separate array with the same values.
    EqualCopy,
    // Mirrored top to bottom: the destination rows differ, so it is read elsewhere than the source.
    Mirrored,
};

struct LeanDraw {
    Color color{255, 255, 255, 255};
    float destinationAlpha = 1.0f;
    DestinationCoordinates coordinates = DestinationCoordinates::Shared;
};

// The lean forms are chosen per draw, so every comparison draws one key twice: once as it
// comes and once with the lean forms off, which draws through the key's own program.
class ComposeLeanFormTest : public DrawingShaderTest {
protected:
    void SetUp() override {
        // Without framebuffer fetch the destination comes from a texture and has coordinates.
        GlState::setFramebufferFetchHidden(hideFramebufferFetch());
        DrawingShaderTest::SetUp();
        std::vector<uint8_t> source;
        std::vector<uint8_t> destination;
        std::vector<uint8_t> extra;
        for (int row = 0; row < kLeanGrid; ++row) {
            for (int column = 0; column < kLeanGrid; ++column) {
                source.insert(source.end(), kLeanSources[column], kLeanSources[column] + 4);
                destination.insert(destination.end(), kLeanDestinations[row], kLeanDestinations[row] + 4);
                const uint8_t a = kLeanExtraAlphas[(row + column) % kLeanGrid];
                const uint8_t b = kLeanExtraAlphas[(row * 3 + column) % kLeanGrid];
                extra.insert(extra.end(), {a, b, static_cast<uint8_t>(255 - a), b});
            }
        }
        TextureManager* manager = state->getTextureManager();
        for (const std::vector<uint8_t>* pixels : {&source, &destination, &extra}) {
            pixelStore.push_back(*pixels);
            textures.push_back(manager->createPixelTexture(pixelStore.back().data(), Vector(kLeanGrid, kLeanGrid)));
        }
    }

    void TearDown() override {
        textures.clear();
        DrawingShaderTest::TearDown();
        GlState::setFramebufferFetchHidden(false);
    }

    virtual bool hideFramebufferFetch() const { return true; }

    Texture* sourceTexture() const { return textures[0].get(); }
    Texture* destinationTexture() const { return textures[1].get(); }
    Texture* extraTexture() const { return textures[2].get(); }

    // Composes the grid into the bottom-left window pixels, which first receive the
    // destination; the key's selection, drawing and temporary roles read the extra texture.
    std::vector<uint8_t> compose(ComposeShader* shader, const LeanDraw& draw) {
        ViewPortScope viewport(Rectangle(0.0f, 0.0f, kLeanGrid, kLeanGrid));
        const std::vector<Vector> area = quad(0.0f, 0.0f, kLeanGrid, kLeanGrid);
        const std::vector<Vector> coords = quad(0.0f, 0.0f, 1.0f, 1.0f);
        const std::vector<Vector> copy = coords;
        const std::vector<Vector> mirrored = quad(0.0f, 1.0f, 1.0f, -1.0f);
        {
            BlendScope off(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                           BlendConfiguration::kFactorZero);
            TextureScope bound(destinationTexture(), 0, Texture::Sample);
            state->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, area.data(), coords.data(), 4,
                                                 Color(255, 255, 255, 255));
        }
        const Vector* destinationCoords = draw.coordinates == DestinationCoordinates::Shared      ? coords.data()
                                          : draw.coordinates == DestinationCoordinates::EqualCopy ? copy.data()
                                                                                                   : mirrored.data();
        BoxTexture current;
        current.rawTexture = sourceTexture();
        BoxTexture selection;
        selection.rawTexture = extraTexture();
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), current, coords.data(), 4, draw.color,
                           Color(30, 200, 90, 180), destinationTexture(), destinationCoords, extraTexture(),
                           mirrored.data(), Color(255, 255, 255, 200), &selection, mirrored.data(), extraTexture(),
                           coords.data(), draw.destinationAlpha);
        return readBoundPixels(0, 0, kLeanGrid, kLeanGrid);
    }

    // Draws key through whatever form the draw allows, then through the key's own program,
    // and expects the same bytes; whether the first draw took a lean form shows in whether it
    // had to build the key's own program.
    void expectSamePixels(uint64_t key, const LeanDraw& draw, bool expectLean) {
        // A fresh object per draw pair, with the fetch bit the shader manager would set.
        const bool fetch = (state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0;
        const auto shader =
            std::make_unique<ComposeShader>(ShaderId::fromValue(key | (fetch ? ComposeKey::kFramebufferFetch : 0)));
        const std::vector<uint8_t> lean = compose(shader.get(), draw);
        EXPECT_EQ(shader->getIsLoaded(), !expectLean);
        shader->setLeanFormsEnabled(false);
        const std::vector<uint8_t> general = compose(shader.get(), draw);
        EXPECT_TRUE(shader->getIsLoaded());
        EXPECT_TRUE(pixelsNear(lean, general, kLeanGrid, 0));
    }

    void expectEveryModeLean(uint64_t options) {
        for (int type = 0; type < static_cast<int>(ComposeBlendType::Chain); ++type) {
            SCOPED_TRACE(testing::Message() << "blend type " << type);
            expectSamePixels(ComposeKey::make(type, options), LeanDraw{}, true);
        }
    }

    std::vector<std::vector<uint8_t>> pixelStore;
    std::vector<std::unique_ptr<Texture>> textures;
};

// One test per alpha form, so a sharded run spreads the programs to build.
TEST_F(ComposeLeanFormTest, EveryModeDrawsTheSamePixelsLeanInTheOpaqueForm) { expectEveryModeLean(0); }

TEST_F(ComposeLeanFormTest, EveryModeDrawsTheSamePixelsLeanInTheUnionForm) {
    expectEveryModeLean(ComposeKey::kTransparentDestination);
}

TEST_F(ComposeLeanFormTest, EveryModeDrawsTheSamePixelsLeanInTheLockedForm) {
    expectEveryModeLean(ComposeKey::kIsAlphaLocked);
}

TEST_F(ComposeLeanFormTest, ALeanFormIsTakenOnlyWhereItComputesTheSame) {
    const int overlay = static_cast<int>(ComposeBlendType::Overlay);
    const int multiply = static_cast<int>(ComposeBlendType::Multiply);
    const uint64_t transparent = ComposeKey::kTransparentDestination;
    const Color tint(200, 120, 255, 255);
    const Color translucentWhite(255, 255, 255, 128);
    struct Case {
        const char* name;
        uint64_t key;
        LeanDraw draw;
        bool lean;
    };
    const Case cases[] = {
        {"equal coordinates in a second array", ComposeKey::make(overlay, 0),
         {tint, 1.0f, DestinationCoordinates::EqualCopy}, true},
        {"shared coordinates, tinted", ComposeKey::make(overlay, 0), {tint, 1.0f, DestinationCoordinates::Shared},
         true},
        {"other coordinates, white", ComposeKey::make(overlay, 0), {{255, 255, 255, 255}, 1.0f,
                                                                    DestinationCoordinates::Mirrored}, true},
        {"other coordinates, tinted", ComposeKey::make(overlay, 0), {tint, 1.0f, DestinationCoordinates::Mirrored},
         false},
        {"other coordinates, translucent white", ComposeKey::make(overlay, 0),
         {translucentWhite, 1.0f, DestinationCoordinates::Mirrored}, false},
        {"destination alpha scaled", ComposeKey::make(overlay, transparent),
         {{255, 255, 255, 255}, 0.5f, DestinationCoordinates::Mirrored}, false},
        {"destination alpha scaled, shared coordinates", ComposeKey::make(overlay, transparent),
         {{255, 255, 255, 255}, 0.5f, DestinationCoordinates::Shared}, true},
        {"destination alpha 1, other coordinates", ComposeKey::make(overlay, transparent),
         {{255, 255, 255, 255}, 1.0f, DestinationCoordinates::Mirrored}, true},
        {"two colours mix the colour in", ComposeKey::make(multiply, kLeanTipModeTwoColors),
         {{255, 255, 255, 255}, 1.0f, DestinationCoordinates::Mirrored}, false},
        {"two colours, shared coordinates", ComposeKey::make(multiply, kLeanTipModeTwoColors | transparent),
         {tint, 1.0f, DestinationCoordinates::Shared}, true},
        {"full colour", ComposeKey::make(multiply, kLeanTipModeFullColor), LeanDraw{}, true},
        {"placed black", ComposeKey::make(multiply, ComposeKey::kPlacedBlack | transparent), LeanDraw{}, true},
        {"placed white", ComposeKey::make(overlay, ComposeKey::kPlacedWhite), LeanDraw{}, true},
        {"selection", ComposeKey::make(overlay, ComposeKey::kUseSelection | ComposeKey::kEmptySelectionIsFull),
         LeanDraw{}, true},
        {"selection, alpha max", ComposeKey::make(static_cast<int>(ComposeBlendType::AlphaMax),
                                                  ComposeKey::kUseSelection | transparent),
         {tint, 1.0f, DestinationCoordinates::Shared}, true},
        {"drawing merged first", ComposeKey::withDrawing(ComposeKey::make(overlay, transparent), multiply), LeanDraw{},
         true},
        {"drawing with its selection, alpha locked",
         ComposeKey::withDrawing(ComposeKey::make(multiply, ComposeKey::kUseDrawingSelection |
                                                                ComposeKey::kIsDrawingAlphaLocked),
                                 overlay),
         {tint, 1.0f, DestinationCoordinates::Mirrored}, false},
        {"water colour", ComposeKey::make(multiply, kLeanTipModeWaterColor | transparent), LeanDraw{}, true},
        {"water colour drawing", ComposeKey::withDrawing(ComposeKey::make(overlay, kLeanTipModeWaterColor), multiply),
         LeanDraw{}, true},
        {"premultiplied destination", ComposeKey::make(overlay, ComposeKey::kPremultipliedDestination | transparent),
         LeanDraw{}, true},
        {"no destination", ComposeKey::make(overlay, ComposeKey::kNoDestination), LeanDraw{}, true},
        {"no destination, tinted", ComposeKey::make(overlay, ComposeKey::kNoDestination), {tint, 1.0f,
                                                                                           DestinationCoordinates::Shared},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSamePixels(c.key, c.draw, c.lean);
    }
}

// With framebuffer fetch the destination has no coordinates: only white and destination
// alpha 1 make a draw lean.
class ComposeLeanFormWithFetchTest : public ComposeLeanFormTest {
protected:
    bool hideFramebufferFetch() const override { return false; }
};

TEST_F(ComposeLeanFormWithFetchTest, OnlyNeutralFactorsMakeAFetchingDrawLean) {
    ASSERT_NE(state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch, 0u);
    const int screen = static_cast<int>(ComposeBlendType::Screen);
    const uint64_t transparent = ComposeKey::kTransparentDestination;
    const Color tint(200, 120, 255, 255);
    struct Case {
        const char* name;
        uint64_t key;
        LeanDraw draw;
        bool lean;
    };
    const Case cases[] = {
        {"white", ComposeKey::make(screen, 0), LeanDraw{}, true},
        {"tinted", ComposeKey::make(screen, 0), {tint, 1.0f, DestinationCoordinates::Shared}, false},
        {"union, destination alpha 1", ComposeKey::make(screen, transparent), LeanDraw{}, true},
        {"union, destination alpha scaled", ComposeKey::make(screen, transparent),
         {{255, 255, 255, 255}, 0.25f, DestinationCoordinates::Shared}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSamePixels(c.key, c.draw, c.lean);
    }
}

}  // namespace
}  // namespace brelo::test
