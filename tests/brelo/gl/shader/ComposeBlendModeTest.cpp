#include <algorithm>
#include <array>
#include <cmath>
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
#include "tests/support/BlendReference.h"

namespace brelo::test {
namespace {

using Rgba = std::array<float, 4>;

constexpr int kGrid = 8;
constexpr float kComposeTolerance = 2.0f;

// Sources and destinations: opaque, translucent, zero alpha, black and white.
const uint8_t kSources[kGrid][4] = {{255, 0, 0, 255},   {0, 128, 255, 255}, {200, 100, 50, 128},
                                    {30, 220, 90, 64},  {120, 60, 240, 0},  {255, 255, 255, 255},
                                    {0, 0, 0, 255},     {90, 180, 20, 200}};
const uint8_t kDestinations[kGrid][4] = {{0, 0, 0, 255},     {255, 255, 255, 255}, {40, 200, 120, 255},
                                         {250, 30, 70, 128}, {10, 90, 160, 0},     {128, 128, 128, 255},
                                         {200, 180, 10, 30}, {60, 60, 200, 255}};

using brelo::testing::blend::burnOf;
using brelo::testing::blend::clipColorOf;
using brelo::testing::blend::dodgeOf;
using brelo::testing::blend::hslToRgbOf;
using brelo::testing::blend::hueToRgbOf;
using brelo::testing::blend::luminosityOf;
using brelo::testing::blend::rgbToHslOf;
using brelo::testing::blend::saturationOf;
using brelo::testing::blend::setLuminosityOf;
using brelo::testing::blend::setSaturationOf;

// The blend mode B of S onto D; AlphaMax and Eraser change D and S as the modes say.
Rgba blendOf(int type, Rgba& s, Rgba& d, bool alphaLock) {
    const Rgba transparent = {1.0f, 1.0f, 1.0f, 0.0f};
    const float w[3] = {0.2960382f, 0.5914675f, 0.1124943f};
    Rgba b{};
    auto each = [&](auto f) {
        for (int i = 0; i < 4; ++i) b[i] = f(s[i], d[i]);
    };
    switch (static_cast<ComposeBlendType>(type)) {
        case ComposeBlendType::Normal: return s;
        case ComposeBlendType::Add: each([](float x, float y) { return x + y; }); break;
        case ComposeBlendType::Subtract: each([](float x, float y) { return y - x; }); break;
        case ComposeBlendType::Multiply: each([](float x, float y) { return x * y; }); break;
        case ComposeBlendType::Screen: each([](float x, float y) { return 1 - (1 - x) * (1 - y); }); break;
        case ComposeBlendType::Overlay:
            each([](float x, float y) { return y < 0.5f ? 2 * y * x : 1 - 2 * (1 - y) * (1 - x); });
            break;
        case ComposeBlendType::Darken: each([](float x, float y) { return std::min(x, y); }); break;
        case ComposeBlendType::ColorBurn: each([](float x, float y) { return burnOf(x, y, 1.0f); }); break;
        case ComposeBlendType::LinearBurn: each([](float x, float y) { return std::max(x + y - 1, 0.0f); }); break;
        case ComposeBlendType::DarkerColor:
        case ComposeBlendType::LighterColor: {
            const float ws = w[0] * s[0] + w[1] * s[1] + w[2] * s[2];
            const float wd = w[0] * d[0] + w[1] * d[1] + w[2] * d[2];
            const bool source = type == static_cast<int>(ComposeBlendType::DarkerColor) ? wd >= ws : ws >= wd;
            return source ? s : d;
        }
        case ComposeBlendType::Lighten: each([](float x, float y) { return std::max(x, y); }); break;
        case ComposeBlendType::ColorDodge: each([](float x, float y) { return dodgeOf(x, y, 1.0f); }); break;
        case ComposeBlendType::LinearDodge: each([](float x, float y) { return std::min(x + y, 1.0f); }); break;
        case ComposeBlendType::SoftLight:
            each([](float x, float y) {
                return x < 0.5f ? 2 * y * x + y * y * (1 - 2 * x) : std::sqrt(y) * (2 * x - 1) + 2 * y * (1 - x);
            });
            break;
        case ComposeBlendType::HardLight:
            each([](float x, float y) { return x < 0.5f ? 2 * y * x : 1 - 2 * (1 - y) * (1 - x); });
            break;
        case ComposeBlendType::VividLightSimple:
            each([](float x, float y) { return x < 0.5f ? burnOf(x, y, 1.0f) : dodgeOf(x, y, 1.0f); });
            break;
        case ComposeBlendType::VividLight:
            each([](float x, float y) { return x < 0.5f ? burnOf(x, y, 2.0f) : dodgeOf(x, y, 2.0f); });
            break;
        case ComposeBlendType::LinearLight:
            each([](float x, float y) { return std::clamp(2 * x + y - 1, 0.0f, 1.0f); });
            break;
        case ComposeBlendType::PinLight:
            each([](float x, float y) { return x < 0.5f ? std::min(y, 2 * x) : std::max(y, 2 * x - 1); });
            break;
        case ComposeBlendType::HardMixSimple:
            each([](float x, float y) {
                return (x < 0.5f ? burnOf(x, y, 1.0f) : dodgeOf(x, y, 1.0f)) >= 0.5f ? 1.0f : 0.0f;
            });
            break;
        case ComposeBlendType::HardMix:
            each([](float x, float y) {
                return (x < 0.5f ? burnOf(x, y, 2.0f) : dodgeOf(x, y, 2.0f)) >= 0.5f ? 1.0f : 0.0f;
            });
            break;
        case ComposeBlendType::Invert:
            return s[3] != 0.0f ? Rgba{1 - d[0], 1 - d[1], 1 - d[2], s[3]} : transparent;
        case ComposeBlendType::Difference: each([](float x, float y) { return std::fabs(y - x); }); break;
        case ComposeBlendType::Exclusion: each([](float x, float y) { return y + x - 2 * y * x; }); break;
        case ComposeBlendType::Divide:
            each([](float x, float y) { return x < 1.0f / 256.0f ? 1.0f : std::min(y / x, 1.0f); });
            break;
        case ComposeBlendType::HueHsl: {
            const Rgba hs = rgbToHslOf(s), hd = rgbToHslOf(d);
            return hslToRgbOf(hs[0], hd[1], hd[2]);
        }
        case ComposeBlendType::Hue: return setLuminosityOf(luminosityOf(d), setSaturationOf(saturationOf(d), s));
        case ComposeBlendType::SaturationHsl: {
            const Rgba hs = rgbToHslOf(s), hd = rgbToHslOf(d);
            return hslToRgbOf(hd[0], hs[1], hd[2]);
        }
        case ComposeBlendType::Saturation: return setLuminosityOf(luminosityOf(d), setSaturationOf(saturationOf(s), d));
        case ComposeBlendType::ColorHsl: {
            const Rgba hs = rgbToHslOf(s), hd = rgbToHslOf(d);
            return hslToRgbOf(hs[0], hs[1], hd[2]);
        }
        case ComposeBlendType::Color: return setLuminosityOf(luminosityOf(d), s);
        case ComposeBlendType::LuminosityHsl: {
            const Rgba hs = rgbToHslOf(s), hd = rgbToHslOf(d);
            return hslToRgbOf(hd[0], hd[1], hs[2]);
        }
        case ComposeBlendType::Luminosity: return setLuminosityOf(luminosityOf(s), d);
        case ComposeBlendType::AlphaMax:
            if (alphaLock) {
                if (d[3] != 0.0f) {
                    const float t = std::min(s[3], d[3]) / d[3];
                    for (int i = 0; i < 3; ++i) d[i] += (s[i] - d[i]) * t;
                }
            } else {
                const float a = std::max(s[3], d[3]);
                if (s[3] != 0.0f) {
                    for (int i = 0; i < 3; ++i) d[i] += (s[i] - d[i]) * (s[3] / a);
                }
                d[3] = a;
            }
            s = transparent;
            return transparent;
        case ComposeBlendType::Eraser:
            d[3] = std::max(0.0f, d[3] - s[3]);
            s = transparent;
            return transparent;
        case ComposeBlendType::Behind: return d;
        case ComposeBlendType::Chain: return s;
    }
    return b;
}

enum class Form { Opaque, Union, Locked };

// The composed pixel: blend, then the alpha composition of the form.
Rgba composeOf(int type, Form form, Rgba s, Rgba d) {
    const Rgba b = blendOf(type, s, d, form == Form::Locked);
    const float sa = s[3];
    const float da = d[3];
    const bool lockedUnion = form == Form::Locked && type == static_cast<int>(ComposeBlendType::Behind);
    Rgba out{};
    float alpha = 1.0f;
    if (form == Form::Opaque || (form == Form::Locked && !lockedUnion)) {
        for (int i = 0; i < 3; ++i) out[i] = d[i] + (b[i] - d[i]) * sa;
        alpha = form == Form::Opaque ? 1.0f : da;
    } else {
        alpha = 1.0f - (1.0f - da) * (1.0f - sa);
        for (int i = 0; i < 3; ++i) {
            out[i] = alpha == 0.0f ? d[i] : (sa * (1 - da) * s[i] + sa * da * b[i] + (1 - sa) * da * d[i]) / alpha;
        }
        if (form == Form::Locked) {
            alpha = da;
        }
    }
    out[3] = alpha;
    return out;
}

struct FormCase {
    const char* name;
    Form form;
    uint64_t options;
};

const FormCase kForms[] = {
    {"opaque", Form::Opaque, 0},
    {"union", Form::Union, ComposeKey::kTransparentDestination},
    {"locked", Form::Locked, ComposeKey::kIsAlphaLocked},
};

class ComposeBlendModeTest : public DrawingShaderTest {
protected:
    void SetUp() override {
        DrawingShaderTest::SetUp();
        std::vector<uint8_t> source;
        std::vector<uint8_t> destination;
        // Row r holds destination r for every column; column c holds source c.
        for (int row = 0; row < kGrid; ++row) {
            for (int column = 0; column < kGrid; ++column) {
                source.insert(source.end(), kSources[column], kSources[column] + 4);
                destination.insert(destination.end(), kDestinations[row], kDestinations[row] + 4);
            }
        }
        sourcePixels = source;
        destinationPixels = destination;
        TextureManager* manager = state->getTextureManager();
        sourceTexture = manager->createPixelTexture(sourcePixels.data(), Vector(kGrid, kGrid));
        destinationTexture = manager->createPixelTexture(destinationPixels.data(), Vector(kGrid, kGrid));
    }

