#include <GLES2/gl2.h>

#include <cmath>
#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/LiquifyComposeShader.h"
#include "brelo/gl/shader/LiquifyDrawShader.h"
#include "brelo/image/PlainImageInner.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

using Pixels = std::vector<uint8_t>;

constexpr int kMapSide = 16;
const Vector kMapSize(kMapSide, kMapSide);

Pixels bytesOf(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

// Texture rows are numbered as the map's pixels: row y holds the centres (x + 0.5, y + 0.5).
class LiquifyShaderTest : public DrawingShaderTest {
protected:
    void TearDown() override {
        framebuffers.clear();
        textures.clear();
        DrawingShaderTest::TearDown();
    }

    Texture* texture(const Pixels& pixels, int side) {
        data.push_back(std::make_unique<Pixels>(pixels));
        textures.push_back(state->getTextureManager()->createPixelTexture(data.back()->data(), Vector(side, side)));
        return textures.back().get();
    }

    Framebuffer* framebuffer() {
        framebuffers.push_back(
            state->getTextureManager()->createUnswappableFramebuffer(kMapSize, Color(0, 0, 0, 0), 0));
        return framebuffers.back().get();
    }

    // A map of one offset everywhere, encoded on the CPU.
    static Pixels uniformMap(int encoding, const Vector& offset) {
        Pixels map;
        const Vector resolution = LiquifyDrawShader::calculateResolution(encoding, kMapSize);
        for (int y = 0; y < kMapSide; ++y) {
            for (int x = 0; x < kMapSide; ++x) {
                const Pixels p =
                    bytesOf(LiquifyDrawShader::encodeVector(encoding, Vector(x, y), offset, resolution, kMapSize));
                map.insert(map.end(), p.begin(), p.end());
            }
        }
        return map;
    }

    template <typename T>
    T* program(int kind, int encoding, uint64_t options = 0) {
        const uint64_t key = ShaderId(kind).getValue() |
                             (static_cast<uint64_t>(encoding) << LiquifyDrawShader::kEncodingShift) | options;
        return static_cast<T*>(state->getShaderManager()->getShader(ShaderId::fromValue(key)));
    }

    // Renders the edited map of a stroke into a fresh framebuffer and reads it back.
    Pixels drawStroke(int kind, int encoding, const Pixels& map, float radius, const std::vector<Vector>& points) {
        Texture* source = texture(map, kMapSide);
        Framebuffer* target = framebuffer();
        FramebufferScope scope(target);
        Vector vertices[4];
        Vector texCoords[4];
        Texture::calculateVerticesAndCoordinates(Rectangle(0.0f, 0.0f, kMapSide, kMapSide), kMapSize, vertices,
                                                 texCoords, nullptr);
        program<LiquifyDrawShader>(kind, encoding)
            ->drawArrays(GlState::kModeTriangleStrip, vertices, source, texCoords, 4, &kMapSize, radius, points.data(),
                         static_cast<int32_t>(points.size()));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return readBoundPixels(0, 0, kMapSide, kMapSide);
    }

    static Pixels pixelOf(const Pixels& map, int x, int y) {
        return Pixels(map.begin() + (y * kMapSide + x) * 4, map.begin() + (y * kMapSide + x) * 4 + 4);
    }

    std::vector<std::unique_ptr<Pixels>> data;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<Framebuffer>> framebuffers;
};

TEST_F(LiquifyShaderTest, CpuEncodingsResolutionsAndIdentity) {
    for (int encoding = 0; encoding <= 2; ++encoding) {
        SCOPED_TRACE(encoding);
        EXPECT_EQ(bytesOf(LiquifyDrawShader::encodeVector(encoding, Vector(3, 4), Vector(0.0f, 0.0f),
                                                          Vector(1.0f, 1.0f), kMapSize)),
                  (Pixels{128, 0, 128, 0}));
    }
    // Fixed point: eighths of a pixel around 32768.
    EXPECT_EQ(bytesOf(LiquifyDrawShader::encodeVector(0, Vector(), Vector(1.5f, -2.0f), Vector(), kMapSize)),
              (Pixels{0x80, 12, 0x7F, 0xF0}));
    // Float: 13-bit mantissa, exponent in the low bits.
    EXPECT_EQ(bytesOf(LiquifyDrawShader::encodeVector(1, Vector(), Vector(0.0625f, 0.0f), Vector(), kMapSize)),
              (Pixels{128, 64, 128, 0}));
    EXPECT_EQ(LiquifyDrawShader::encodeVector(7, Vector(), Vector(1.0f, 1.0f), Vector(1.0f, 1.0f), kMapSize), 0U);

    const Vector absolute = LiquifyDrawShader::calculateResolution(AbsolutePosition, Vector(1000.0f, 1000.0f));
    EXPECT_EQ(absolute.x, 64.0f);
    EXPECT_EQ(LiquifyDrawShader::calculateResolution(ShiftedPosition, Vector(1000.0f, 500.0f)).x, 20.0f);
    EXPECT_EQ(LiquifyDrawShader::calculateResolution(ShiftedPosition, Vector(1000.0f, 500.0f)).y, 42.0f);

    // Positions saturate at both ends of the 16-bit field.
    const uint32_t saturated = LiquifyDrawShader::encodeVector(AbsolutePosition, Vector(999.0f, 0.0f),
                                                               Vector(50.0f, -10.0f), absolute, Vector(1000, 1000));
    EXPECT_EQ(bytesOf(saturated), (Pixels{255, 255, 0, 0}));

    PlainImageInner<true> image(3, 2, PixelDataFormat::RGBA8bit);
    LiquifyDrawShader::fillIdentity(AbsolutePosition, &image);
    const Vector resolution = LiquifyDrawShader::calculateResolution(AbsolutePosition, Vector(3.0f, 2.0f));
    // Pixel (2, 1): centre (2.5, 1.5) times the resolution.
    const uint32_t x = static_cast<uint32_t>(2.5f * resolution.x);
    const uint32_t y = static_cast<uint32_t>(1.5f * resolution.y);
    EXPECT_EQ(Pixels(image.pixels + 20, image.pixels + 24),
              (Pixels{static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x), static_cast<uint8_t>(y >> 8),
                      static_cast<uint8_t>(y)}));
    LiquifyDrawShader::fillIdentity(LogOffset, &image);
    EXPECT_EQ(Pixels(image.pixels, image.pixels + 4), (Pixels{128, 0, 128, 0}));

    PlainImageInner<true> gray(2, 2, PixelDataFormat::Gray8bit);
    try {
        LiquifyDrawShader::fillIdentity(ShiftedPosition, &gray);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.getCode(), LiquifyDrawShader::kFormatErrorCode);
        EXPECT_EQ(error.getMessage(), String(U"The pixel data format does not match the expected format."));
    }
    PlainImageInner<true> empty;
    LiquifyDrawShader::fillIdentity(AbsolutePosition, &empty);
    EXPECT_EQ(empty.pixels, nullptr);
}

