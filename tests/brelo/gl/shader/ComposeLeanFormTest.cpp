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

struct LeanCase {
    const char* name;
    uint64_t key;
    LeanDraw draw;
    // Whether the draw may leave the key's own program unbuilt.
    bool lean;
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

    void expectModesLean(int firstType, int endType, uint64_t options) {
        for (int type = firstType; type < endType; ++type) {
            SCOPED_TRACE(testing::Message() << "blend type " << type);
            expectSamePixels(ComposeKey::make(type, options), LeanDraw{}, true);
        }
    }

    template <size_t N>
    void expectCases(const LeanCase (&cases)[N]) {
        for (const LeanCase& c : cases) {
            SCOPED_TRACE(c.name);
            expectSamePixels(c.key, c.draw, c.lean);
        }
    }

    std::vector<std::vector<uint8_t>> pixelStore;
    std::vector<std::unique_ptr<Texture>> textures;
};

constexpr int kLeanOverlay = static_cast<int>(ComposeBlendType::Overlay);
constexpr int kLeanMultiply = static_cast<int>(ComposeBlendType::Multiply);
constexpr Color kLeanTint(200, 120, 255, 255);
constexpr Color kLeanWhite(255, 255, 255, 255);

// Every mode builds two programs with a destination texture, the slowest kind to build on a
// cold shader cache: the tests are cut and ordered so that a sharded run spreads them.
// Chain never reaches a compose key.
TEST_F(ComposeLeanFormTest, TheModesFromLinearLightDrawTheSamePixelsLean) {
    expectModesLean(static_cast<int>(ComposeBlendType::LinearLight), static_cast<int>(ComposeBlendType::Chain), 0);
}

TEST_F(ComposeLeanFormTest, TheModesUpToVividLightDrawTheSamePixelsLean) {
    expectModesLean(0, static_cast<int>(ComposeBlendType::VividLight) + 1, 0);
}

TEST_F(ComposeLeanFormTest, ALeanFormIsTakenOnlyWhereItComputesTheSame) {
    const uint64_t transparent = ComposeKey::kTransparentDestination;
    const LeanCase cases[] = {
        {"equal coordinates in a second array", ComposeKey::make(kLeanOverlay, 0),
         {kLeanTint, 1.0f, DestinationCoordinates::EqualCopy}, true},
        {"shared coordinates, tinted", ComposeKey::make(kLeanOverlay, 0),
         {kLeanTint, 1.0f, DestinationCoordinates::Shared}, true},
        {"other coordinates, white", ComposeKey::make(kLeanOverlay, 0),
         {kLeanWhite, 1.0f, DestinationCoordinates::Mirrored}, true},
        {"other coordinates, tinted", ComposeKey::make(kLeanOverlay, 0),
         {kLeanTint, 1.0f, DestinationCoordinates::Mirrored}, false},
        {"other coordinates, translucent white", ComposeKey::make(kLeanOverlay, 0),
         {Color(255, 255, 255, 128), 1.0f, DestinationCoordinates::Mirrored}, false},
        {"destination alpha scaled", ComposeKey::make(kLeanOverlay, transparent),
         {kLeanWhite, 0.5f, DestinationCoordinates::Mirrored}, false},
        {"destination alpha scaled, shared coordinates", ComposeKey::make(kLeanOverlay, transparent),
         {kLeanWhite, 0.5f, DestinationCoordinates::Shared}, true},
        {"destination alpha 1, other coordinates", ComposeKey::make(kLeanOverlay, transparent),
         {kLeanWhite, 1.0f, DestinationCoordinates::Mirrored}, true},
        {"no destination", ComposeKey::make(kLeanOverlay, ComposeKey::kNoDestination), LeanDraw{}, true},
        {"no destination, tinted", ComposeKey::make(kLeanOverlay, ComposeKey::kNoDestination),
         {kLeanTint, 1.0f, DestinationCoordinates::Shared}, false},
    };
    expectCases(cases);
}

TEST_F(ComposeLeanFormTest, TheUnionAndLockedFormsDrawTheSamePixelsLean) {
    // The lean forms change the source and the destination read, not the alpha compositions
    // after them: the modes that treat alpha specially stand for the rest here.
    const ComposeBlendType types[] = {ComposeBlendType::Normal, ComposeBlendType::Overlay, ComposeBlendType::Hue,
                                      ComposeBlendType::AlphaMax, ComposeBlendType::Eraser, ComposeBlendType::Behind};
    for (const uint64_t options : {ComposeKey::kTransparentDestination, ComposeKey::kIsAlphaLocked}) {
        SCOPED_TRACE(options == ComposeKey::kIsAlphaLocked ? "locked" : "union");
        for (ComposeBlendType type : types) {
            const int value = static_cast<int>(type);
            expectModesLean(value, value + 1, options);
        }
    }
}

TEST_F(ComposeLeanFormTest, SourceFormsSelectionsAndDrawingsDrawTheSamePixelsLean) {
    const uint64_t transparent = ComposeKey::kTransparentDestination;
    const LeanCase cases[] = {
        {"two colours mix the colour in", ComposeKey::make(kLeanMultiply, kLeanTipModeTwoColors),
         {kLeanWhite, 1.0f, DestinationCoordinates::Mirrored}, false},
        {"two colours, shared coordinates", ComposeKey::make(kLeanMultiply, kLeanTipModeTwoColors | transparent),
         {kLeanTint, 1.0f, DestinationCoordinates::Shared}, true},
        {"full colour", ComposeKey::make(kLeanMultiply, kLeanTipModeFullColor), LeanDraw{}, true},
        {"placed black", ComposeKey::make(kLeanMultiply, ComposeKey::kPlacedBlack | transparent), LeanDraw{}, true},
        {"selection, alpha max",
         ComposeKey::make(static_cast<int>(ComposeBlendType::AlphaMax),
                          ComposeKey::kUseSelection | ComposeKey::kEmptySelectionIsFull | transparent),
         LeanDraw{}, true},
        {"drawing merged first", ComposeKey::withDrawing(ComposeKey::make(kLeanOverlay, transparent), kLeanMultiply),
         LeanDraw{}, true},
        {"drawing with its selection, alpha locked",
         ComposeKey::withDrawing(
             ComposeKey::make(kLeanMultiply, ComposeKey::kUseDrawingSelection | ComposeKey::kIsDrawingAlphaLocked),
             kLeanOverlay),
         {kLeanTint, 1.0f, DestinationCoordinates::Mirrored}, false},
        {"water colour", ComposeKey::make(kLeanMultiply, kLeanTipModeWaterColor | transparent), LeanDraw{}, true},
        {"water colour drawing",
         ComposeKey::withDrawing(ComposeKey::make(kLeanOverlay, kLeanTipModeWaterColor), kLeanMultiply), LeanDraw{},
         true},
    };
    expectCases(cases);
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
    const LeanCase cases[] = {
        {"white", ComposeKey::make(screen, 0), LeanDraw{}, true},
        {"tinted", ComposeKey::make(screen, 0), {kLeanTint, 1.0f, DestinationCoordinates::Shared}, false},
        {"union, destination alpha 1", ComposeKey::make(screen, transparent), LeanDraw{}, true},
        {"union, destination alpha scaled", ComposeKey::make(screen, transparent),
         {kLeanWhite, 0.25f, DestinationCoordinates::Shared}, false},
    };
    expectCases(cases);
}

}  // namespace
}  // namespace brelo::test