    void TearDown() override {
        sourceTexture.reset();
        destinationTexture.reset();
        DrawingShaderTest::TearDown();
    }

    // Composes the grid with key into the bottom-left kGrid x kGrid window pixels, which first
    // receive the destination (read back by framebuffer-fetch programs); rows bottom first.
    std::vector<uint8_t> compose(uint64_t keyValue) {
        ViewPortScope viewport(Rectangle(0.0f, 0.0f, kGrid, kGrid));
        const std::vector<Vector> area = quad(0.0f, 0.0f, kGrid, kGrid);
        const std::vector<Vector> coords = {Vector(0.0f, 0.0f), Vector(1.0f, 0.0f), Vector(0.0f, 1.0f),
                                            Vector(1.0f, 1.0f)};
        {
            BlendScope off(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                           BlendConfiguration::kFactorZero);
            TextureScope bound(destinationTexture.get(), 0, Texture::Sample);
            state->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, area.data(), coords.data(), 4,
                                                 Color(255, 255, 255, 255));
        }
        auto* shader = static_cast<ComposeShader*>(state->getComposeShader(ShaderId::fromValue(keyValue)));
        BoxTexture current;
        current.rawTexture = sourceTexture.get();
        const Color white(255, 255, 255, 255);
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), current, coords.data(), 4, white, white,
                           destinationTexture.get(), coords.data(), nullptr, nullptr, white, nullptr, nullptr, nullptr,
                           nullptr, 1.0f);
        return readBoundPixels(0, 0, kGrid, kGrid);
    }

    // Every pixel against the reference; texture row t lands on window row kGrid - 1 - t.
    void expectGrid(int type, Form form, const std::vector<uint8_t>& pixels) {
        int reported = 0;
        for (int row = 0; row < kGrid; ++row) {
            for (int column = 0; column < kGrid; ++column) {
                Rgba s{};
                Rgba d{};
                for (int i = 0; i < 4; ++i) {
                    s[i] = kSources[column][i] / 255.0f;
                    d[i] = kDestinations[row][i] / 255.0f;
                }
                const Rgba expected = composeOf(type, form, s, d);
                const uint8_t* actual = &pixels[static_cast<size_t>(((kGrid - 1 - row) * kGrid + column) * 4)];
                // The colour of a fully transparent result is not observable.
                const int channels = std::clamp(expected[3], 0.0f, 1.0f) * 255.0f < 0.5f ? 3 : 0;
                for (int i = channels; i < 4; ++i) {
                    const float want = std::clamp(expected[i], 0.0f, 1.0f) * 255.0f;
                    if (std::fabs(actual[i] - want) > kComposeTolerance && reported++ < 4) {
                        ADD_FAILURE() << "source " << column << " destination " << row << " channel " << i
                                      << ": got " << static_cast<int>(actual[i]) << ", expected " << want;
                    }
                }
            }
        }
    }

    // Chain reads coordinates no compose program declares, so compose keys never carry it.
    void expectEveryMode(const FormCase& form) {
        for (int type = 0; type < static_cast<int>(ComposeBlendType::Chain); ++type) {
            SCOPED_TRACE(::testing::Message() << "blend type " << type << ", " << form.name);
            expectGrid(type, form.form, compose(ComposeKey::make(type, form.options)));
        }
    }

    std::vector<uint8_t> sourcePixels;
    std::vector<uint8_t> destinationPixels;
    std::unique_ptr<Texture> sourceTexture;
    std::unique_ptr<Texture> destinationTexture;
};

