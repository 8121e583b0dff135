#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Matrix4.h"
#include "brelo/geometry/ProjectionMatrixStack.h"
#include "brelo/geometry/Vector4.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/ResamplingPlanning.h"
#include "brelo/gl/shader/ResamplingShader.h"
#include "brelo/image/ScalingImplementTable.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

using Pixels = std::vector<uint8_t>;
using Rgba = std::array<double, 4>;

constexpr int kSide = GlTestContext::kPbufferSize;
constexpr int kSourceSide = 16;
constexpr uint8_t kColorAlphaFloor = 8;

// A straight-alpha source as the tests upload it, read the way the programs read it:
// nearest texel, clamped to the edge, premultiplied.
struct SourceImage {
    int width = 0;
    int height = 0;
    Pixels pixels;

    Rgba pick(double x, double y) const {
        const int ix = std::clamp(static_cast<int>(std::floor(x)), 0, width - 1);
        const int iy = std::clamp(static_cast<int>(std::floor(y)), 0, height - 1);
        const uint8_t* p = &pixels[static_cast<size_t>((iy * width + ix) * 4)];
        const double a = p[3] / 255.0;
        return {p[0] / 255.0 * a, p[1] / 255.0 * a, p[2] / 255.0 * a, a};
    }
};

SourceImage patternImage(int side = kSourceSide) {
    SourceImage image{side, side, Pixels(static_cast<size_t>(side) * side * 4)};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &image.pixels[static_cast<size_t>((y * side + x) * 4)];
            p[0] = static_cast<uint8_t>((x * 16 + 8) % 256);
            p[1] = static_cast<uint8_t>(255 - (y * 15) % 256);
            p[2] = static_cast<uint8_t>((x * y * 37) % 256);
            p[3] = static_cast<uint8_t>(80 + ((x + 2 * y) % 4) * 55);
            if ((x == 5 && y == 9) || (x == 11 && y == 3)) {
                p[0] = p[1] = p[2] = 255;
                p[3] = 0;
            }
        }
    }
    return image;
}

double kernelValue(int kernel, double t) {
    const double s = std::fabs(t);
    constexpr double kPi = 3.14159265358979323846;
    switch (kernel) {
        case 0:
            return std::max(0.0, 1.0 - s);
        case 1:
            if (s <= 1.0) {
                return 1.5 * s * s * s - 2.5 * s * s + 1.0;
            }
            return s >= 2.0 ? 0.0 : -0.5 * s * s * s + 2.5 * s * s - 4.0 * s + 2.0;
        default: {
            const double lobes = kernel == 2 ? 2.0 : 3.0;
            if (s < 0.02) {
                return 1.0;
            }
            if (s >= lobes) {
                return 0.0;
            }
            const double a = kPi * s;
            return std::sin(a) * std::sin(a / lobes) / a / (a / lobes);
        }
    }
}

void accumulate(Rgba& sum, const Rgba& c, double w) {
    for (int i = 0; i < 4; ++i) {
        sum[i] += c[i] * w;
    }
}

// The kernel interpolation around pos over the texel centres of the kernel's footprint.
Rgba interpolate(const SourceImage& src, int kernel, int taps, double px, double py) {
    const int half = taps / 2;
    const double baseX = std::floor(px - 0.5) + 0.5;
    const double baseY = std::floor(py - 0.5) + 0.5;
    Rgba sum{};
    double weights = 0.0;
    for (int j = 1 - half; j <= half; ++j) {
        for (int i = 1 - half; i <= half; ++i) {
            const double tx = baseX + i;
            const double ty = baseY + j;
            const double w = kernelValue(kernel, tx - px) * kernelValue(kernel, ty - py);
            accumulate(sum, src.pick(tx, ty), w);
            weights += w;
        }
    }
    if (kernel >= 2 && weights > 0.0) {
        for (double& v : sum) {
            v /= weights;
        }
    }
    return sum;
}

