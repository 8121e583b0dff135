#include "brelo/image/ImageResampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace brelo {
namespace {

using Words = std::vector<uint32_t>;

uint32_t byteOf(uint32_t word, int c) {
    return (word >> (8 * c)) & 0xFF;
}

Words patterned(int count) {
    Words words(static_cast<size_t>(count));
    uint32_t state = 12345;
    for (uint32_t& word : words) {
        state = state * 1103515245u + 12345u;
        word = state;
    }
    return words;
}

// The exact area average of a (sw × sh) → (dw × dh) shrink in doubles, stored orientation as given.
double referenceAverage(const Words& src, int sL, int sR, int dL, int dR, int x, int y, int c) {
    const double fx = static_cast<double>(sL) / dL;
    const double fy = static_cast<double>(sR) / dR;
    double sum = 0.0;
    double area = 0.0;
    for (int r = static_cast<int>(y * fy); r < sR && r < (y + 1) * fy; ++r) {
        const double h = std::min<double>(r + 1, (y + 1) * fy) - std::max<double>(r, y * fy);
        for (int k = static_cast<int>(x * fx); k < sL && k < (x + 1) * fx; ++k) {
            const double w = std::min<double>(k + 1, (x + 1) * fx) - std::max<double>(k, x * fx);
            sum += w * h * byteOf(src[static_cast<size_t>(r * sL + k)], c);
            area += w * h;
        }
    }
    return sum / area;
}

TEST(ImageResamplerTest, AreaAveragesMatchTheExactMean) {
    const Words src = {0x04030201u, 0x08070605u, 0x0C0B0A09u, 0x100F0E0Du, 0x14131211u, 0x18171615u,
                       0x1C1B1A19u, 0x201F1E1Du, 0x24232221u, 0x28272625u, 0x2C2B2A29u, 0x302F2E2Du,
                       0x34333231u, 0x38373635u, 0x3C3B3A39u, 0x403F3E3Du};
    Words dst(4, 0);
    ASSERT_TRUE(ImageResampler::resample(dst.data(), src.data(), 2, 2, 4, 4, false, 0));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            for (int c = 0; c < 4; ++c) {
                const uint32_t sum = byteOf(src[static_cast<size_t>(2 * y * 4 + 2 * x)], c) +
                                     byteOf(src[static_cast<size_t>(2 * y * 4 + 2 * x + 1)], c) +
                                     byteOf(src[static_cast<size_t>((2 * y + 1) * 4 + 2 * x)], c) +
                                     byteOf(src[static_cast<size_t>((2 * y + 1) * 4 + 2 * x + 1)], c);
                EXPECT_EQ(byteOf(dst[static_cast<size_t>(y * 2 + x)], c), sum / 4);
            }
        }
    }
    // Footprints of 1.5 and other fractions: within one step of the exact mean.
    for (const auto& [sw, sh, dw, dh] : {std::array<int, 4>{3, 3, 2, 2}, std::array<int, 4>{37, 53, 11, 20},
                                         std::array<int, 4>{64, 40, 33, 17}}) {
        SCOPED_TRACE(testing::Message() << sw << "x" << sh << " to " << dw << "x" << dh);
        const Words source = patterned(sw * sh);
        Words out(static_cast<size_t>(dw * dh), 0);
        ASSERT_TRUE(ImageResampler::resample(out.data(), source.data(), dw, dh, sw, sh, false, 0));
        const int sL = std::min(sw, sh);
        const int sR = std::max(sw, sh);
        const int dL = std::min(dw, dh);
        const int dR = std::max(dw, dh);
        for (int y = 0; y < dR; ++y) {
            for (int x = 0; x < dL; ++x) {
                for (int c = 0; c < 4; ++c) {
                    const double expected = referenceAverage(source, sL, sR, dL, dR, x, y, c);
                    EXPECT_NEAR(byteOf(out[static_cast<size_t>(y * dL + x)], c), expected, 1.01);
                }
            }
        }
    }
}

TEST(ImageResamplerTest, SampledAxisNearestAndLinear) {
    // 10 × 1000 to 5 × 2000: the width is averaged, the height sampled.
    const int sw = 10;
    const int sh = 1000;
    Words src(static_cast<size_t>(sw * sh));
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            src[static_cast<size_t>(y * sw + x)] = static_cast<uint32_t>((y % 200) | (x * 20) << 8) | 0xFF000000u;
        }
    }
    Words nearest(5 * 2000, 0);
    ASSERT_TRUE(ImageResampler::resample(nearest.data(), src.data(), 5, 2000, sw, sh, false, 0));
    const int64_t s = int64_t{1000} * ImageResampler::kUnit / 2000;
    for (int y : {0, 1, 2, 3, 999, 1998, 1999}) {
        const int64_t row = (y * s + s / 2) / ImageResampler::kUnit;
        EXPECT_EQ(byteOf(nearest[static_cast<size_t>(y * 5)], 0), static_cast<uint32_t>(row % 200)) << y;
        EXPECT_EQ(byteOf(nearest[static_cast<size_t>(y * 5 + 2)], 1), (80u + 100u) / 2) << y;
    }
    Words linear(5 * 2000, 0);
    ASSERT_TRUE(ImageResampler::resample(linear.data(), src.data(), 5, 2000, sw, sh, true, 0));
    EXPECT_EQ(byteOf(linear[0], 0), 0u);
    EXPECT_EQ(byteOf(linear[static_cast<size_t>(1999 * 5)], 0), 999u % 200);
    // Row 3 lies three quarters of the way from source row 1 to row 2... centre 1.75 − 0.5.
    EXPECT_EQ(byteOf(linear[static_cast<size_t>(3 * 5)], 0), 1u);
    EXPECT_EQ(byteOf(linear[static_cast<size_t>(4 * 5)], 0), 1u);
    EXPECT_EQ(byteOf(linear[static_cast<size_t>(5 * 5)], 0), 2u);
}

