#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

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

using WaterPixel = std::vector<uint8_t>;
using WaterColor = std::array<double, 4>;

constexpr uint64_t kWaterColorBits = static_cast<uint64_t>(ComposeKey::kTipModeWaterColor)
                                     << ComposeKey::kTipModeShift;
constexpr int32_t kWaterNormal = static_cast<int32_t>(ComposeBlendType::Normal);
constexpr int32_t kWaterMultiply = static_cast<int32_t>(ComposeBlendType::Multiply);
constexpr int32_t kWaterAlphaMax = static_cast<int32_t>(ComposeBlendType::AlphaMax);
constexpr int32_t kWaterEraser = static_cast<int32_t>(ComposeBlendType::Eraser);

WaterColor toUnit(const WaterPixel& p) { return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0}; }

// The water-colour layer composition written out on the CPU (white layer colour, no
// selection): the temporary texture's red and the source's red, green and blue form the
// weighted colour, which is composed with the blend type and un-weighted again.
WaterPixel expectedWaterColor(int32_t t, uint64_t options, const WaterPixel& sourcePixel, const WaterPixel& tempPixel,
                              const WaterPixel& destinationPixel) {
    WaterColor s = toUnit(sourcePixel);
    const WaterColor tt = toUnit(tempPixel);
    WaterColor d = toUnit(destinationPixel);
    const bool locked = (options & ComposeKey::kIsAlphaLocked) != 0;
    const bool transparent = (options & ComposeKey::kTransparentDestination) != 0;
    if ((options & ComposeKey::kPlacedBlack) != 0) {
        if (s[3] == 0.0) {
            s = {1.0, 1.0, 1.0, 0.0};
        } else {
            for (int k = 0; k < 3; ++k) {
                s[k] = std::clamp(s[k] / s[3], 0.0, 1.0);
            }
        }
    }
    double sa = tt[3];
    if (t == kWaterEraser) {
        sa = (sa + s[3]) / 2.0;
    }
    if ((options & ComposeKey::kPlacedBlack) != 0) {
        s = sa == 0.0 ? WaterColor{0, 0, 0, 0} : WaterColor{tt[0] / sa, s[0], s[1], s[2]};
    } else {
        s = {tt[0], s[0], s[1], s[2]};
    }
    double da = d[3];
    d[3] = 1.0;
    double sat = 1.0 - (1.0 - da) * (1.0 - sa);
    if (sat == 0.0) {
        return {255, 255, 255, 0};
    }
    WaterColor ret = s;
    if (t == kWaterAlphaMax) {
        d[3] = da;
        for (int k = 0; k < 3; ++k) {
            s[k] = s[3] == 0.0 ? 1.0 : s[k] / s[3];
        }
        s[3] *= sa;
        const double f = locked ? (da == 0.0 ? 0.0 : std::min(1.0, s[3] / da))
                                : (std::max(s[3], da) == 0.0 ? 0.0 : s[3] / std::max(s[3], da));
        if (!locked) {
            da = std::max(s[3], da);
        }
        for (int k = 0; k < 4; ++k) {
            d[k] = d[k] + (s[k] - d[k]) * f;
        }
        ret = s = {1.0, 1.0, 1.0, 0.0};
        d[3] = 1.0;
        sa = 0.0;
    } else if (t == kWaterEraser) {
        da = std::max(0.0, da - sa);
        ret = s = {1.0, 1.0, 1.0, 0.0};
        sa = 0.0;
    } else if (t == kWaterMultiply) {
        for (int k = 0; k < 3; ++k) {
            ret[k] = s[k] * d[k];
        }
    }
    WaterColor out;
    if (locked || !transparent) {
        for (int k = 0; k < 4; ++k) {
            out[k] = d[k] + (ret[k] - d[k]) * sa;
        }
        sat = locked ? da : 1.0;
    } else {
        sat = 1.0 - (1.0 - da) * (1.0 - sa);
        for (int k = 0; k < 4; ++k) {
            out[k] = sat == 0.0 ? d[k] : (sa * (1 - da) * s[k] + sa * da * ret[k] + (1 - sa) * da * d[k]) / sat;
        }
    }
    if (t != kWaterAlphaMax && t != kWaterEraser && out[3] != 0.0) {
        for (int k = 0; k < 3; ++k) {
            out[k] /= out[3];
        }
    }
    out[3] = locked ? da : out[3] * sat;
    WaterPixel bytes(4);
    for (int k = 0; k < 4; ++k) {
        bytes[static_cast<size_t>(k)] = static_cast<uint8_t>(std::lround(std::clamp(out[k], 0.0, 1.0) * 255.0));
    }
    return bytes;
}