// The filter of an implementation at one window pixel centre, written from its definition:
// an area average is the overlap-weighted box, a kernel reduction the kernel stretched by
// the density, the integral supersampling an even grid of nearest reads.
Rgba referenceSample(int implement, const SourceImage& src, const Matrix& inverse, const Vector& density, double wx,
                     double wy) {
    const ScalingImplementInfo& info = ScalingImplementTable::get(static_cast<ScalingImplement>(implement));
    auto toTex = [&](double x, double y) {
        const Vector p = inverse.transformPoint(Vector(static_cast<float>(x), static_cast<float>(y)));
        return std::array<double, 2>{p.x, p.y};
    };
    const auto pos = toTex(wx, wy);
    const int taps = info.kernel == 4 ? 1 : (info.kernel == 3 ? 6 : (info.kernel == 0 ? 2 : 4));
    Rgba sum{};
    double weights = 0.0;
    switch (info.routine) {
        case 10:
            return info.interpolation == 0 ? src.pick(pos[0], pos[1])
                                           : interpolate(src, info.kernel, taps, pos[0], pos[1]);
        case 0: {
            const double x0 = pos[0] - density.x / 2.0;
            const double x1 = pos[0] + density.x / 2.0;
            const double y0 = pos[1] - density.y / 2.0;
            const double y1 = pos[1] + density.y / 2.0;
            for (double ty = std::floor(y0); ty < y1; ty += 1.0) {
                for (double tx = std::floor(x0); tx < x1; tx += 1.0) {
                    const double w =
                        (std::min(tx + 1.0, x1) - std::max(tx, x0)) * (std::min(ty + 1.0, y1) - std::max(ty, y0));
                    accumulate(sum, src.pick(tx + 0.5, ty + 0.5), w);
                    weights += w;
                }
            }
            break;
        }
        case 2: {
            const double reach = taps / 2;
            for (double ty = std::floor(pos[1] - reach * density.y); ty < std::ceil(pos[1] + reach * density.y);
                 ty += 1.0) {
                for (double tx = std::floor(pos[0] - reach * density.x); tx < std::ceil(pos[0] + reach * density.x);
                     tx += 1.0) {
                    const double w = kernelValue(info.kernel, (tx + 0.5 - pos[0]) / density.x) *
                                     kernelValue(info.kernel, (ty + 0.5 - pos[1]) / density.y);
                    accumulate(sum, src.pick(tx + 0.5, ty + 0.5), w);
                    weights += w;
                }
            }
            break;
        }
        case 3: {
            const int sx = std::max(3, static_cast<int>(std::floor(density.x)));
            const int sy = std::max(3, static_cast<int>(std::floor(density.y)));
            for (int y = 0; y < sy; ++y) {
                for (int x = 0; x < sx; ++x) {
                    const auto p = toTex(wx + (x - (sx - 1) / 2.0) / sx, wy + (y - (sy - 1) / 2.0) / sy);
                    accumulate(sum, src.pick(p[0], p[1]), 1.0);
                    weights += 1.0;
                }
            }
            break;
        }
        default:
            ADD_FAILURE() << "no reference for implementation " << implement;
    }
    if (weights > 0.0) {
        for (double& v : sum) {
            v /= weights;
        }
    }
    return sum;
}

Pixels toStraightBytes(const Rgba& premultiplied) {
    if (premultiplied[3] <= 0.0) {
        return {0, 0, 0, 0};
    }
    Pixels out(4);
    for (int i = 0; i < 3; ++i) {
        out[i] = static_cast<uint8_t>(std::lround(std::clamp(premultiplied[i] / premultiplied[3], 0.0, 1.0) * 255.0));
    }
    out[3] = static_cast<uint8_t>(std::lround(std::clamp(premultiplied[3], 0.0, 1.0) * 255.0));
    return out;
}

class ResamplingShaderTest : public DrawingShaderTest {
protected:
    void TearDown() override {
        textures.clear();
        DrawingShaderTest::TearDown();
    }

    Texture* texture(const SourceImage& image) {
        data.push_back(std::make_unique<Pixels>(image.pixels));
        textures.push_back(state->getTextureManager()->createPixelTexture(
            data.back()->data(), Vector(static_cast<float>(image.width), static_cast<float>(image.height))));
        return textures.back().get();
    }

    ResamplingShader* shader(int implement, uint64_t options) {
        return static_cast<ResamplingShader*>(
            state->getShaderManager()->getShader(ShaderId::fromValue(ResamplingKey::make(implement, options))));
    }

    // Draws the source scaled by factor and moved by offset (drawing coordinates), with the
    // coordinates the transform tool would compute; returns the inverse for the reference.
    Matrix drawScaled(ResamplingShader* program, Texture* source, float factor, const Vector& offset,
                      const BlendConfiguration& blend = BlendConfiguration(),
                      const Color& color = Color(255, 255, 255, 255)) {
        Matrix model;
        model.scale(factor, factor);
        model.translate(offset.x, offset.y);
        const Vector unit[4] = {Vector(0.0f, 1.0f), Vector(1.0f, 1.0f), Vector(0.0f, 0.0f), Vector(1.0f, 0.0f)};
        Vector fragCoords[4];
        Matrix inverse;
        ResamplingShader::calculateResamplingCoordinates(Vector(kSide, kSide), source, model, model.getInverse(), unit,
                                                         fragCoords, &inverse);
        const float extent = source->getTextureSize().x * factor;
        const std::vector<Vector> positions = quad(offset.x, offset.y, extent, extent);
        const float density = 1.0f / factor;
        program->drawArrays(blend, GlState::kModeTriangleStrip, positions.data(), fragCoords, inverse, source,
                            Vector(density, density), 0.0f, 4, color);
        return inverse;
    }

    std::vector<std::unique_ptr<Pixels>> data;
    std::vector<std::unique_ptr<Texture>> textures;
};

