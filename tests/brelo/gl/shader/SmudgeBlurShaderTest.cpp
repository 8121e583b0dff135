#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "brelo/geometry/CompatibilityFlags.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/BlurShader.h"
#include "brelo/gl/shader/SmudgeShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

using SmudgePixels = std::vector<uint8_t>;

uint8_t smudgeByte(double value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

class SmudgeBlurShaderTest : public OnePixelShaderTest {
protected:
    void TearDown() override {
        nearestScopes.clear();
        OnePixelShaderTest::TearDown();
        CompatibilityFlags::release();
    }

    Texture* sourceTexture(int32_t width, int32_t height, const SmudgePixels& rgba) {
        pixels.push_back(std::make_unique<SmudgePixels>(rgba));
        textures.push_back(state->getTextureManager()->createPixelTexture(
            pixels.back()->data(), Vector(static_cast<float>(width), static_cast<float>(height))));
        nearestScopes.push_back(
            std::make_unique<TextureParameterScope>(textures.back().get(), TextureParameterMap::createNearestClamp()));
        return textures.back().get();
    }

    // The one pixel drawn from texel (x, y) of a width x height source.
    std::vector<Vector> texelCoords(int32_t x, int32_t y, int32_t width, int32_t height) const {
        return quad(static_cast<float>(x) / width, static_cast<float>(y) / height, 1.0f / width, 1.0f / height);
    }

    SmudgePixels smudge(uint64_t bits, Texture* source, int32_t width, const Vector& direction) {
        auto* shader = static_cast<SmudgeShader*>(
            state->getShaderManager()->getShader(ShaderId::fromValue(SmudgeShader::kKind | bits)));
        const std::vector<Vector> coords = texelCoords(0, 0, width, 1);
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), source, coords.data(), 4, &direction);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return readBoundPixels(0, 0, 1, 1);
    }

    BlurShader* blurShader(int32_t kind, uint64_t bits) {
        return static_cast<BlurShader*>(state->getShaderManager()->getShader(ShaderId::fromValue(kind | bits)));
    }

    std::vector<std::unique_ptr<TextureParameterScope>> nearestScopes;
};

// A 32-texel row of opaque texels whose red rises by 8 a texel.
SmudgePixels risingRow() {
    SmudgePixels row;
    for (int32_t i = 0; i < 32; ++i) {
        row.insert(row.end(), {static_cast<uint8_t>(i * 8), 0, 0, 255});
    }
    return row;
}

TEST_F(SmudgeBlurShaderTest, SmudgeAveragesTheFifteenTexelsAheadButNeverItsOwn) {
    const SmudgePixels row = risingRow();
    Texture* source = sourceTexture(32, 1, row);
    // Texels 1 to 15 average to 64; the fragment's own texel (0) would pull it below.
    EXPECT_EQ(smudge(0, source, 32, Vector(1.0f / 32.0f, 0.0f)), (SmudgePixels{64, 0, 0, 255}));
    // Two texels a step: texels 2, 4, ..., 30.
    EXPECT_EQ(smudge(0, source, 32, Vector(2.0f / 32.0f, 0.0f)), (SmudgePixels{128, 0, 0, 255}));
    // No direction: all fifteen are the fragment's own texel.
    EXPECT_EQ(smudge(0, source, 32, Vector(0.0f, 0.0f)), (SmudgePixels{0, 0, 0, 255}));
}

// Texel 0 is the fragment's own; every odd texel opaque red, every even one transparent.
SmudgePixels stripedRow(const SmudgePixels& own) {
    SmudgePixels row(own);
    for (int32_t i = 1; i < 16; ++i) {
        const auto on = static_cast<uint8_t>(i % 2 == 1 ? 255 : 0);
        row.insert(row.end(), {on, 0, 0, on});
    }
    return row;
}

TEST_F(SmudgeBlurShaderTest, SmudgeWeightsByAlphaUnlessTheLegacyMeanWasAskedFor) {
    const Vector step(1.0f / 16.0f, 0.0f);
    // Eight of the fifteen samples are opaque red.
    const uint8_t share = smudgeByte(8.0 / 15.0);
    EXPECT_EQ(smudge(0, sourceTexture(16, 1, stripedRow({0, 0, 255, 255})), 16, step),
              (SmudgePixels{255, 0, 0, share}));
    // The average is fixed when a program is generated, so a key of its own (an unread bit)
    // is generated under the legacy bit; the cached one keeps its weighted average.
    CompatibilityFlags::getInstance() = CompatibilityFlags::kLegacy;
    constexpr uint64_t kUnreadBit = 1ULL << 40;
    EXPECT_EQ(smudge(kUnreadBit, sourceTexture(16, 1, stripedRow({0, 0, 255, 255})), 16, step),
              (SmudgePixels{share, 0, 0, share}));
    EXPECT_EQ(smudge(0, sourceTexture(16, 1, stripedRow({0, 0, 255, 255})), 16, step),
              (SmudgePixels{255, 0, 0, share}));
}