class WaterColorComposeTest : public DrawingShaderTest {
protected:
    // One pixel of a water-colour layer composed onto the destination.
    WaterPixel composeWaterColor(uint64_t key, const WaterPixel& source, const WaterPixel& temporary,
                                 const WaterPixel& destination, const WaterPixel* drawing = nullptr) {
        TextureManager* manager = state->getTextureManager();
        const Vector one(1.0f, 1.0f);
        std::unique_ptr<Texture> sourceTexture = manager->createPixelTexture(source.data(), one);
        std::unique_ptr<Texture> temporaryTexture = manager->createPixelTexture(temporary.data(), one);
        std::unique_ptr<Texture> destinationTexture = manager->createPixelTexture(destination.data(), one);
        std::unique_ptr<Texture> drawingTexture =
            drawing != nullptr ? manager->createPixelTexture(drawing->data(), one) : nullptr;
        ViewPortScope viewport(Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
        const std::vector<Vector> area = quad(0.0f, 0.0f, 1.0f, 1.0f);
        {
            BlendScope off(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                           BlendConfiguration::kFactorZero);
            TextureScope bound(destinationTexture.get(), 0, Texture::Sample);
            state->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, area.data(), area.data(), 4,
                                                 Color(255, 255, 255, 255));
        }
        BoxTexture current;
        current.rawTexture = sourceTexture.get();
        auto* shader = static_cast<ComposeShader*>(state->getComposeShader(ShaderId::fromValue(key)));
        const Color white(255, 255, 255, 255);
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), current, area.data(), 4, white, white,
                           destinationTexture.get(), area.data(), drawingTexture.get(), area.data(), white, nullptr,
                           nullptr, temporaryTexture.get(), area.data(), 1.0f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return readBoundPixels(0, 0, 1, 1);
    }
};

TEST_F(WaterColorComposeTest, LayerCompositionMatchesTheWeightedColourFormula) {
    struct WaterCase {
        const char* name;
        int32_t blendType;
        uint64_t options;
        WaterPixel source, temporary, destination;
    };
    const uint64_t transparent = ComposeKey::kTransparentDestination;
    const WaterPixel source = {150, 60, 200, 180};
    const WaterPixel temporary = {90, 0, 0, 140};
    const std::vector<WaterCase> cases = {
        {"normal over an opaque layer", kWaterNormal, 0, source, temporary, {40, 220, 120, 255}},
        {"normal over a translucent layer", kWaterNormal, transparent, source, temporary, {40, 220, 120, 100}},
        {"multiply over a translucent layer", kWaterMultiply, transparent, source, temporary, {40, 220, 120, 100}},
        {"alpha max", kWaterAlphaMax, transparent, source, temporary, {40, 220, 120, 100}},
        {"alpha max, alpha locked", kWaterAlphaMax, transparent | ComposeKey::kIsAlphaLocked, source, temporary,
         {40, 220, 120, 100}},
        {"eraser takes the mean coverage away", kWaterEraser, transparent, source, temporary, {40, 220, 120, 200}},
        {"placed black", kWaterNormal, transparent | ComposeKey::kPlacedBlack, source, temporary, {40, 220, 120, 100}},
        {"nothing on nothing stays transparent white", kWaterNormal, transparent, source, {90, 0, 0, 0},
         {40, 220, 120, 0}},
    };
    for (const WaterCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t key = ComposeKey::make(c.blendType, c.options | kWaterColorBits);
        EXPECT_TRUE(pixelsNear(composeWaterColor(key, c.source, c.temporary, c.destination),
                               expectedWaterColor(c.blendType, c.options, c.source, c.temporary, c.destination), 1, 2));
    }
}

TEST_F(WaterColorComposeTest, StrokeMergeAndFallBackFormsBuildAndDraw) {
    const WaterPixel drawing = {150, 60, 200, 180};
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        GlState::setFramebufferFetchHidden(hidden);
        GlState::destroyInstance();
        state = GlState::getInstance();
        // Without a drawing the two forms read the destination differently but agree.
        const uint64_t layerKey = ComposeKey::make(kWaterNormal, ComposeKey::kTransparentDestination | kWaterColorBits);
        EXPECT_TRUE(pixelsNear(
            composeWaterColor(layerKey, drawing, {90, 0, 0, 140}, {40, 220, 120, 100}),
            expectedWaterColor(kWaterNormal, ComposeKey::kTransparentDestination, drawing, {90, 0, 0, 140},
                               {40, 220, 120, 100}),
            1, 2));
        // The stroke merged into the layer through the water-colour composition.
        const uint64_t mergeKey =
            ComposeKey::withDrawing(ComposeKey::make(kWaterNormal, kWaterColorBits), kWaterNormal);
        const WaterPixel merged =
            composeWaterColor(mergeKey, {0, 0, 255, 255}, {90, 0, 0, 140}, {0, 0, 0, 255}, &drawing);
        EXPECT_EQ(merged[3], 255);
    }
    GlState::setFramebufferFetchHidden(false);
}

}  // namespace
}  // namespace brelo::test