TEST_F(LiquifyShaderTest, ClearedMapsMatchTheCpuIdentity) {
    for (int encoding = 0; encoding <= 4; ++encoding) {
        SCOPED_TRACE(encoding);
        Framebuffer* map = framebuffer();
        LiquifyDrawShader::clearMap(encoding, map);
        EXPECT_FALSE(map->isAllClear());
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        PlainImageInner<true> expected(kMapSide, kMapSide, PixelDataFormat::RGBA8bit);
        LiquifyDrawShader::fillIdentity(encoding, &expected);
        FramebufferScope scope(map);
        EXPECT_EQ(readBoundPixels(0, 0, kMapSide, kMapSide),
                  Pixels(expected.pixels, expected.pixels + expected.getByteLength()));
    }
}

// Every encoding of a uniform offset moves the image by that offset; half the strength
// lands between two pixels and mixes them in premultiplied form.
TEST_F(LiquifyShaderTest, ComposeMovesTheImageByTheMapInEveryEncoding) {
    Pixels image;
    for (int y = 0; y < kMapSide; ++y) {
        for (int x = 0; x < kMapSide; ++x) {
            const Pixels p = {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 200,
                              static_cast<uint8_t>(x == 7 && y == 7 ? 0 : 255 - x * 8)};
            image.insert(image.end(), p.begin(), p.end());
        }
    }
    Texture* imageTexture = texture(image, kMapSide);
    Vector vertices[4];
    Vector texCoords[4];
    Texture::calculateVerticesAndCoordinates(Rectangle(0.0f, 0.0f, kMapSide, kMapSide), kMapSize, vertices, texCoords,
                                             nullptr);
    const int dx = 2;
    const int dy = -1;
    for (int encoding = 0; encoding <= 4; ++encoding) {
        for (float strength : {1.0f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << encoding << " at " << strength);
            Texture* map = texture(uniformMap(encoding, Vector(dx, dy)), kMapSide);
            Framebuffer* target = framebuffer();
            FramebufferScope scope(target);
            program<LiquifyComposeShader>(LiquifyComposeShader::kComposeKind, encoding)
                ->drawArrays(GlState::kModeTriangleStrip, vertices, map, texCoords, imageTexture, texCoords, nullptr,
                             nullptr, 4, &kMapSize, &kMapSize, strength);
            ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            const Pixels drawn = readBoundPixels(0, 0, kMapSide, kMapSide);
            for (int y = 2; y < kMapSide - 2; ++y) {
                for (int x = 2; x < kMapSide - 3; ++x) {
                    Pixels expected;
                    if (strength == 1.0f) {
                        expected = pixelOf(image, x + dx, y + dy);
                        if (expected[3] == 0) {
                            expected = {255, 255, 255, 0};
                        }
                    } else {
                        // (1, -0.5): half of row y - 1 and half of row y, one column on.
                        const Pixels a = pixelOf(image, x + 1, y - 1);
                        const Pixels b = pixelOf(image, x + 1, y);
                        const double alpha = (a[3] + b[3]) / 2.0;
                        expected.resize(4);
                        for (int i = 0; i < 3; ++i) {
                            expected[i] = static_cast<uint8_t>(std::lround((a[i] * a[3] + b[i] * b[3]) / 2.0 / alpha));
                        }
                        expected[3] = static_cast<uint8_t>(std::lround(alpha));
                    }
                    Pixels actual = pixelOf(drawn, x, y);
                    // The logarithmic offsets decode a hair off the whole pixel, so a
                    // transparent result may carry a trace of its neighbour's colour.
                    if (expected[3] == 0 && actual[3] == 0) {
                        actual = expected;
                    }
                    ASSERT_TRUE(pixelsNear(actual, expected, 1, 2)) << x << ", " << y;
                }
            }
        }
    }
}