// Window pixels (origin bottom left) whose centres lie inside the drawn square, clear of its edges.
template <typename Visit>
void forEachInnerPixel(float factor, const Vector& offset, Visit visit, int sourceSide = kSourceSide) {
    const float extent = sourceSide * factor;
    for (int gy = 0; gy < kSide; ++gy) {
        for (int gx = 0; gx < kSide; ++gx) {
            const float dx = gx + 0.5f;
            const float dy = kSide - (gy + 0.5f);
            if (dx > offset.x + 0.01f && dx < offset.x + extent - 0.01f && dy > offset.y + 0.01f &&
                dy < offset.y + extent - 0.01f) {
                visit(gx, gy);
            }
        }
    }
}

TEST_F(ResamplingShaderTest, CoordinatesMapTheDrawnCornersToTheTextureCorners) {
    Texture* source = texture(patternImage());
    Matrix model;
    model.scale(2.0f, 2.0f);
    model.translate(3.0f, 5.0f);
    const Vector unit[4] = {Vector(0.0f, 1.0f), Vector(1.0f, 1.0f), Vector(0.0f, 0.0f), Vector(1.0f, 0.0f)};
    Vector fragCoords[4];
    Matrix inverse;
    ResamplingShader::calculateResamplingCoordinates(Vector(kSide, kSide), source, model, model.getInverse(), unit,
                                                     fragCoords, &inverse);
    // Unit (0, 1) is the image's top-left corner, drawn at (3, 5): window (3, 64 - 5).
    const Vector expectedWindow[4] = {Vector(3.0f, 59.0f), Vector(35.0f, 59.0f), Vector(3.0f, 27.0f),
                                      Vector(35.0f, 27.0f)};
    const Vector expectedTexel[4] = {Vector(0.0f, 16.0f), Vector(16.0f, 16.0f), Vector(0.0f, 0.0f),
                                     Vector(16.0f, 0.0f)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(fragCoords[i].x, expectedWindow[i].x, 1e-4);
        EXPECT_NEAR(fragCoords[i].y, expectedWindow[i].y, 1e-4);
        const Vector texel = inverse.transformPoint(fragCoords[i]);
        EXPECT_NEAR(texel.x, expectedTexel[i].x, 1e-4);
        EXPECT_NEAR(texel.y, expectedTexel[i].y, 1e-4);
    }
}

// Every scaling method the user can choose, reducing and enlarging, against the filter
// written out on the CPU.
TEST_F(ResamplingShaderTest, EveryScalingMethodMatchesItsFilterWhenReducingAndEnlarging) {
    const SourceImage image = patternImage();
    Texture* source = texture(image);
    const Vector offset(1.37f, 2.21f);
    for (bool enlarging : {false, true}) {
        const float factor = enlarging ? 37.0f / 16.0f : 7.0f / 16.0f;
        for (int method = ScalingMethodAveragePixel; method <= ScalingMethodNearestNeighbor; ++method) {
            const int implement = selectScalingImplement(method, enlarging, false);
            SCOPED_TRACE(testing::Message()
                         << scalingMethodToString(method).toUtf8() << " as "
                         << scalingImplementToString(implement).toUtf8() << (enlarging ? " enlarging" : " reducing"));
            glClear(GL_COLOR_BUFFER_BIT);
            const Matrix inverse = drawScaled(shader(implement, 0), source, factor, offset);
            ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            const Pixels drawn = readBoundPixels(0, 0, kSide, kSide);
            const Vector density(1.0f / factor, 1.0f / factor);
            int compared = 0;
            forEachInnerPixel(factor, offset, [&](int gx, int gy) {
                Pixels expected =
                    toStraightBytes(referenceSample(implement, image, inverse, density, gx + 0.5, gy + 0.5));
                Pixels actual(drawn.begin() + (gy * kSide + gx) * 4, drawn.begin() + (gy * kSide + gx) * 4 + 4);
                // The colour of a nearly transparent result (a kernel's ringing next to a
                // transparent texel) is a quotient of rounding errors: only its alpha counts.
                if (expected[3] < kColorAlphaFloor) {
                    std::fill_n(expected.begin(), 3, uint8_t{0});
                    std::fill_n(actual.begin(), 3, uint8_t{0});
                }
                ASSERT_TRUE(pixelsNear(actual, expected, 1, 3)) << "window pixel " << gx << ", " << gy;
                ++compared;
            });
            EXPECT_GT(compared, 30);
        }
    }
}