TEST(ImageResamplerTest, TurnsRefusalsAndBands) {
    const Words src = {1, 2, 3, 4};
    Words dst(4, 0);
    ASSERT_TRUE(ImageResampler::resample(dst.data(), src.data(), 2, 2, 2, 2, false, 2));
    EXPECT_EQ(dst, (Words{4, 3, 2, 1}));
    // Rows run down the screen: a quarter turn counter-clockwise puts the right column on top.
    ASSERT_TRUE(ImageResampler::resample(dst.data(), src.data(), 2, 2, 2, 2, false, 1));
    EXPECT_EQ(dst, (Words{2, 4, 1, 3}));
    ASSERT_TRUE(ImageResampler::resample(dst.data(), src.data(), 2, 2, 2, 2, false, 3));
    EXPECT_EQ(dst, (Words{3, 1, 4, 2}));
    // Turned and shrunk in one pass: each output pixel averages the turned 2 × 2 block.
    const Words big = patterned(16);
    Words turned(4, 0);
    ASSERT_TRUE(ImageResampler::resample(turned.data(), big.data(), 2, 2, 4, 4, false, 1));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            for (int c = 0; c < 4; ++c) {
                uint32_t sum = 0;
                for (int r = 2 * x; r < 2 * x + 2; ++r) {
                    for (int k = 2 * (1 - y); k < 2 * (1 - y) + 2; ++k) {
                        sum += byteOf(big[static_cast<size_t>(r * 4 + k)], c);
                    }
                }
                EXPECT_EQ(byteOf(turned[static_cast<size_t>(y * 2 + x)], c), sum / 4) << x << "," << y;
            }
        }
    }

    Words untouched(9, 7);
    EXPECT_FALSE(ImageResampler::resample(untouched.data(), src.data(), 3, 3, 2, 2, false, 0));
    EXPECT_EQ(untouched, Words(9, 7));
    EXPECT_FALSE(ImageResampler::resample(nullptr, src.data(), 1, 1, 2, 2, false, 0));
    EXPECT_FALSE(ImageResampler::shrinkBoth(untouched.data(), src.data(), 3, 1, 2, 2, 0));
    // Nothing to sample from: pixels left unwritten are no result. Nothing to write is done at once.
    struct EmptyCase {
        const char* name;
        int dstWidth, dstHeight, srcWidth, srcHeight;
        bool linear;
        bool expected;
    };
    const EmptyCase emptyCases[] = {
        {"source without rows, width shrinks", 2, 3, 4, 0, false, false},
        {"source without rows, width shrinks linearly", 2, 3, 4, 0, true, false},
        {"source without columns, height shrinks", 3, 2, 0, 4, false, false},
        {"source without columns, height shrinks linearly", 3, 2, 0, 4, true, false},
        {"empty destination", 0, 2, 2, 2, false, true},
        {"both empty", 0, 0, 0, 0, false, true},
    };
    for (const EmptyCase& c : emptyCases) {
        SCOPED_TRACE(c.name);
        Words target(9, 7);
        EXPECT_EQ(ImageResampler::resample(target.data(), src.data(), c.dstWidth, c.dstHeight, c.srcWidth,
                                           c.srcHeight, c.linear, 0),
                  c.expected);
        EXPECT_EQ(target, Words(9, 7));
    }

    // Few destination rows: only the last thread works; the same result as one band.
    const Words source = patterned(40 * 6);
    Words threaded(20 * 3, 0);
    Words single(20 * 3, 0);
    ASSERT_TRUE(ImageResampler::resample(threaded.data(), source.data(), 20, 3, 40, 6, false, 0));
    ImageResampler::areaAverageBand(single.data(), source.data(), 3, 20, 6, 40, 20, 0, 0);
    EXPECT_EQ(threaded, single);
    // A landscape pair addresses rows of length dstHeight: the first row holds 3 pixels.
    Words band(20 * 3, 0);
    ImageResampler::areaAverageBand(band.data(), source.data(), 3, 20, 6, 40, 1, 0, 0);
    EXPECT_EQ(Words(band.begin(), band.begin() + 3), Words(single.begin(), single.begin() + 3));
    EXPECT_EQ(band[3], 0u);
}

}  // namespace
}  // namespace brelo