TEST_F(SmudgeBlurShaderTest, SmudgeKeepingAlphaLeavesTheFragmentsOwnAlpha) {
    const uint64_t keep = SmudgeShader::kPreserveAlpha;
    const uint64_t mixed = keep | SmudgeShader::kAlphaWeightedMix;
    const Vector step(1.0f / 16.0f, 0.0f);
    const uint8_t share = smudgeByte(8.0 / 15.0);
    struct KeepCase {
        uint64_t bits;
        SmudgePixels own;
        bool transparentAround;
        SmudgePixels expected;
    };
    const SmudgePixels clear(64, 0);
    for (const KeepCase& c :
         {KeepCase{keep, {0, 0, 255, 128}, false, {255, 0, 0, 128}},
          KeepCase{mixed, {0, 0, 255, 128}, false, {share, 0, static_cast<uint8_t>(255 - share), 128}},
          KeepCase{keep, {10, 20, 30, 40}, true, {10, 20, 30, 40}},
          KeepCase{mixed, {10, 20, 30, 40}, true, {10, 20, 30, 40}}}) {
        SCOPED_TRACE(testing::Message() << c.bits << " " << c.transparentAround);
        SmudgePixels row = c.transparentAround ? clear : stripedRow(c.own);
        std::copy(c.own.begin(), c.own.end(), row.begin());
        EXPECT_TRUE(pixelsNear(smudge(c.bits, sourceTexture(16, 1, row), 16, step), c.expected, 1, 1));
    }
}

// The disc offsets of a blur of the given radius, rows as the blur walks them.
std::vector<std::pair<int32_t, int32_t>> discOffsets(int32_t r) {
    std::vector<std::pair<int32_t, int32_t>> offsets;
    int32_t cy = r;
    for (int32_t cx = 0; cx <= std::sqrt(r * r * 0.5); ++cx) {
        const int32_t d1 = cx * cx + cy * cy - r * r;
        const int32_t d2 = cx * cx + (cy - 1) * (cy - 1) - r * r;
        if (std::abs(d1) > std::abs(d2)) {
            --cy;
        }
        for (int32_t x = -cy; x <= cy; ++x) {
            offsets.emplace_back(x, cx);
            offsets.emplace_back(x, -cx);
        }
        for (int32_t x = -cx; x <= cx; ++x) {
            offsets.emplace_back(x, cy);
            offsets.emplace_back(x, -cy);
        }
    }
    return offsets;
}

// A 9 x 9 source of varied colours and alphas.
SmudgePixels variedSquare() {
    SmudgePixels rgba;
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 9; ++x) {
            rgba.insert(rgba.end(),
                        {static_cast<uint8_t>((x * 37 + y * 11) % 256), static_cast<uint8_t>((x * 5 + y * 53) % 256),
                         static_cast<uint8_t>((x * y * 7) % 256), static_cast<uint8_t>(55 + (x * 13 + y * 29) % 200)});
        }
    }
    return rgba;
}

TEST_F(SmudgeBlurShaderTest, BlurAveragesTheDiscByAlphaAndRebuildsForEachRadius) {
    EXPECT_EQ(discOffsets(1).size(), 8u);
    const SmudgePixels square = variedSquare();
    Texture* source = sourceTexture(9, 9, square);
    BlurShader* shader = blurShader(BlurShader::kPlainKind, 0);
    EXPECT_EQ(shader->getVariant(), BlurShader::kPlain);
    const std::vector<Vector> coords = texelCoords(4, 4, 9, 9);
    const Vector size(9.0f, 9.0f);
    for (int32_t radius : {1, 2, 4, 1}) {
        SCOPED_TRACE(radius);
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), source, coords.data(), 4, 1.0f, &size, radius);
        EXPECT_EQ(shader->getRadius(), radius);
        double sum[3] = {0.0, 0.0, 0.0};
        double alpha = 0.0;
        const auto offsets = discOffsets(radius);
        for (const auto& [dx, dy] : offsets) {
            const size_t at = static_cast<size_t>(((4 - dy) * 9 + 4 + dx) * 4);
            const double a = square[at + 3] / 255.0;
            for (int32_t k = 0; k < 3; ++k) {
                sum[k] += square[at + static_cast<size_t>(k)] / 255.0 * a;
            }
            alpha += a;
        }
        const double coverage = alpha / static_cast<double>(offsets.size());
        const SmudgePixels expected = {smudgeByte(sum[0] / alpha), smudgeByte(sum[1] / alpha),
                                       smudgeByte(sum[2] / alpha), smudgeByte(coverage)};
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), expected, 1, 1));
    }
}