// At the largest density the planning allows, the area average still covers the whole
// footprint, partly covered texels at both ends included.
TEST_F(ResamplingShaderTest, AreaAverageCoversTheWholeFootprintAtTheDensityLimit) {
    constexpr int kLargeSide = 64;
    const SourceImage image = patternImage(kLargeSide);
    Texture* source = texture(image);
    const float factor = 1.0f / 8.6f;
    const Vector offset(0.37f, 0.21f);
    const Matrix inverse = drawScaled(shader(2, 0), source, factor, offset);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const Pixels drawn = readBoundPixels(0, 0, kSide, kSide);
    int compared = 0;
    forEachInnerPixel(
        factor, offset,
        [&](int gx, int gy) {
            const Pixels expected = toStraightBytes(
                referenceSample(2, image, inverse, Vector(8.6f, 8.6f), gx + 0.5, gy + 0.5));
            const Pixels actual(drawn.begin() + (gy * kSide + gx) * 4, drawn.begin() + (gy * kSide + gx) * 4 + 4);
            ASSERT_TRUE(pixelsNear(actual, expected, 1, 2)) << "window pixel " << gx << ", " << gy;
            ++compared;
        },
        kLargeSide);
    EXPECT_GE(compared, 36);
}

// Nearest sampling unscaled at (8, 8) over the whole window, so that every option meets
// texels inside and positions outside the source.
TEST_F(ResamplingShaderTest, OptionsShapeTheOutput) {
    SourceImage image = patternImage();
    Texture* source = texture(image);
    const Color tint(255, 128, 64, 255);
    struct Case {
        const char* name;
        uint64_t options;
    };
    const Case cases[] = {
        {"clamped", 0},
        {"clip outside", ResamplingKey::kClipOutside},
        {"repeat", ResamplingKey::kRepeat},
        {"tint", ResamplingKey::kTintColor | ResamplingKey::kClipOutside},
        {"alpha only", ResamplingKey::kAlphaOnly | ResamplingKey::kClipOutside},
        {"mark empty", ResamplingKey::kDebugMarkEmpty | ResamplingKey::kClipOutside},
        {"half alpha", ResamplingKey::kDebugHalfAlpha | ResamplingKey::kClipOutside},
        {"premultiplied", ResamplingKey::kPremultiplied | ResamplingKey::kClipOutside},
    };
    // Drawn over the whole window: the source square sits at (8, 8) in drawing coordinates.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        ResamplingShader* program = shader(0, c.options);
        Matrix model;
        model.translate(8.0f, 8.0f);
        const Vector unit[4] = {Vector(0.0f, 1.0f), Vector(1.0f, 1.0f), Vector(0.0f, 0.0f), Vector(1.0f, 0.0f)};
        Vector fragCoords[4];
        Matrix inverse;
        ResamplingShader::calculateResamplingCoordinates(Vector(kSide, kSide), source, model, model.getInverse(), unit,
                                                         fragCoords, &inverse);
        // The whole window, with fragment coordinates extended by the same affine mapping.
        const std::vector<Vector> positions = quad(0.0f, 0.0f, kSide, kSide);
        const Vector windowCorners[4] = {Vector(0.0f, kSide), Vector(kSide, kSide), Vector(0.0f, 0.0f),
                                         Vector(kSide, 0.0f)};
        program->drawArrays(BlendConfiguration(), GlState::kModeTriangleStrip, positions.data(), windowCorners, inverse,
                            source, Vector(1.0f, 1.0f), 0.0f, 4, tint);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const Pixels drawn = readBoundPixels(0, 0, kSide, kSide);
        for (int gy = 0; gy < kSide; gy += 3) {
            for (int gx = 0; gx < kSide; gx += 3) {
                const Vector texelPosition = inverse.transformPoint(Vector(gx + 0.5f, gy + 0.5f));
                int tx = static_cast<int>(std::floor(texelPosition.x));
                int ty = static_cast<int>(std::floor(texelPosition.y));
                const bool inside = tx >= 0 && ty >= 0 && tx < kSourceSide && ty < kSourceSide;
                if ((c.options & ResamplingKey::kRepeat) != 0) {
                    tx = ((tx % kSourceSide) + kSourceSide) % kSourceSide;
                    ty = ((ty % kSourceSide) + kSourceSide) % kSourceSide;
                } else {
                    tx = std::clamp(tx, 0, kSourceSide - 1);
                    ty = std::clamp(ty, 0, kSourceSide - 1);
                }
                const uint8_t* texel = &image.pixels[static_cast<size_t>((ty * kSourceSide + tx) * 4)];
                const bool clipped = (c.options & ResamplingKey::kClipOutside) != 0 && !inside;
                Pixels expected;
                if ((c.options & ResamplingKey::kAlphaOnly) != 0) {
                    expected = {255, 255, 255, clipped ? uint8_t{0} : texel[3]};
                } else if ((c.options & ResamplingKey::kPremultiplied) != 0) {
                    expected = clipped ? Pixels{0, 0, 0, 0} : Pixels(texel, texel + 4);
                } else if (clipped || texel[3] == 0) {
                    expected =
                        (c.options & ResamplingKey::kDebugMarkEmpty) != 0 ? Pixels{0, 255, 0, 128} : Pixels{0, 0, 0, 0};
                } else {
                    expected = Pixels(texel, texel + 4);
                    if ((c.options & ResamplingKey::kTintColor) != 0) {
                        expected[1] = static_cast<uint8_t>(std::lround(texel[1] * 128.0 / 255.0));
                        expected[2] = static_cast<uint8_t>(std::lround(texel[2] * 64.0 / 255.0));
                    }
                    if ((c.options & ResamplingKey::kDebugHalfAlpha) != 0) {
                        expected[3] = static_cast<uint8_t>(std::lround((texel[3] / 255.0 / 2.0 + 0.5) * 255.0));
                    }
                }
                const Pixels actual(drawn.begin() + (gy * kSide + gx) * 4, drawn.begin() + (gy * kSide + gx) * 4 + 4);
                ASSERT_TRUE(pixelsNear(actual, expected, 1, 2)) << "window pixel " << gx << ", " << gy;
            }
        }
    }
}

