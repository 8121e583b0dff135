#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/widget/HistogramGraph.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

constexpr Color kRed(255, 0, 0, 255);
constexpr Color kGreen(0, 255, 0, 255);
constexpr Color kBlue(0, 0, 255, 255);

// The image pixel of column (height step) i and row r.
std::vector<uint8_t> imagePixel(const HistogramGraph& graph, int i, int r) {
    const PlainImageInner<true>* image = graph.getImage();
    const int width = static_cast<int>(image->getSize().x);
    const uint8_t* pixels = image->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    const uint8_t* p = pixels + (r * width + i) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The number of opaque columns in row r.
int barLength(const HistogramGraph& graph, int r) {
    const int width = static_cast<int>(graph.getImage()->getSize().x);
    int n = 0;
    while (n < width && imagePixel(graph, n, r)[3] == 255) {
        ++n;
    }
    for (int i = n; i < width; ++i) {
        EXPECT_EQ(imagePixel(graph, i, r), (std::vector<uint8_t>{0, 0, 0, 0})) << "row " << r << " column " << i;
    }
    return n;
}

using HistogramGraphTest = BasicControlDrawTest;

TEST_F(HistogramGraphTest, BarsAreScaledToTheLargestCountInRange) {
    HistogramGraph graph(1, 30.0f, 80.0f);
    graph.setMinimumBin(0);
    graph.setMaximumBin(1);
    EXPECT_EQ(graph.getImage(), nullptr);
    // Bin -1 lies outside the range: it neither draws nor counts toward the maximum; a
    // negative count draws nothing.
    graph.setHistogram({{{{0, 50.0f}, {1, 100.0f}, {-1, 1000.0f}, {2, 1000.0f}}, kRed}});
    ASSERT_NE(graph.getImage(), nullptr);
    EXPECT_FLOAT_EQ(graph.getImage()->getSize().x, 80.0f);
    EXPECT_FLOAT_EQ(graph.getImage()->getSize().y, 2.0f);
    EXPECT_NE(graph.getTexture(), nullptr);
    EXPECT_EQ(barLength(graph, 0), 40);
    EXPECT_EQ(barLength(graph, 1), 80);
    EXPECT_EQ(imagePixel(graph, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));

    // The image keeps its size; a second histogram replaces the bars.
    graph.setSize(30.0f, 10.0f, true);
    graph.setHistogram({{{{0, -5.0f}, {1, 0.0f}}, kRed}});
    EXPECT_FLOAT_EQ(graph.getImage()->getSize().x, 80.0f);
    EXPECT_EQ(barLength(graph, 0), 0);
    EXPECT_EQ(barLength(graph, 1), 0);
    graph.setHistogram({});
    EXPECT_EQ(barLength(graph, 1), 0);
}

TEST_F(HistogramGraphTest, ChannelsAddAndSaturate) {
    struct Case {
        const char* name;
        std::vector<Color> colors;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"red and green", {kRed, kGreen}, {255, 255, 0, 255}},
        {"red, green and blue", {kRed, kGreen, kBlue}, {255, 255, 255, 255}},
        // 200 + 200 wraps to 144 in 8 bits; the bar stays at full red instead.
        {"two strong reds", {Color(200, 0, 0, 255), Color(200, 10, 0, 255)}, {255, 10, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistogramGraph graph(1, 30.0f, 10.0f);
        graph.setMinimumBin(0);
        graph.setMaximumBin(0);
        std::vector<HistogramChannel> channels;
        for (const Color& color : c.colors) {
            channels.push_back({{{0, 7.0f}}, color});
        }
        graph.setHistogram(channels);
        EXPECT_EQ(imagePixel(graph, 9, 0), c.expected);
    }
}

TEST_F(HistogramGraphTest, NonFiniteCountsCountAsNothing) {
    HistogramGraph graph(1, 30.0f, 10.0f);
    graph.setMinimumBin(0);
    graph.setMaximumBin(2);
    graph.setHistogram({{{{0, std::numeric_limits<float>::quiet_NaN()},
                          {1, std::numeric_limits<float>::infinity()},
                          {2, 4.0f}},
                         kGreen}});
    EXPECT_EQ(barLength(graph, 0), 0);
    EXPECT_EQ(barLength(graph, 1), 0);
    EXPECT_EQ(barLength(graph, 2), 10);
}

TEST_F(HistogramGraphTest, NoRoomGivesNoImageAndDrawsNothing) {
    // A range ending below its start, and a graph without height, used to make an image of
    // zero or negative size.
    HistogramGraph reversed(1, 30.0f, 10.0f);
    reversed.setMinimumBin(5);
    reversed.setMaximumBin(3);
    reversed.setHistogram({{{{4, 1.0f}}, kRed}});
    EXPECT_EQ(reversed.getImage(), nullptr);
    EXPECT_EQ(reversed.getTexture(), nullptr);
    reversed.drawWithCache();

    HistogramGraph flat(1, 30.0f, 0.0f);
    flat.setMinimumBin(0);
    flat.setMaximumBin(3);
    flat.setHistogram({{{{1, 1.0f}}, kRed}});
    EXPECT_EQ(flat.getImage(), nullptr);
    flat.drawWithCache();
    EXPECT_EQ(pixelAt(5, 5), (std::vector<uint8_t>{0, 0, 0, 0}));

    // Once there is room, the next histogram makes the image.
    flat.setSize(30.0f, 12.0f, true);
    flat.setHistogram({{{{1, 1.0f}}, kRed}});
    ASSERT_NE(flat.getImage(), nullptr);
    EXPECT_EQ(barLength(flat, 1), 12);
}

TEST_F(HistogramGraphTest, BinsRunLeftToRightAndCountsUpFromTheBottom) {
    // Four bins of 8 points across, 40 points high.
    HistogramGraph graph(1, 32.0f, 40.0f);
    graph.setMinimumBin(0);
    graph.setMaximumBin(3);
    graph.setHistogram({{{{0, 100.0f}, {1, 50.0f}, {2, 100.0f}}, kRed},
                        {{{0, 100.0f}, {2, 100.0f}}, kGreen},
                        {{{0, 100.0f}}, kBlue}});
    graph.drawWithCache();
    auto rgb = [](int x, int y) {
        std::vector<uint8_t> pixel = pixelAt(x, y);
        pixel.resize(3);
        return pixel;
    };
    const std::vector<uint8_t> white{255, 255, 255};
    const std::vector<uint8_t> red{255, 0, 0};
    const std::vector<uint8_t> yellow{255, 255, 0};
    const std::vector<uint8_t> none{0, 0, 0};
    EXPECT_EQ(rgb(4, 1), white);
    EXPECT_EQ(rgb(4, 38), white);
    EXPECT_EQ(rgb(12, 38), red);
    EXPECT_EQ(rgb(12, 21), red);
    EXPECT_EQ(rgb(12, 18), none);
    EXPECT_EQ(rgb(20, 2), yellow);
    EXPECT_EQ(rgb(28, 38), none);

    // Bars drawn at a lower alpha let the surface show through.
    GlState::getInstance()->clear(GlState::kClearColor);
    graph.setBarAlpha(128);
    graph.drawWithCache();
    const std::vector<uint8_t> half = rgb(4, 20);
    for (uint8_t channel : half) {
        EXPECT_NEAR(channel, 128, 2);
    }
}

TEST_F(HistogramGraphTest, CurvesRunInUnitCoordinatesWithYUp) {
    HistogramGraph graph(1, 40.0f, 40.0f);
    graph.setCurve(3, Polyline({Vector(0.0f, 0.0f), Vector(1.0f, 1.0f)}), kBlue);
    graph.setCurve(3, Polyline({Vector(0.0f, 0.0f), Vector(1.0f, 1.0f)}), kGreen);
    ASSERT_EQ(graph.getCurves().size(), 1u);
    graph.drawWithCache();
    auto touched = [](int x, int y) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const std::vector<uint8_t> pixel = pixelAt(x + dx, y + dy);
                if (pixel[1] > 200 && pixel[0] < 50 && pixel[2] < 50) {
                    return true;
                }
            }
        }
        return false;
    };
    // Bottom-left to top-right: (10, 30) and (30, 10) lie on it, (10, 10) and (30, 30) do not.
    EXPECT_TRUE(touched(10, 30));
    EXPECT_TRUE(touched(20, 20));
    EXPECT_TRUE(touched(30, 10));
    EXPECT_FALSE(touched(10, 10));
    EXPECT_FALSE(touched(30, 30));
}

}  // namespace
}  // namespace brelo::test