TEST_F(SmudgeBlurShaderTest, BlurOutputFormsMixWithTheSourceByStrength) {
    // Centre texel blue and half transparent, its neighbours opaque red.
    SmudgePixels square;
    for (int32_t i = 0; i < 9; ++i) {
        square.insert(square.end(), {255, 0, 0, 255});
    }
    std::copy_n(SmudgePixels{0, 0, 255, 128}.begin(), 4, square.begin() + 16);
    const double sa = 128.0 / 255.0;
    // Radius 1: six red samples and two of the centre.
    const double aSum = 6.0 + 2.0 * sa;
    const double ansR = 6.0 / aSum;
    const double ansB = 2.0 * sa / aSum;
    const double ansA = aSum / 8.0;
    struct FormCase {
        uint64_t bits;
        float strength;
        SmudgePixels expected;
    };
    const double rat = 0.5;
    const double resA = sa * (1 - rat) + ansA * rat;
    const double resR = (ansR * ansA * rat) / resA;
    const double resB = (sa * (1 - rat) + ansB * ansA * rat) / resA;
    for (const FormCase& c : {
             FormCase{0, 0.0f, {0, 0, 255, 128}},
             FormCase{0, 1.0f, {smudgeByte(ansR), 0, smudgeByte(ansB), smudgeByte(ansA)}},
             FormCase{BlurShader::kPreserveAlpha, 1.0f, {smudgeByte(ansR), 0, smudgeByte(ansB), 128}},
             FormCase{BlurShader::kAlphaWeightedMix, 0.5f, {smudgeByte(resR), 0, smudgeByte(resB), smudgeByte(resA)}},
             FormCase{BlurShader::kAlphaWeightedMix | BlurShader::kPreserveAlpha, 0.5f,
                      {smudgeByte(resR * resA), 0, smudgeByte(1 - resA + resB * resA), 128}},
         }) {
        SCOPED_TRACE(testing::Message() << c.bits << " " << c.strength);
        Texture* source = sourceTexture(3, 3, square);
        const std::vector<Vector> coords = texelCoords(1, 1, 3, 3);
        const Vector size(3.0f, 3.0f);
        blurShader(BlurShader::kPlainKind, c.bits)
            ->drawArrays(GlState::kModeTriangleStrip, area.data(), source, coords.data(), 4, c.strength, &size, 1);
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), c.expected, 1, 1));
    }
}

TEST_F(SmudgeBlurShaderTest, BlurOfATransparentDiscStaysDefined) {
    const SmudgePixels clear = {10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0,
                                10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0};
    const std::vector<Vector> coords = texelCoords(1, 1, 3, 3);
    const Vector size(3.0f, 3.0f);
    for (const auto& [bits, expected] : {std::pair<uint64_t, SmudgePixels>{0, {10, 20, 30, 0}},
                                         std::pair<uint64_t, SmudgePixels>{BlurShader::kAlphaWeightedMix,
                                                                           {255, 255, 255, 0}}}) {
        SCOPED_TRACE(bits);
        blurShader(BlurShader::kPlainKind, bits)
            ->drawArrays(GlState::kModeTriangleStrip, area.data(), sourceTexture(3, 3, clear), coords.data(), 4,
                         1.0f, &size, 1);
        EXPECT_EQ(readBoundPixels(0, 0, 1, 1), expected);
    }
}

TEST_F(SmudgeBlurShaderTest, MaskAndSelectionLimitTheBlur) {
    SmudgePixels square;
    for (int32_t i = 0; i < 9; ++i) {
        square.insert(square.end(), {255, 0, 0, 255});
    }
    std::copy_n(SmudgePixels{0, 0, 255, 255}.begin(), 4, square.begin() + 16);
    const std::vector<Vector> coords = texelCoords(1, 1, 3, 3);
    const Vector size(3.0f, 3.0f);
    // Radius 1: six red samples and two blue ones.
    const SmudgePixels blurred = {smudgeByte(6.0 / 8.0), 0, smudgeByte(2.0 / 8.0), 255};
    const SmudgePixels untouched = {0, 0, 255, 255};
    const SmudgePixels before = {0, 255, 0, 255};

    BlurShader* masked = blurShader(BlurShader::kMaskedKind, 0);
    EXPECT_EQ(masked->getVariant(), BlurShader::kMasked);
    for (const auto& [maskAlpha, expected] :
         {std::pair<uint8_t, SmudgePixels>{0, untouched}, std::pair<uint8_t, SmudgePixels>{255, blurred}}) {
        masked->drawArraysWithMask(GlState::kModeTriangleStrip, area.data(), sourceTexture(3, 3, square),
                                   coords.data(), pixelTexture({0, 0, 0, maskAlpha}), area.data(), 4, 1.0f, &size, 1);
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), expected, 1, 1)) << "mask " << int(maskAlpha);
    }

    for (int32_t kind : {BlurShader::kMaskedKind, BlurShader::kPlainKind}) {
        BlurShader* selected = blurShader(kind, BlurShader::kSelectionVariant);
        EXPECT_EQ(selected->getVariant(), BlurShader::kMaskedWithSelection);
        for (const auto& [selectionAlpha, expected] :
             {std::pair<uint8_t, SmudgePixels>{0, before}, std::pair<uint8_t, SmudgePixels>{255, blurred}}) {
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            selected->drawArraysWithSelection(GlState::kModeTriangleStrip, area.data(), sourceTexture(3, 3, square),
                                              coords.data(), pixelTexture({0, 0, 0, 255}), area.data(),
                                              pixelTexture({0, 0, 0, selectionAlpha}), area.data(), 4, 1.0f, &size, 1);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), expected, 1, 1))
                << "kind " << kind << ", selection " << int(selectionAlpha);
        }
    }
}

}  // namespace
}  // namespace brelo::test