// A texture whose image fills its storage reads the same through the box uniforms as
// without them, whichever of the size and window uniforms the program also declares.
TEST_F(ResamplingShaderTest, BoxTextureFormReadsTheSameTexels) {
    Texture* source = texture(patternImage());
    const Vector offset(3.3f, 2.7f);
    for (int implement : {0, 19}) {
        for (uint64_t options : {uint64_t{0}, ResamplingKey::kClipOutside, ResamplingKey::kRepeat,
                                 ResamplingKey::kTintColor | ResamplingKey::kClipOutside}) {
            SCOPED_TRACE(testing::Message() << implement << " " << std::hex << options);
            Pixels results[2];
            for (int box = 0; box < 2; ++box) {
                glClear(GL_COLOR_BUFFER_BIT);
                drawScaled(shader(implement, options | (box == 1 ? ResamplingKey::kBoxTexture : 0)), source, 2.3f,
                           offset, BlendConfiguration(), Color(255, 200, 100, 255));
                ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
                results[box] = readBoundPixels(0, 0, kSide, kSide);
            }
            EXPECT_TRUE(pixelsNear(results[1], results[0], kSide, 0));
            EXPECT_NE(results[0], Pixels(results[0].size(), 0));
        }
    }
}

// The canvas draw of the layer manager: the texture fills the rectangle, filtered by the
// bilinear enlargement, its opacity below 255 given as the tint on all four channels.
TEST_F(ResamplingShaderTest, TextureRectangleScalesTheTextureIntoTheRectangleWithItsOpacity) {
    const SourceImage image = patternImage();
    Texture* source = texture(image);
    const uint8_t opacity = 128;
    shader(18, ResamplingKey::kTintColor)
        ->drawTextureRectangle(BlendConfiguration(), Rectangle(4.0f, 6.0f, 32.0f, 32.0f), 0.0f, source,
                               Color(opacity, opacity, opacity, opacity));
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int y = 1; y < 31; y += 3) {
        for (int x = 1; x < 31; x += 3) {
            // The rectangle's top row shows the texture's last row.
            Rgba expected = interpolate(image, 0, 2, (x + 0.5) / 2.0, kSourceSide - (y + 0.5) / 2.0);
            expected[3] *= opacity / 255.0;
            for (int i = 0; i < 3; ++i) {
                expected[i] *= opacity / 255.0;
            }
            Pixels wanted = toStraightBytes(expected);
            Pixels actual = pixelAt(4 + x, 6 + y);
            if (wanted[3] < kColorAlphaFloor) {
                std::fill_n(wanted.begin(), 3, uint8_t{0});
                std::fill_n(actual.begin(), 3, uint8_t{0});
            }
            ASSERT_TRUE(pixelsNear(actual, wanted, 1, 3)) << x << ", " << y;
        }
    }
    // Outside the rectangle nothing is drawn.
    EXPECT_EQ(pixelAt(3, 20), (Pixels{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(20, 38), (Pixels{0, 0, 0, 0}));
}

// A pinhole looking along +z: window pixels (y down) are ((x / z + 1) 16, (1 - y / z) 16)
// on a 32 x 32 canvas. The plane rises towards a horizon at window row 8.
class PerspectiveResamplingTest : public ResamplingShaderTest {
protected:
    static constexpr float kCanvas = 32.0f;

    void SetUp() override {
        ResamplingShaderTest::SetUp();
        viewport = std::make_unique<ViewPortScope>(Rectangle(0.0f, 0.0f, kCanvas, kCanvas));
        state->getProjectionMatrixStack()->push();
    }
    void TearDown() override {
        state->getProjectionMatrixStack()->pop();
        viewport.reset();
        ResamplingShaderTest::TearDown();
    }

    static void setProjection(const Matrix4& m) { GlState::getInstance()->getProjectionMatrixStack()->setMatrix(m); }
    static Matrix4 negated(Matrix4 m) {
        for (float& v : m.m) {
            v = -v;
        }
        return m;
    }
    static Matrix4 pinhole() {
        return negated(Matrix4(Matrix4::kKindRowValues, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0));
    }

    // Plans with the pinhole, draws the planned rectangle with the positions taken as they
    // are, and returns the planned inverse.
    Matrix4 planAndDraw(uint64_t options, int repeatMode, Texture* source, Vector3 corners[4]) {
        setProjection(pinhole());
        Vector fragCoords[4];
        Matrix4 inverse;
        calculatePerspectiveDrawing(0, Rectangle(0.0f, 0.0f, kCanvas, kCanvas), repeatMode, 1.0f, 1.0f, 0.0f, 0.0f,
                                    Vector(kCanvas, kCanvas), source, corners, fragCoords, &inverse);
        setProjection(negated(Matrix4()));
        shader(0, ResamplingKey::kPerspective | options)
            ->drawPerspectiveArrays(BlendConfiguration(), GlState::kModeTriangleStrip, corners, fragCoords, inverse,
                                    source, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f), 4, Color(255, 255, 255, 255));
        return inverse;
    }

    Vector3 plane[4] = {Vector3(-0.5f, 0.0f, 2.0f), Vector3(0.5f, 0.0f, 2.0f), Vector3(-0.5f, -0.5f, 1.0f),
                        Vector3(0.5f, -0.5f, 1.0f)};
    std::unique_ptr<ViewPortScope> viewport;
};