namespace brelo::test {
namespace {

TEST_F(HistogramGraphTest, AFrameIsDrawnAroundTheReferenceComponent) {
    Color frameColor;
    ThemeValueTable::getInstance()->getColor(frameColor, HistogramGraph::kThemeReferenceFrameColor);
    if (frameColor.a == 0) {
        GTEST_SKIP() << "the theme's frame colour is transparent";
    }
    // The reference lies 10 points right of and below the graph's corner, 30 × 20.
    Control reference;
    reference.setPosition(15.0f, 15.0f, false);
    reference.setSize(30.0f, 20.0f, false);
    HistogramGraph graph(1, 60.0f, 60.0f);
    graph.setPosition(5.0f, 5.0f, false);
    graph.setReferenceComponent(&reference);
    {
        MatrixStackScope scope;
        GlState::getInstance()->getMatrixStack()->translate(-5.0f, -5.0f);
        graph.drawWithCache();
    }
    auto drawn = [](int x, int y) {
        const std::vector<uint8_t> p = pixelAt(x, y);
        return p[0] > 0 || p[1] > 0 || p[2] > 0 || p[3] > 0;
    };
    // A one-pixel line on an integer edge may land on either pixel beside it.
    auto near = [&](int x, int y) {
        for (int d = -1; d <= 1; ++d) {
            if (drawn(x + d, y) || drawn(x, y + d)) {
                return true;
            }
        }
        return false;
    };
    // The frame runs from (10, 10) to (40, 30) in the graph, the same on the surface.
    EXPECT_TRUE(near(25, 10));
    EXPECT_TRUE(near(25, 30));
    EXPECT_TRUE(near(10, 20));
    EXPECT_TRUE(near(40, 20));
    EXPECT_FALSE(drawn(25, 20));
    EXPECT_FALSE(drawn(50, 50));
}

}  // namespace
}  // namespace brelo::test