// The selection scales the warp: where it is empty the image stays, where it is full
// the image moves by the whole offset.
TEST_F(LiquifyShaderTest, SelectionScalesTheWarp) {
    Pixels image;
    Pixels selection;
    for (int y = 0; y < kMapSide; ++y) {
        for (int x = 0; x < kMapSide; ++x) {
            image.insert(image.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 30, 255});
            selection.insert(selection.end(), {0, 0, 0, static_cast<uint8_t>(x < kMapSide / 2 ? 0 : 255)});
        }
    }
    Texture* imageTexture = texture(image, kMapSide);
    Texture* selectionTexture = texture(selection, kMapSide);
    Texture* map = texture(uniformMap(FixedPointOffset, Vector(-3.0f, 2.0f)), kMapSide);
    Vector vertices[4];
    Vector texCoords[4];
    Texture::calculateVerticesAndCoordinates(Rectangle(0.0f, 0.0f, kMapSide, kMapSide), kMapSize, vertices, texCoords,
                                             nullptr);
    Framebuffer* target = framebuffer();
    FramebufferScope scope(target);
    program<LiquifyComposeShader>(LiquifyComposeShader::kComposeKind, FixedPointOffset,
                                  LiquifyComposeShader::kUseSelection)
        ->drawArrays(GlState::kModeTriangleStrip, vertices, map, texCoords, imageTexture, texCoords, selectionTexture,
                     texCoords, 4, &kMapSize, &kMapSize, 1.0f);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const Pixels drawn = readBoundPixels(0, 0, kMapSide, kMapSide);
    for (int y = 0; y < kMapSide - 2; ++y) {
        EXPECT_EQ(pixelOf(drawn, 2, y), pixelOf(image, 2, y));
        EXPECT_EQ(pixelOf(drawn, 12, y), pixelOf(image, 9, y + 2));
    }
}