TEST_F(PerspectiveResamplingTest, PlanningMapsThePlaneCornersToTheTextureCorners) {
    Texture* source = texture(patternImage());
    setProjection(pinhole());
    Vector3 corners[4] = {plane[0], plane[1], plane[2], plane[3]};
    Vector fragCoords[4];
    Matrix4 inverse;
    calculatePerspectiveDrawing(0, Rectangle(), PerspectiveRepeatOff, 3.0f, 3.0f, 0.5f, 0.5f, Vector(kCanvas, kCanvas),
                                source, corners, fragCoords, &inverse);
    const Vector window[4] = {Vector(12.0f, 16.0f), Vector(20.0f, 16.0f), Vector(8.0f, 24.0f), Vector(24.0f, 24.0f)};
    const Vector texel[4] = {Vector(0.0f, 16.0f), Vector(16.0f, 16.0f), Vector(0.0f, 0.0f), Vector(16.0f, 0.0f)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Vector4 p = inverse.transform(Vector4(window[i].x, window[i].y, 0.0f, 1.0f));
        EXPECT_NEAR(p.x / p.w, texel[i].x, 1e-3);
        EXPECT_NEAR(p.y / p.w, texel[i].y, 1e-3);
    }
    // Without tiling the drawn rectangle is the projected plane's bounding box.
    const Vector drawn[4] = {Vector(8.0f, 16.0f), Vector(24.0f, 16.0f), Vector(8.0f, 24.0f), Vector(24.0f, 24.0f)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(fragCoords[i].x, drawn[i].x);
        EXPECT_FLOAT_EQ(fragCoords[i].y, drawn[i].y);
        EXPECT_FLOAT_EQ(corners[i].x, drawn[i].x * 2.0f / kCanvas - 1.0f);
        EXPECT_FLOAT_EQ(corners[i].y, drawn[i].y * 2.0f / kCanvas - 1.0f);
        EXPECT_FLOAT_EQ(corners[i].z, 2.0f);
    }
}

// The clipped plane and the tiled plane up to its horizon, pixel by pixel against the
// planned inverse; positions within a hundredth of a texel edge are left out.
TEST_F(PerspectiveResamplingTest, DrawsTheClippedPlaneAndTheTiledPlaneUpToTheHorizon) {
    const SourceImage image = patternImage();
    Texture* source = texture(image);
    struct Case {
        const char* name;
        uint64_t options;
        int repeatMode;
    };
    const Case cases[] = {
        {"off", ResamplingKey::kClipOutside, PerspectiveRepeatOff},
        {"horizon", ResamplingKey::kRepeat | ResamplingKey::kRepeatToHorizon, PerspectiveRepeatHorizon}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        Vector3 corners[4] = {plane[0], plane[1], plane[2], plane[3]};
        const Matrix4 inverse = planAndDraw(c.options, c.repeatMode, source, corners);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const int side = static_cast<int>(kCanvas);
        const Pixels drawn = readBoundPixels(0, 0, side, side);
        int visible = 0;
        int beyondHorizon = 0;
        for (int gy = 0; gy < side; ++gy) {
            for (int gx = 0; gx < side; ++gx) {
                const Vector4 p = inverse.transform(Vector4(gx + 0.5f, gy + 0.5f, 0.0f, 1.0f));
                const double u = p.x / p.w;
                const double v = p.y / p.w;
                if (std::fabs(u - std::round(u)) < 0.01 || std::fabs(v - std::round(v)) < 0.01) {
                    continue;
                }
                Pixels expected = {0, 0, 0, 0};
                const bool inside = u >= 0.0 && v >= 0.0 && u < kSourceSide && v < kSourceSide;
                const bool tiled = c.repeatMode == PerspectiveRepeatHorizon;
                if (tiled && p.w < 0.0f) {
                    ++beyondHorizon;
                } else if (tiled || inside) {
                    const int tx = ((static_cast<int>(std::floor(u)) % kSourceSide) + kSourceSide) % kSourceSide;
                    const int ty = ((static_cast<int>(std::floor(v)) % kSourceSide) + kSourceSide) % kSourceSide;
                    const uint8_t* texel = &image.pixels[static_cast<size_t>((ty * kSourceSide + tx) * 4)];
                    if (texel[3] != 0) {
                        expected.assign(texel, texel + 4);
                        ++visible;
                    }
                }
                const Pixels actual(drawn.begin() + (gy * side + gx) * 4, drawn.begin() + (gy * side + gx) * 4 + 4);
                ASSERT_TRUE(pixelsNear(actual, expected, 1, 1)) << "window pixel " << gx << ", " << gy;
            }
        }
        EXPECT_GT(visible, 60);
        if (c.repeatMode == PerspectiveRepeatHorizon) {
            EXPECT_GT(beyondHorizon, 100);
        }
    }
}