// One test per form, so a sharded run spreads the programs to build.
TEST_F(ComposeBlendModeTest, EveryModeMatchesItsFormulaInTheOpaqueForm) {
    // Mesa offers framebuffer fetch, so these runs read the destination through it.
    EXPECT_NE(state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch, 0u);
    expectEveryMode(kForms[0]);
}

TEST_F(ComposeBlendModeTest, EveryModeMatchesItsFormulaInTheUnionForm) { expectEveryMode(kForms[1]); }

TEST_F(ComposeBlendModeTest, EveryModeMatchesItsFormulaInTheLockedForm) { expectEveryMode(kForms[2]); }

// The same table where the renderer offers no framebuffer fetch: the destination is then
// sampled from its texture.
class ComposeBlendModeWithoutFetchTest : public ComposeBlendModeTest {
protected:
    void SetUp() override {
        GlState::setFramebufferFetchHidden(true);
        ComposeBlendModeTest::SetUp();
    }
    void TearDown() override {
        ComposeBlendModeTest::TearDown();
        GlState::setFramebufferFetchHidden(false);
    }
};

TEST_F(ComposeBlendModeWithoutFetchTest, EveryModeMatchesItsFormulaFromTheDestinationTexture) {
    ASSERT_EQ(state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch, 0u);
    // The snippets are the same text on both paths; only the destination read differs, so
    // one mode of each family and each form suffices here.
    const ComposeBlendType types[] = {ComposeBlendType::Normal, ComposeBlendType::Overlay,
                                      ComposeBlendType::ColorHsl, ComposeBlendType::Saturation,
                                      ComposeBlendType::AlphaMax, ComposeBlendType::Behind};
    for (ComposeBlendType type : types) {
        for (const FormCase& form : kForms) {
            SCOPED_TRACE(::testing::Message() << "blend type " << static_cast<int>(type) << ", " << form.name);
            expectGrid(static_cast<int>(type), form.form, compose(ComposeKey::make(static_cast<int>(type), form.options)));
        }
    }
}

}  // namespace
}  // namespace brelo::test
