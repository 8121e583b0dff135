#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/image/PixelBlendType.h"
#include "brelo/image/PlainImageInner.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "tests/support/BlendReference.h"

namespace veskpaint::test {
namespace {

using brelo::Color;

constexpr int32_t kWidth = 16;
constexpr int32_t kHeight = 8;
constexpr int32_t kPixelCount = kWidth * kHeight;
constexpr LayerOperator kLastOperator = 43;

// One node of a tree under test: a layer with generated pixels, or a folder.
struct Node {
    int32_t seed = 0;
    LayerOperator op = 0;
    float opacity = 1.0f;
    bool visible = true;
    bool clipping = false;
    bool folder = false;
    std::vector<Node> children;
};

Node layer(int32_t seed, LayerOperator op = 0, float opacity = 1.0f) {
    Node n;
    n.seed = seed;
    n.op = op;
    n.opacity = opacity;
    return n;
}

Node clipped(Node n) {
    n.clipping = true;
    return n;
}

Node hidden(Node n) {
    n.visible = false;
    return n;
}

Node folder(LayerOperator op, float opacity, std::vector<Node> children) {
    Node n;
    n.folder = true;
    n.op = op;
    n.opacity = opacity;
    n.children = std::move(children);
    return n;
}

// Colours spread over the range, alpha from opaque to clear: every layer has visible pixels.
Pixels layerPixels(int32_t seed) {
    static const uint8_t kAlphas[] = {255, 255, 210, 128, 60, 0, 255, 170};
    Pixels out(static_cast<size_t>(kPixelCount) * 4);
    for (int32_t i = 0; i < kPixelCount; ++i) {
        uint8_t* p = &out[static_cast<size_t>(i) * 4];
        p[0] = static_cast<uint8_t>((i * 37 + seed * 71 + 13) % 256);
        p[1] = static_cast<uint8_t>((i * 53 + seed * 29 + 101) % 256);
        p[2] = static_cast<uint8_t>((i * 23 + seed * 113 + 57) % 256);
        p[3] = kAlphas[(i + seed) % 8];
        if (p[3] == 0) {
            p[0] = p[1] = p[2] = 255;
        }
    }
    return out;
}

enum class Form { Opaque, Union, Locked };

using Rgba = std::array<float, 4>;

Rgba toFloat(const uint8_t* p) { return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f}; }

void store(const Rgba& c, uint8_t* p) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    }
}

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

// The blend of the types that the integer CPU compositing computes apart from the compose
// shader (divisions that amplify its truncation, thresholds, and the colour models): the
// shader's formulas in floating point.
bool isFloatType(int32_t type) {
    switch (type) {
        case 7: case 11: case 16: case 17: case 20: case 21: case 25: case 26: case 27: case 28: case 29: case 30:
        case 31: case 32: case 33: case 34: case 35: case 36:
            return true;
        default:
            return false;
    }
}

Rgba floatBlendOf(int32_t type, const Rgba& s, const Rgba& d) {
    Rgba b{};
    auto each = [&](auto f) {
        for (int i = 0; i < 4; ++i) b[i] = f(s[i], d[i]);
    };
    switch (type) {
        case 7: each([](float x, float y) { return burnOf(x, y, 1.0f); }); break;
        case 11: each([](float x, float y) { return dodgeOf(x, y, 1.0f); }); break;
        case 16: each([](float x, float y) { return x < 0.5f ? burnOf(x, y, 1.0f) : dodgeOf(x, y, 1.0f); }); break;
        case 17: each([](float x, float y) { return x < 0.5f ? burnOf(x, y, 2.0f) : dodgeOf(x, y, 2.0f); }); break;
        case 20:
            each([](float x, float y) {
                return (x < 0.5f ? burnOf(x, y, 1.0f) : dodgeOf(x, y, 1.0f)) >= 0.5f ? 1.0f : 0.0f;
            });
            break;
        case 21:
            each([](float x, float y) {
                return (x < 0.5f ? burnOf(x, y, 2.0f) : dodgeOf(x, y, 2.0f)) >= 0.5f ? 1.0f : 0.0f;
            });
            break;
        case 25: each([](float x, float y) { return x < 1.0f / 256.0f ? 1.0f : std::min(y / x, 1.0f); }); break;
        case 26: {
            const Rgba hs = rgbToHslOf(s), hd = rgbToHslOf(d);
            return hslToRgbOf(hs[0], hd[1], hd[2]);
        }
        case 27: return setLuminosityOf(luminosityOf(d), setSaturationOf(saturationOf(d), s));
        case 28: {
            const Rgba hs = rgbToHslOf(s), hd = rgbToHslOf(d);
            return hslToRgbOf(hd[0], hs[1], hd[2]);
        }
        case 29: return setLuminosityOf(luminosityOf(d), setSaturationOf(saturationOf(s), d));
        case 30: {
            const Rgba hs = rgbToHslOf(s), hd = rgbToHslOf(d);
            return hslToRgbOf(hs[0], hs[1], hd[2]);
        }
        case 31: return setLuminosityOf(luminosityOf(d), s);
        case 32: {
            const Rgba hs = rgbToHslOf(s), hd = rgbToHslOf(d);
            return hslToRgbOf(hd[0], hd[1], hs[2]);
        }
        case 33: return setLuminosityOf(luminosityOf(s), d);
        default: return s;
    }
    return b;
}