// Every implementation a perspective caller may ask for, in the clipped, windowed and
// horizon forms: the programs build, draw without a GL error, paint the plane, and leave
// the area beyond the horizon transparent.
TEST_F(PerspectiveResamplingTest, EveryPerspectiveFormBuildsAndLeavesTheSkyEmpty) {
    const SourceImage image = patternImage();
    Texture* source = texture(image);
    struct Form {
        const char* name;
        uint64_t options;
        int repeatMode;
    };
    const Form forms[] = {
        {"off", ResamplingKey::kClipOutside, PerspectiveRepeatOff},
        {"inner", ResamplingKey::kClipOutside | ResamplingKey::kRepeat, PerspectiveRepeatInner},
        {"horizon", ResamplingKey::kRepeat | ResamplingKey::kRepeatToHorizon, PerspectiveRepeatHorizon},
    };
    const int side = static_cast<int>(kCanvas);
    for (int implement : {0, 1, 13, 18, 19, 20, 21, 22, 23, 24}) {
        for (const Form& form : forms) {
            SCOPED_TRACE(testing::Message() << implement << " " << form.name);
            glClear(GL_COLOR_BUFFER_BIT);
            setProjection(pinhole());
            Vector3 corners[4] = {plane[0], plane[1], plane[2], plane[3]};
            Vector fragCoords[4];
            Matrix4 inverse;
            calculatePerspectiveDrawing(implement, Rectangle(0.0f, 0.0f, kCanvas, kCanvas), form.repeatMode, 1.0f,
                                        1.0f, 0.0f, 0.0f, Vector(kCanvas, kCanvas), source, corners, fragCoords,
                                        &inverse);
            setProjection(negated(Matrix4()));
            shader(implement, ResamplingKey::kPerspective | form.options)
                ->drawPerspectiveArrays(BlendConfiguration(), GlState::kModeTriangleStrip, corners, fragCoords,
                                        inverse, source, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f), 4,
                                        Color(255, 255, 255, 255));
            ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            const Pixels drawn = readBoundPixels(0, 0, side, side);
            int painted = 0;
            for (int gy = 0; gy < side; ++gy) {
                for (int gx = 0; gx < side; ++gx) {
                    const uint8_t alpha = drawn[static_cast<size_t>((gy * side + gx) * 4 + 3)];
                    // Rows above 7 see the plane; rows up to 6 lie wholly beyond its horizon.
                    if (gy < 7) {
                        ASSERT_EQ(alpha, 0) << gx << ", " << gy;
                    } else if (alpha != 0) {
                        ++painted;
                    }
                }
            }
            EXPECT_GT(painted, 50);
        }
    }
}

TEST_F(ResamplingShaderTest, MeshDrawScalesNormalisedCoordinatesToTexels) {
    const SourceImage image = patternImage();
    Texture* source = texture(image);
    const std::vector<Vector> positions = quad(0.0f, 0.0f, 32.0f, 32.0f);
    const std::vector<Vector> texCoords = {Vector(0.0f, 0.0f), Vector(1.0f, 0.0f), Vector(0.0f, 1.0f),
                                           Vector(1.0f, 1.0f)};
    // Nearest neighbour binds no anisotropy array, so none is given.
    shader(0, 0)->drawMeshArrays(BlendConfiguration(), GlState::kModeTriangleStrip, positions.data(), texCoords.data(),
                                 nullptr, source, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f), 4, Color(255, 255, 255, 255));
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int y = 0; y < 32; y += 3) {
        for (int x = 0; x < 32; x += 3) {
            const uint8_t* texel = &image.pixels[static_cast<size_t>(((y / 2) * kSourceSide + x / 2) * 4)];
            const Pixels expected = texel[3] == 0 ? Pixels{0, 0, 0, 0} : Pixels(texel, texel + 4);
            ASSERT_TRUE(pixelsNear(pixelAt(x, y), expected, 1, 1)) << x << ", " << y;
        }
    }
}

