#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/IntColor.h"
#include "brelo/image/PlainImageInner.h"
#include "tests/brelo/image/ImageTestSupport.h"

namespace brelo {
namespace {

using test::blockBytes;
using test::makeRgbaImage;
using test::pixelOf;
using Pixel = std::vector<uint8_t>;

std::unique_ptr<PlainImageInner<true>> onePixel(Pixel pixel) {
    return makeRgbaImage(1, 1, [&](int32_t, int32_t) { return pixel; });
}

Pixel composeOne(Pixel source, Pixel destination, PixelBlendType type, Color color = Color(255, 255, 255, 255),
                 uint32_t opacity = 255, bool clipped = false, bool apply = false, int mask = -1) {
    auto s = onePixel(source);
    auto d = onePixel(destination);
    auto m = onePixel({0, 0, 0, static_cast<uint8_t>(std::max(mask, 0))});
    if (mask >= 0) {
        if (clipped) {
            s->composeClippedOntoWithMask(*d, *m, color, type, opacity, apply);
        } else {
            s->composeOntoWithMask(*d, *m, color, type, opacity);
        }
    } else if (clipped) {
        s->composeClippedOnto(*d, color, type, opacity, apply);
    } else {
        s->composeOnto(*d, color, type, opacity);
    }
    return pixelOf(*d, 0, 0);
}

// The blend rules, written out once more from their definitions.
int channelRule(PixelBlendType type, int cb, int cs) {
    const auto vivid = [](int b, int s) {
        if (s >= 128) {
            return s == 255 ? 255 : std::min(255, 255 * b / (255 - s));
        }
        return s == 0 ? 0 : 255 - std::min(255, (65025 - 255 * b) / s);
    };
    const auto vivid2 = [](int b, int s) {
        if (s >= 128) {
            return s == 255 ? 255 : std::min(255, 255 * b / (510 - 2 * s));
        }
        return s == 0 ? 0 : 255 - std::min(255, (65025 - 255 * b) / (2 * s));
    };
    switch (type) {
        case PixelBlendType::Add: return cs + cb;
        case PixelBlendType::Subtract: return cb - cs;
        case PixelBlendType::Multiply: return cs * cb / 255;
        case PixelBlendType::Screen: return 255 - (255 - cs) * (255 - cb) / 255;
        case PixelBlendType::Overlay: return cb >= 128 ? 255 - 2 * (255 - cs) * (255 - cb) / 255 : 2 * cs * cb / 255;
        case PixelBlendType::Darken: return std::min(cs, cb);
        case PixelBlendType::ColorBurn: return cs == 0 ? 0 : 255 - std::min(255, (65025 - 255 * cb) / cs);
        case PixelBlendType::LinearBurn: return std::max(0, cs + cb - 255);
        case PixelBlendType::Lighten: return std::max(cs, cb);
        case PixelBlendType::ColorDodge: return cs == 255 ? 255 : std::min(255, 255 * cb / (255 - cs));
        case PixelBlendType::LinearDodge: return std::min(255, cs + cb);
        case PixelBlendType::SoftLight:
            return cs < 128 ? cb * (510 * cs + (255 - 2 * cs) * cb) / 65025
                            : (2 * (255 - cs) * cb +
                               (2 * cs - 255) * static_cast<int>(255.0f * std::sqrt(static_cast<float>(cb) / 255.0f))) /
                                  255;
        case PixelBlendType::HardLight: return cs >= 128 ? 255 - 2 * (255 - cs) * (255 - cb) / 255 : 2 * cs * cb / 255;
        case PixelBlendType::VividLight: return vivid(cb, cs);
        case PixelBlendType::VividLight2: return vivid2(cb, cs);
        case PixelBlendType::LinearLight: return std::clamp(cb + 2 * cs - 255, 0, 255);
        case PixelBlendType::PinLight: return cs >= 128 ? std::max(cb, 2 * cs - 255) : std::min(2 * cs, cb);
        case PixelBlendType::HardMix: return vivid(cb, cs) < 128 ? 0 : 255;
        case PixelBlendType::HardMix2: return vivid2(cb, cs) < 128 ? 0 : 255;
        case PixelBlendType::Invert: return 255 - cb;
        case PixelBlendType::Difference: return std::abs(cs - cb);
        case PixelBlendType::Exclusion: return (255 * (cs + cb) - 2 * cs * cb) / 255;
        case PixelBlendType::Divide: return cs == 0 ? 255 : std::min(255, 255 * cb / cs);
        default: return cs;
    }
}

IntColor wholeRule(PixelBlendType type, const IntColor& cb, const IntColor& cs) {
    const auto weight = [](const IntColor& c) {
        return 0.5914675f * static_cast<float>(c.g) + 0.2960382f * static_cast<float>(c.r) +
               0.1124943f * static_cast<float>(c.b);
    };
    float hb = 0.0f;
    float sb = 0.0f;
    float lb = 0.0f;
    float hs = 0.0f;
    float ss = 0.0f;
    float ls = 0.0f;
    cb.toHsl(hb, sb, lb);
    cs.toHsl(hs, ss, ls);
    IntColor out;
    switch (type) {
        case PixelBlendType::DarkerColor: return weight(cs) > weight(cb) ? cb : cs;
        case PixelBlendType::LighterColor: return weight(cb) > weight(cs) ? cb : cs;
        case PixelBlendType::Hue: IntColor::fromHsl(hs, sb, lb, out); return out;
        case PixelBlendType::Saturation: IntColor::fromHsl(hb, ss, lb, out); return out;
        case PixelBlendType::Color: IntColor::fromHsl(hs, ss, lb, out); return out;
        case PixelBlendType::Luminosity: IntColor::fromHsl(hb, sb, ls, out); return out;
        case PixelBlendType::Hue2:
            out = cs;
            out.setSaturation(cb.getSaturation());
            out.setLuminosity(cb.getLuminosity());
            return out;
        case PixelBlendType::Saturation2:
            out = cb;
            out.setSaturation(cs.getSaturation());
            out.setLuminosity(cb.getLuminosity());
            return out;
        case PixelBlendType::Color2:
            out = cs;
            out.setLuminosity(cb.getLuminosity());
            return out;
        default:
            out = cb;
            out.setLuminosity(cs.getLuminosity());
            return out;
    }
}

bool isWholeColour(PixelBlendType type) {
    const auto value = static_cast<uint32_t>(type);
    return value == 9 || value == 13 || (value >= 26 && value <= 33);
}

Pixel expectedOnto(const Pixel& s, const Pixel& d, PixelBlendType type, bool clipped) {
    const int as = s[3];
    const int ab = d[3];
    if (as == 0) {
        return d;
    }
    if (ab == 0) {
        return clipped ? Pixel{s[0], s[1], s[2], 0} : s;
    }
    int blended[3];
    if (isWholeColour(type)) {
        const IntColor result = wholeRule(type, IntColor{d[0], d[1], d[2], 0}, IntColor{s[0], s[1], s[2], 0});
        blended[0] = result.r;
        blended[1] = result.g;
        blended[2] = result.b;
    } else {
        for (int c = 0; c < 3; ++c) {
            blended[c] = channelRule(type, d[c], s[c]);
        }
    }
    Pixel out(4);
    const int total = 65025 - (255 - ab) * (255 - as);
    for (int c = 0; c < 3; ++c) {
        int v = clipped ? ((255 - as) * d[c] + as * blended[c]) / 255
                        : ((255 - ab) * as * s[c] + (255 - as) * ab * d[c] + as * ab * blended[c]) / total;
        v = std::clamp(v, 0, 255);
        out[c] = static_cast<uint8_t>(v);
    }
    out[3] = static_cast<uint8_t>(clipped ? ab : total / 255);
    return out;
}

TEST(LayerCompositingTest, EveryBlendTypeMatchesItsFormula) {
    const std::vector<std::pair<Pixel, Pixel>> pairs = {
        {{200, 100, 50, 128}, {50, 60, 70, 200}},  {{10, 20, 30, 255}, {100, 100, 100, 255}},
        {{0, 255, 128, 255}, {255, 0, 127, 255}},  {{64, 192, 1, 90}, {128, 100, 254, 30}},
        {{255, 255, 255, 255}, {0, 0, 0, 255}},    {{0, 0, 0, 255}, {255, 255, 255, 255}},
        {{77, 140, 220, 255}, {210, 35, 90, 128}}, {{12, 34, 56, 0}, {1, 2, 3, 4}},
        {{90, 80, 70, 60}, {9, 8, 7, 0}},          {{127, 128, 129, 200}, {129, 128, 127, 250}},
    };
    for (uint32_t value = 0; value <= 33; ++value) {
        const auto type = static_cast<PixelBlendType>(value);
        for (size_t i = 0; i < pairs.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "type " << value << " pair " << i);
            const Pixel& s = pairs[i].first;
            const Pixel& d = pairs[i].second;
            EXPECT_EQ(composeOne(s, d, type), expectedOnto(s, d, type, false));
            EXPECT_EQ(composeOne(s, d, type, Color(255, 255, 255, 255), 255, true, false),
                      expectedOnto(s, d, type, true));
            // A full mask is the same as no mask.
            EXPECT_EQ(composeOne(s, d, type, Color(255, 255, 255, 255), 255, false, false, 255),
                      expectedOnto(s, d, type, false));
        }
    }
}

TEST(LayerCompositingTest, WorkedValuesTintOpacityAndMask) {
    const Color white(255, 255, 255, 255);
    EXPECT_EQ(composeOne({200, 100, 50, 128}, {50, 60, 70, 200}, PixelBlendType::Normal), (Pixel{134, 82, 58, 227}));
    EXPECT_EQ(composeOne({200, 100, 50, 128}, {50, 60, 70, 200}, PixelBlendType::Multiply), (Pixel{63, 48, 42, 227}));
    EXPECT_EQ(composeOne({200, 100, 50, 128}, {50, 60, 70, 200}, PixelBlendType::Normal, white, 255, true),
              (Pixel{125, 80, 59, 200}));
    EXPECT_EQ(composeOne({200, 100, 50, 128}, {50, 60, 70, 200}, PixelBlendType::Normal, white, 128, true, true),
              (Pixel{125, 80, 59, 100}));
    EXPECT_EQ(composeOne({200, 100, 50, 255}, {50, 60, 70, 255}, PixelBlendType::Normal, Color(255, 255, 255, 128)),
              (Pixel{125, 80, 59, 255}));
    EXPECT_EQ(composeOne({200, 100, 50, 255}, {50, 60, 70, 255}, PixelBlendType::Normal, white, 255, false, false, 64),
              (Pixel{87, 70, 64, 255}));
    EXPECT_EQ(composeOne({10, 20, 30, 255}, {100, 100, 100, 255}, PixelBlendType::Multiply), (Pixel{3, 7, 11, 255}));
    EXPECT_EQ(composeOne({200, 100, 50, 255}, {100, 200, 250, 255}, PixelBlendType::Add), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(composeOne({200, 100, 50, 255}, {100, 200, 250, 255}, PixelBlendType::Subtract),
              (Pixel{0, 100, 200, 255}));
    // VividLight and VividLight2 differ.
    EXPECT_EQ(composeOne({64, 192, 0, 255}, {128, 100, 0, 255}, PixelBlendType::VividLight)[0], 0);
    EXPECT_EQ(composeOne({64, 192, 0, 255}, {128, 100, 0, 255}, PixelBlendType::VividLight2)[0], 2);
    EXPECT_EQ(composeOne({64, 192, 0, 255}, {128, 100, 0, 255}, PixelBlendType::VividLight)[1], 255);
    EXPECT_EQ(composeOne({64, 192, 0, 255}, {128, 100, 0, 255}, PixelBlendType::VividLight2)[1], 202);
    // The tint multiplies the source channels.
    EXPECT_EQ(composeOne({200, 100, 50, 255}, {0, 0, 0, 0}, PixelBlendType::Invert, Color(128, 255, 0, 255)),
              (Pixel{100, 100, 0, 255}));
    // Types outside 1..33 compose as Normal.
    for (const uint32_t value : {34u, 1000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(composeOne({200, 100, 50, 128}, {50, 60, 70, 200}, static_cast<PixelBlendType>(value)),
                  (Pixel{134, 82, 58, 227}));
    }
    // Backdrop opacity 0: covered pixels become the source, uncovered ones transparent.
    EXPECT_EQ(composeOne({1, 2, 3, 200}, {50, 60, 70, 200}, PixelBlendType::Multiply, white, 0), (Pixel{1, 2, 3, 200}));
    EXPECT_EQ(composeOne({1, 2, 3, 0}, {50, 60, 70, 200}, PixelBlendType::Multiply, white, 0), (Pixel{50, 60, 70, 0}));
    // A mask alpha of 0 is a transparent source pixel.
    EXPECT_EQ(composeOne({1, 2, 3, 200}, {50, 60, 70, 200}, PixelBlendType::Normal, white, 255, false, false, 0),
              (Pixel{50, 60, 70, 200}));
}

TEST(LayerCompositingTest, NothingChangesForMismatchesAndFormats) {
    auto source = makeRgbaImage(2, 2, [](int32_t, int32_t) { return Pixel{9, 9, 9, 255}; });
    auto destination = makeRgbaImage(2, 1, [](int32_t, int32_t) { return Pixel{1, 1, 1, 255}; });
    const Pixel before = blockBytes(*destination);
    source->composeOnto(*destination, Color(255, 255, 255, 255), PixelBlendType::Normal, 255);
    EXPECT_EQ(blockBytes(*destination), before);
    auto same = makeRgbaImage(2, 2, [](int32_t, int32_t) { return Pixel{1, 1, 1, 255}; });
    const Pixel sameBefore = blockBytes(*same);
    source->composeOnto(*same, Color(255, 255, 255, 0), PixelBlendType::Normal, 255);
    EXPECT_EQ(blockBytes(*same), sameBefore);
    source->composeOntoWithMask(*same, *destination, Color(255, 255, 255, 255), PixelBlendType::Normal, 255);
    EXPECT_EQ(blockBytes(*same), sameBefore);
    PlainImageInner<true> gray(2, 2, PixelDataFormat::Gray8bit);
    try {
        source->composeOnto(gray, Color(255, 255, 255, 255), PixelBlendType::Normal, 255);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getMessage(), String(U"The pixel data format must be RGBA8bit."));
    }
    // Without applyBackdropOpacity the clipped forms never touch the alpha bytes.
    source->composeClippedOnto(*same, Color(255, 255, 255, 255), PixelBlendType::Screen, 3, false);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(same->pixels[i * 4 + 3], 255);
    }
}

TEST(IntColorTest, ColourModelOperations) {
    IntColor color{255, 0, 0, 7};
    float h = 0.0f;
    float s = 0.0f;
    float l = 0.0f;
    color.toHsl(h, s, l);
    EXPECT_FLOAT_EQ(h, 0.0f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(l, 0.5f);
    IntColor back;
    IntColor::fromHsl(0.0f, 0.0f, 0.5f, back);
    EXPECT_EQ(back.r, 127);
    EXPECT_EQ(back.g, 127);
    EXPECT_FLOAT_EQ((IntColor{100, 200, 50, 0}.getLuminosity()), 0.59f * 200.0f + 0.3f * 100.0f + 0.11f * 50.0f);
    EXPECT_FLOAT_EQ((IntColor{100, 200, 50, 0}.getSaturation()), 150.0f);
    IntColor spread{100, 200, 50, 9};
    spread.setSaturation(30.0f);
    EXPECT_EQ(spread.r, 10);
    EXPECT_EQ(spread.g, 30);
    EXPECT_EQ(spread.b, 0);
    EXPECT_EQ(spread.a, 9);
    IntColor bright{250, 250, 10, 0};
    bright.setLuminosity(250.0f);
    EXPECT_LE(bright.r, 255);
    EXPECT_LE(bright.b, 255);
    EXPECT_GE(bright.b, 0);
    IntColor backdrop{10, 20, 30, 255};
    const IntColor translucent{200, 100, 0, 128};
    backdrop.compose(translucent, translucent);
    EXPECT_EQ(backdrop.a, 255);
    IntColor clear{5, 5, 5, 0};
    clear.compose(IntColor{9, 9, 9, 0}, IntColor{9, 9, 9, 0});
    EXPECT_EQ(clear.r, 0);
    EXPECT_EQ(clear.a, 0);
}

}  // namespace
}  // namespace brelo