// The falloff of the pinching strokes, the drag along its neighbours and the revert, on
// a map that starts at zero offset, read back as bytes.
TEST_F(LiquifyShaderTest, StrokesMoveTheMapUnderTheirFalloff) {
    const int encoding = FloatOffset;
    const Pixels zero = uniformMap(encoding, Vector(0.0f, 0.0f));
    const Vector centre(8.5f, 8.5f);
    const float radius = 4.0f;
    // Pixel (9, 8) lies one pixel right of the point: normalised distance 0.25.
    const double falloff = (std::sin((2.0 * 0.25 + 1.0) * 3.14159265358979323846 / 2.0) + 1.0) / 2.0;
    const double pinch = falloff * 0.75 * 0.1;
    auto encoded = [&](float x, float y) {
        return bytesOf(LiquifyDrawShader::encodeVector(encoding, Vector(), Vector(x, y), Vector(), kMapSize));
    };
    struct Case {
        int kind;
        float expectedX;
    };
    const Case cases[] = {{LiquifyDrawShader::kShrinkKind, static_cast<float>(pinch)},
                          {LiquifyDrawShader::kExpandKind, static_cast<float>(-pinch)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Pixels result = drawStroke(c.kind, encoding, zero, radius, {centre});
        EXPECT_EQ(pixelOf(result, 9, 8), encoded(c.expectedX, 0.0f));
        // At the point itself nothing moves, and at the radius the weight is gone.
        EXPECT_EQ(pixelOf(result, 8, 8), encoded(0.0f, 0.0f));
        EXPECT_EQ(pixelOf(result, 12, 8), encoded(0.0f, 0.0f));
    }

    // Drag: the middle point moves by a tenth of its neighbours' distance, against the
    // stroke (the map tells where each pixel takes its colour from).
    const std::vector<Vector> stroke = {Vector(8.5f, 3.5f), centre, Vector(8.5f, 13.5f)};
    const Pixels dragged = drawStroke(LiquifyDrawShader::kDragKind, encoding, zero, radius, stroke);
    EXPECT_EQ(pixelOf(dragged, 8, 8), encoded(0.0f, -1.0f));
    EXPECT_EQ(pixelOf(dragged, 3, 8), encoded(0.0f, 0.0f));
    const Pixels twoPoints = drawStroke(LiquifyDrawShader::kDragKind, encoding, zero, radius, {stroke[0], stroke[1]});
    EXPECT_EQ(twoPoints, zero);

    // Revert: twelve passes over one pixel bring it back to the zero offset, or to its own
    // centre in the position encodings.
    const std::vector<Vector> revertPoints(12, centre);
    for (int mapEncoding : {FixedPointOffset, ShiftedPosition}) {
        SCOPED_TRACE(mapEncoding);
        const Pixels moved = uniformMap(mapEncoding, Vector(2.0f, -1.0f));
        const Pixels reverted = drawStroke(LiquifyDrawShader::kRevertKind, mapEncoding, moved, radius, revertPoints);
        const Vector resolution = LiquifyDrawShader::calculateResolution(mapEncoding, kMapSize);
        EXPECT_EQ(pixelOf(reverted, 8, 8),
                  bytesOf(LiquifyDrawShader::encodeVector(mapEncoding, Vector(8, 8), Vector(), resolution, kMapSize)));
        EXPECT_EQ(pixelOf(reverted, 8, 13), pixelOf(moved, 8, 13));
    }
}

TEST_F(LiquifyShaderTest, SmoothenAveragesTheSixtyNineNeighbours) {
    Pixels map = uniformMap(FixedPointOffset, Vector(0.0f, 0.0f));
    const Pixels spike =
        bytesOf(LiquifyDrawShader::encodeVector(FixedPointOffset, Vector(), Vector(69.0f, 0.0f), Vector(), kMapSize));
    std::copy(spike.begin(), spike.end(), map.begin() + (8 * kMapSide + 8) * 4);
    const Pixels smoothed =
        drawStroke(LiquifyDrawShader::kSmoothenKind, FixedPointOffset, map, 30.0f, {Vector(8.5f, 8.5f)});
    const Pixels one =
        bytesOf(LiquifyDrawShader::encodeVector(FixedPointOffset, Vector(), Vector(1.0f, 0.0f), Vector(), kMapSize));
    for (int y = 2; y < 14; ++y) {
        for (int x = 2; x < 14; ++x) {
            const int d2 = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_EQ(pixelOf(smoothed, x, y), d2 < 20.25 ? one : (Pixels{128, 0, 128, 0}));
        }
    }
    // Without a stroke point in reach every pixel keeps its value.
    EXPECT_EQ(drawStroke(LiquifyDrawShader::kSmoothenKind, FixedPointOffset, map, 2.0f, {Vector(1.5f, 1.5f)}), map);
    EXPECT_EQ(LiquifyDrawShader::getSmoothingReach(), 4.0f);
    EXPECT_EQ(program<LiquifyDrawShader>(LiquifyDrawShader::kDragKind, 0)->getMaxPointCount(),
              std::min(state->getMaxFragmentUniformVectors() - 7, 57));
}

}  // namespace
}  // namespace brelo::test