// Magnified four times, most pixels hold no texel centre: the inner average then falls
// back to the texel under the pixel centre, which the marked variant shows in red.
TEST_F(ResamplingShaderTest, InnerAverageFallsBackToOneSampleAndTheMarkedVariantShowsIt) {
    const SourceImage image = patternImage();
    Texture* source = texture(image);
    const float factor = 3.7f;
    const Vector offset(0.37f, 0.21f);
    for (int implement : {23, 24}) {
        SCOPED_TRACE(implement);
        glClear(GL_COLOR_BUFFER_BIT);
        const Matrix inverse = drawScaled(shader(implement, 0), source, factor, offset);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const Pixels drawn = readBoundPixels(0, 0, kSide, kSide);
        int fallbacks = 0;
        forEachInnerPixel(factor, offset, [&](int gx, int gy) {
            const Vector low = inverse.transformPoint(Vector(static_cast<float>(gx), static_cast<float>(gy)));
            const Vector high = inverse.transformPoint(Vector(gx + 1.0f, gy + 1.0f));
            auto holdsCentre = [](float a, float b) {
                const float lo = std::min(a, b);
                const float hi = std::max(a, b);
                return std::floor(hi - 0.5f) + 0.5f > lo;
            };
            const bool fallback = !(holdsCentre(low.x, high.x) && holdsCentre(low.y, high.y));
            const Vector centre = inverse.transformPoint(Vector(gx + 0.5f, gy + 0.5f));
            const Rgba sample = image.pick(centre.x, centre.y);
            Pixels expected = toStraightBytes(sample);
            if (fallback) {
                ++fallbacks;
                if (implement == 24 && sample[3] > 0.0) {
                    expected[0] = 255;
                }
            }
            const Pixels actual(drawn.begin() + (gy * kSide + gx) * 4, drawn.begin() + (gy * kSide + gx) * 4 + 4);
            ASSERT_TRUE(pixelsNear(actual, expected, 1, 2)) << "window pixel " << gx << ", " << gy;
        });
        EXPECT_GT(fallbacks, 500);
    }
}

// The in-shader blend over the destination equals GL's straight-alpha blending, and a
// transparent result over a transparent destination leaves it as it was.
TEST_F(ResamplingShaderTest, FramebufferFetchBlendsOverTheDestinationLikeGlBlending) {
    if (state->getFramebufferFetchExtension().empty()) {
        GTEST_SKIP() << "the renderer has no framebuffer fetch";
    }
    const SourceImage image = patternImage();
    Texture* source = texture(image);
    const Vector offset(8.0f, 8.0f);
    Pixels results[2];
    for (int variant = 0; variant < 2; ++variant) {
        glClearColor(0.0f, 0.25f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        if (variant == 0) {
            drawScaled(shader(0, ResamplingKey::kFramebufferFetch), source, 1.0f, offset);
        } else {
            drawScaled(shader(0, 0), source, 1.0f, offset,
                       BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                                          BlendConfiguration::kFactorOneMinusSrcAlpha, BlendConfiguration::kFactorOne,
                                          BlendConfiguration::kFactorOneMinusSrcAlpha));
        }
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        results[variant] = readBoundPixels(8, kSide - 24, 16, 16);
    }
    EXPECT_TRUE(pixelsNear(results[0], results[1], 16, 2));
    const uint8_t* texel = &image.pixels[0];
    const double a = texel[3] / 255.0;
    const Pixels expected = {static_cast<uint8_t>(std::lround(texel[0] * a)),
                             static_cast<uint8_t>(std::lround(texel[1] * a + 0.25 * 255.0 * (1.0 - a))),
                             static_cast<uint8_t>(std::lround(texel[2] * a + 255.0 * (1.0 - a))), 255};
    // Texel (0, 0) is the bottom-left one of the drawn square.
    EXPECT_TRUE(pixelsNear(Pixels(results[0].begin(), results[0].begin() + 4), expected, 1, 2));

    glClear(GL_COLOR_BUFFER_BIT);
    drawScaled(shader(0, ResamplingKey::kFramebufferFetch | ResamplingKey::kClipOutside), source, 1.0f, offset);
    // Texel (5, 9) is transparent: its pixel keeps the transparent destination.
    const Pixels empty = readBoundPixels(8 + 5, kSide - 24 + 9, 1, 1);
    EXPECT_EQ(empty, (Pixels{0, 0, 0, 0}));
}

}  // namespace
}  // namespace brelo::test
