#include <memory>
#include <optional>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/ShaderManager.h"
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

using Pixel = std::vector<uint8_t>;

class ComposeOptionsTest : public DrawingShaderTest {
protected:
    // One pixel composed with key; selection and drawing pixels when given.
    Pixel composeOne(uint64_t key, const Pixel& source, const Pixel& destination, const std::optional<Pixel>& selection,
                     const std::optional<Pixel>& drawing) {
        TextureManager* manager = state->getTextureManager();
        const Vector one(1.0f, 1.0f);
        std::unique_ptr<Texture> sourceTexture = manager->createPixelTexture(source.data(), one);
        std::unique_ptr<Texture> destinationTexture = manager->createPixelTexture(destination.data(), one);
        std::unique_ptr<Texture> selectionTexture =
            selection ? manager->createPixelTexture(selection->data(), one) : nullptr;
        std::unique_ptr<Texture> drawingTexture = drawing ? manager->createPixelTexture(drawing->data(), one) : nullptr;
        ViewPortScope viewport(Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
        const std::vector<Vector> area = quad(0.0f, 0.0f, 1.0f, 1.0f);
        const std::vector<Vector> coords = quad(0.0f, 0.0f, 1.0f, 1.0f);
        {
            BlendScope off(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                           BlendConfiguration::kFactorZero);
            TextureScope bound(destinationTexture.get(), 0, Texture::Sample);
            state->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, area.data(), coords.data(), 4,
                                                 Color(255, 255, 255, 255));
        }
        BoxTexture current;
        current.rawTexture = sourceTexture.get();
        BoxTexture selectionBox;
        selectionBox.rawTexture = selectionTexture.get();
        auto* shader = static_cast<ComposeShader*>(state->getComposeShader(ShaderId::fromValue(key)));
        const Color white(255, 255, 255, 255);
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), current, coords.data(), 4, white, white,
                           destinationTexture.get(), coords.data(), drawingTexture.get(), coords.data(), white,
                           selection ? &selectionBox : nullptr, coords.data(), nullptr, nullptr, 1.0f);
        return readBoundPixels(0, 0, 1, 1);
    }
};

TEST_F(ComposeOptionsTest, SelectionDrawingAndDestinationOptions) {
    const int normal = static_cast<int>(ComposeBlendType::Normal);
    const Pixel halfRed = {255, 0, 0, 128};
    const Pixel blue = {0, 0, 255, 255};
    const Pixel green = {0, 255, 0, 255};
    struct Case {
        const char* name;
        uint64_t key;
        Pixel source;
        std::optional<Pixel> selection;
        std::optional<Pixel> drawing;
        Pixel expected;
    };
    const uint64_t selected = ComposeKey::kUseSelection;
    const Case cases[] = {
        {"empty selection hides the layer", ComposeKey::make(normal, selected), halfRed, Pixel{0, 0, 0, 0},
         std::nullopt, blue},
        {"empty selection counts as full", ComposeKey::make(normal, selected | ComposeKey::kEmptySelectionIsFull),
         halfRed, Pixel{0, 0, 0, 0}, std::nullopt, {128, 0, 127, 255}},
        {"half selection halves the opacity", ComposeKey::make(normal, selected), halfRed, Pixel{0, 0, 0, 128},
         std::nullopt, {64, 0, 191, 255}},
        {"no destination writes the source", ComposeKey::make(normal, ComposeKey::kNoDestination), halfRed,
         std::nullopt, std::nullopt, halfRed},
        {"opaque drawing replaces the layer", ComposeKey::withDrawing(ComposeKey::make(normal, 0), normal), green,
         std::nullopt, Pixel{255, 0, 0, 255}, {255, 0, 0, 255}},
        {"half drawing merges in the union form and snaps to the byte grid",
         ComposeKey::withDrawing(ComposeKey::make(normal, 0), normal), green, std::nullopt, halfRed,
         {128, 127, 0, 255}},
        {"drawing selection of 0 counts as full",
         ComposeKey::withDrawing(ComposeKey::make(normal, ComposeKey::kUseDrawingSelection), normal), green,
         Pixel{0, 0, 0, 0}, Pixel{255, 0, 0, 255}, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(pixelsNear(composeOne(c.key, c.source, blue, c.selection, c.drawing), c.expected, 1, 1));
    }
}

TEST_F(ComposeOptionsTest, KeysOfProgramsNotInThisClassAreRefused) {
    EXPECT_THROW(state->getShaderManager()->getShader(ShaderId::fromValue(ComposeKey::make(0, ComposeKey::kPattern))),
                 Exception);
}

}  // namespace
}  // namespace brelo::test