// Alpha max, eraser and behind change the destination or the source as the modes say.
Rgba composeFloat(int32_t type, Form form, Rgba s, Rgba d) {
    const Rgba transparent = {1.0f, 1.0f, 1.0f, 0.0f};
    Rgba b = transparent;
    const bool locked = form == Form::Locked;
    if (type == 34) {
        if (locked) {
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
    } else if (type == 35) {
        d[3] = std::max(0.0f, d[3] - s[3]);
        s = transparent;
    } else if (type == 36) {
        b = d;
    } else {
        b = floatBlendOf(type, s, d);
    }
    const float sa = s[3];
    const float da = d[3];
    Rgba out{};
    if (form == Form::Opaque || (locked && type != 36)) {
        for (int i = 0; i < 3; ++i) out[i] = d[i] + (b[i] - d[i]) * sa;
        out[3] = form == Form::Opaque ? 1.0f : da;
        return out;
    }
    const float alpha = 1.0f - (1.0f - da) * (1.0f - sa);
    for (int i = 0; i < 3; ++i) {
        out[i] = alpha == 0.0f ? d[i] : (sa * (1 - da) * s[i] + sa * da * b[i] + (1 - sa) * da * d[i]) / alpha;
    }
    out[3] = locked ? da : alpha;
    return out;
}

// Composes src onto dst as composition draws a layer with operator op and opacity.
void composeInto(Pixels& dst, const Pixels& src, LayerOperator op, float opacity, Form form) {
    const int32_t tint = static_cast<int32_t>(opacity * 255.0f);
    if (tint == 0) {
        return;
    }
    bool anyVisible = false;
    for (int32_t i = 0; i < kPixelCount; ++i) {
        anyVisible = anyVisible || src[static_cast<size_t>(i) * 4 + 3] != 0;
    }
    if (!anyVisible) {
        return;
    }
    const float t = static_cast<float>(tint) / 255.0f;
    if (op == 4 || op == 8 || op == 10 || op == 12) {
        for (int32_t i = 0; i < kPixelCount; ++i) {
            uint8_t* d = &dst[static_cast<size_t>(i) * 4];
            Rgba s = toFloat(&src[static_cast<size_t>(i) * 4]);
            Rgba dd = toFloat(d);
            s[3] *= t;
            Rgba out = dd;
            if (op == 8) {
                out = s;
            } else if (op == 4) {
                out[3] = s[3];
            } else {
                for (int c = 0; c < 3; ++c) out[c] = s[c] * s[3] + dd[c] * (1.0f - s[3]);
                out[3] = std::min(1.0f, s[3] * s[3] + dd[3]);
            }
            store(out, d);
        }
        return;
    }
    const int32_t type = LayerSubChunk::toComposeBlendType(op) == 63 ? 0 : LayerSubChunk::toComposeBlendType(op);
    if (isFloatType(type)) {
        for (int32_t i = 0; i < kPixelCount; ++i) {
            uint8_t* d = &dst[static_cast<size_t>(i) * 4];
            Rgba s = toFloat(&src[static_cast<size_t>(i) * 4]);
            if (s[3] != 0.0f) {
                s[3] *= t;
            }
            store(composeFloat(type, form, s, toFloat(d)), d);
        }
        return;
    }
    brelo::PlainImageInner<true> source(kWidth, kHeight, brelo::PixelDataFormat::RGBA8bit);
    brelo::PlainImageInner<true> target(kWidth, kHeight, brelo::PixelDataFormat::RGBA8bit);
    std::memcpy(source.pixels, src.data(), src.size());
    std::memcpy(target.pixels, dst.data(), dst.size());
    if (form == Form::Opaque) {
        for (int32_t i = 0; i < kPixelCount; ++i) target.pixels[i * 4 + 3] = 255;
    }
    const Color color(255, 255, 255, static_cast<uint8_t>(tint));
    if (form == Form::Locked) {
        source.composeClippedOnto(target, color, static_cast<brelo::PixelBlendType>(type), 255, false);
    } else {
        source.composeOnto(target, color, static_cast<brelo::PixelBlendType>(type), 255);
    }
    std::memcpy(dst.data(), target.pixels, dst.size());
}

Pixels composeChildren(const std::vector<Node>& children, const Color& background);

Pixels pixelsOf(const Node& n) {
    return n.folder ? composeChildren(n.children, Color(255, 255, 255, 0)) : layerPixels(n.seed);
}

// The reference: every group drawn bottom-up onto the background; a clipping group is its
// base with the clipped layers composed onto it, alpha locked, then drawn as the base.
Pixels composeChildren(const std::vector<Node>& children, const Color& background) {
    Pixels dst(static_cast<size_t>(kPixelCount) * 4);
    for (int32_t i = 0; i < kPixelCount; ++i) {
        std::memcpy(&dst[static_cast<size_t>(i) * 4], &background, 4);
    }
    const Form form = background.a == 0 ? Form::Union : Form::Opaque;
    size_t i = 0;
    while (i < children.size()) {
        const Node& base = children[i];
        size_t j = i + 1;
        while (j < children.size() && children[j].clipping) {
            ++j;
        }
        if (base.visible) {
            Pixels drawn = pixelsOf(base);
            for (size_t k = i + 1; k < j; ++k) {
                if (children[k].visible) {
                    composeInto(drawn, pixelsOf(children[k]), children[k].op, children[k].opacity, Form::Locked);
                }
            }
            composeInto(dst, drawn, base.op, base.opacity, form);
        }
        i = j;
    }
    return dst;
}

struct TreeCase {
    const char* name;
    Color background;
    int32_t levels;
    std::vector<Node> (*make)(LayerOperator op);
};

const TreeCase kTrees[] = {
    {"over an opaque background", Color(255, 255, 255, 255), 1,
     [](LayerOperator op) { return std::vector<Node>{layer(1), layer(2, op, 0.8f)}; }},
    {"over a transparent background", Color(255, 255, 255, 0), 1,
     [](LayerOperator op) { return std::vector<Node>{layer(3), layer(4, op, 0.6f)}; }},
    {"inside a multiplied folder, under a hidden layer", Color(200, 220, 240, 255), 2,
     [](LayerOperator op) {
         return std::vector<Node>{layer(5), folder(2, 0.7f, {layer(6), layer(7, op), hidden(layer(8))})};
     }},
    {"as the operator of a folder", Color(255, 255, 255, 255), 2,
     [](LayerOperator op) {
         return std::vector<Node>{layer(9), folder(op, 0.9f, {layer(10), layer(11, 0, 0.5f)})};
     }},
    {"clipped onto a base", Color(255, 255, 255, 255), 2,
     [](LayerOperator op) { return std::vector<Node>{layer(12), layer(13), clipped(layer(14, op, 0.9f))}; }},
    {"as the base of a clipping group", Color(255, 255, 255, 0), 2,
     [](LayerOperator op) {
         return std::vector<Node>{layer(15), layer(16, op), clipped(layer(17, 0, 0.7f)), clipped(layer(18, 9))};
     }},
    {"clipped onto a hidden base", Color(255, 255, 255, 255), 2,
     [](LayerOperator op) { return std::vector<Node>{layer(19), hidden(layer(20)), clipped(layer(21, op))}; }},
    {"clipped onto a transparent base", Color(255, 255, 255, 255), 2,
     [](LayerOperator op) { return std::vector<Node>{layer(22), layer(23, 0, 0.0f), clipped(layer(24, op))}; }},
    {"in nested folders with a clipped folder", Color(30, 60, 90, 255), 3,
     [](LayerOperator op) {
         return std::vector<Node>{layer(25),
                                  folder(9, 0.9f, {folder(0, 0.8f, {layer(26), layer(27, op)}),
                                                   clipped(folder(op, 1.0f, {layer(28, 2)}))})};
     }},
};

class CanvasBlendModeTest : public LayerGlTest {
protected:
    // Modes that divide by a channel or compare against a threshold turn a rounding step
    // below them into a larger difference at a few pixels: the division amplifies it, a
    // threshold flips, a near-grey colour's hue turns. Those pixels are let through; a fault
    // of composition moves most of them.
    static int32_t allowedOutliers(LayerOperator op) {
        const int32_t type = LayerSubChunk::toComposeBlendType(op);
        const bool sensitive = type == 7 || type == 11 || type == 16 || type == 17 || type == 20 || type == 21 ||
                               type == 25 || (type >= 26 && type <= 33);
        return sensitive ? kPixelCount / 16 : 0;
    }

    void build(LayerFolder* parent, const std::vector<Node>& nodes) {
        for (const Node& n : nodes) {
            Layer* made = nullptr;
            if (n.folder) {
                LayerFolder* f = addFolder(parent);
                build(f, n.children);
                made = f;
            } else {
                made = addLayer(parent, layerPixels(n.seed));
            }
            made->setOperator(n.op);
            made->setAlpha(n.opacity);
            made->setIsVisible(n.visible);
            if (n.clipping) {
                made->setIsClipping(true);
            }
        }
    }

    // Every tree with every operator: the canvas against the reference.
    void expectEveryOperator() {
        for (const TreeCase& tree : kTrees) {
            for (LayerOperator op = 0; op <= kLastOperator; ++op) {
                SCOPED_TRACE(testing::Message() << tree.name << ", operator " << op);
                makeManager(kWidth, kHeight);
                manager->setCanvasBackgroundColor(tree.background);
                const std::vector<Node> nodes = tree.make(op);
                try {
                    build(manager->getCanvasLayer(), nodes);
                    manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
                } catch (const brelo::Exception& e) {
                    FAIL() << e.getMessage().toUtf8();
                }
                expectClose(readCanvas(), composeChildren(nodes, tree.background), 2 * tree.levels,
                            allowedOutliers(op));

            }
        }
    }

    // Pixels off by more than the tolerance; at most allowedOutliers of them pass.
    static void expectClose(const Pixels& actual, const Pixels& expected, int32_t tolerance, int32_t allowedOutliers) {
        int32_t outliers = 0;
        std::string first;
        for (int32_t i = 0; i < kPixelCount; ++i) {
            const uint8_t* a = &actual[static_cast<size_t>(i) * 4];
            const uint8_t* e = &expected[static_cast<size_t>(i) * 4];
            // The colour of a clear pixel is not seen.
            for (int c = e[3] == 0 ? 3 : 0; c < 4; ++c) {
                if (std::abs(a[c] - e[c]) > tolerance) {
                    if (outliers == 0) {
                        first = "pixel " + std::to_string(i) + " channel " + std::to_string(c) + ": got " +
                                std::to_string(a[c]) + ", expected " + std::to_string(e[c]);
                    }
                    ++outliers;
                    break;
                }
            }
        }
        EXPECT_LE(outliers, allowedOutliers) << first;
    }
};

TEST_F(CanvasBlendModeTest, EveryOperatorInEveryTreeMatchesTheReference) {
    ASSERT_NE(state->getCapabilityFlags() & brelo::GlState::kCapabilityFramebufferFetch, 0u);
    expectEveryOperator();
}

// Without framebuffer fetch the common operators draw with fixed blending and the others
// read a copy of what lies under them.
class CanvasBlendModeWithoutFetchTest : public CanvasBlendModeTest {
protected:
    void SetUp() override {
        brelo::GlState::setFramebufferFetchHidden(true);
        CanvasBlendModeTest::SetUp();
    }
    void TearDown() override {
        CanvasBlendModeTest::TearDown();
        brelo::GlState::setFramebufferFetchHidden(false);
    }
};

TEST_F(CanvasBlendModeWithoutFetchTest, EveryOperatorInEveryTreeMatchesTheReference) {
    ASSERT_EQ(state->getCapabilityFlags() & brelo::GlState::kCapabilityFramebufferFetch, 0u);
    expectEveryOperator();
}

}  // namespace
}  // namespace veskpaint::test
