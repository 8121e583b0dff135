#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Vector2i.h"
#include "brelo/image/PlainImageInner.h"
#include "tests/brelo/image/ImageTestSupport.h"

namespace brelo {
namespace {

using test::makeRgbaImage;
using test::pixelOf;
using Pixel = std::vector<uint8_t>;
using Points = std::vector<std::pair<int32_t, int32_t>>;

Points tracedLine(const Vector& from, const Vector& to, bool fourConnected, int32_t stopAfter = -1) {
    PlainImageInner<true> image(1, 1, PixelDataFormat::RGBA8bit);
    Points points;
    const PlainImageInnerBase::PointCallback collect = [&](int32_t x, int32_t y) {
        points.emplace_back(x, y);
        return static_cast<int32_t>(points.size()) == stopAfter ? -1 : 0;
    };
    if (fourConnected) {
        image.traceLineFourConnected(from, to, collect);
    } else {
        image.traceLine(from, to, collect);
    }
    return points;
}

TEST(RasterDrawingTest, LineTracing) {
    EXPECT_EQ(tracedLine(Vector(0, 0), Vector(3, 1), false), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(tracedLine(Vector(2, 2), Vector(2, 2), false), (Points{{2, 2}}));
    EXPECT_EQ(tracedLine(Vector(0, 3), Vector(1, 0), false), (Points{{0, 3}, {0, 2}, {1, 1}, {1, 0}}));
    EXPECT_EQ(tracedLine(Vector(0, 0), Vector(2, 2), true), (Points{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}));
    EXPECT_EQ(tracedLine(Vector(0, 0), Vector(5, 5), false, 1), (Points{{0, 0}}));

    PlainImageInner<true> image(1, 1, PixelDataFormat::RGBA8bit);
    std::vector<std::pair<Vector2i, Vector2i>> segments;
    image.traceLineSegments(Vector2i(0, 0), Vector2i(2, 0), [&](Vector2i previous, Vector2i point) {
        segments.emplace_back(previous, point);
        return 0;
    });
    const std::vector<std::pair<Vector2i, Vector2i>> expected = {
        {{0, 0}, {0, 0}}, {{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}};
    EXPECT_EQ(segments, expected);

    PlainImageInner<true> gray(1, 1, PixelDataFormat::Gray8bit);
    EXPECT_THROW(gray.traceLine(Vector(0, 0), Vector(1, 1), [](int32_t, int32_t) { return 0; }), Exception);
    EXPECT_THROW(image.traceLine(Vector(0, 0), Vector(1, 1), PlainImageInnerBase::PointCallback()),
                 std::bad_function_call);
}

// Coordinates no 32-bit integer holds count as the smallest one; an extent that none holds traces nothing.
TEST(RasterDrawingTest, LinesWithEndsBeyondTheIntegers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        Vector from;
        Vector to;
        Points expected;
    };
    const Case cases[] = {
        {"NaN end", Vector(0, 0), Vector(nan, 0), {}},
        {"NaN start and end", Vector(nan, nan), Vector(nan, nan), {}},
        {"infinite end", Vector(0, 0), Vector(0, inf), {}},
        {"extent past 32 bits", Vector(0, 0), Vector(3e9f, 1), {}},
        {"one point far out", Vector(3e9f, -3e9f), Vector(3e9f, -3e9f), {{kLowest, kLowest}}},
        {"row far below", Vector(0, 3e9f), Vector(3, 3e9f), {{0, kLowest}, {1, kLowest}, {2, kLowest}, {3, kLowest}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tracedLine(c.from, c.to, false), c.expected);
        EXPECT_EQ(tracedLine(c.from, c.to, true), c.expected);
    }

    // Discs whose centre or diameter is no integer, or whose span ends pass the 32-bit range, leave
    // the image alone.
    const Vector discs[][2] = {{Vector(nan, 4), Vector(5, 0)},
                               {Vector(4, nan), Vector(5, 0)},
                               {Vector(4, 4), Vector(nan, 0)},
                               {Vector(4, 4), Vector(-inf, 0)},
                               {Vector(3e9f, 4), Vector(5, 0)},
                               {Vector(-2147483520.0f, 4), Vector(1000, 0)}};
    for (const auto& disc : discs) {
        SCOPED_TRACE(testing::Message() << disc[0].x << "," << disc[0].y << " " << disc[1].x);
        auto canvas = makeRgbaImage(9, 9, [](int32_t, int32_t) { return Pixel{0, 0, 0, 0}; });
        canvas->fillCircle(disc[0].x, disc[0].y, disc[1].x, Color(255, 255, 255, 255));
        for (int32_t y = 0; y < 9; ++y) {
            for (int32_t x = 0; x < 9; ++x) {
                ASSERT_EQ(pixelOf(*canvas, x, y)[3], 0) << x << "," << y;
            }
        }
    }
}

TEST(RasterDrawingTest, CircleTracing) {
    PlainImageInner<true> image(1, 1, PixelDataFormat::RGBA8bit);
    Points points;
    image.traceCircle(Vector2i(5, 5), 1, [&](int32_t x, int32_t y) {
        points.emplace_back(x, y);
        return 0;
    });
    EXPECT_EQ(points, Points(8, {5, 5}));
    points.clear();
    image.traceCircle(Vector2i(5, 5), 2, [&](int32_t x, int32_t y) {
        points.emplace_back(x, y);
        return 0;
    });
    ASSERT_FALSE(points.empty());
    for (const auto& [x, y] : points) {
        EXPECT_TRUE(x >= 5 && x <= 6 && y >= 5 && y <= 6) << x << "," << y;
    }
    points.clear();
    image.traceCircle(Vector2i(5, 5), 9, [&](int32_t x, int32_t y) {
        points.emplace_back(x, y);
        return -1;
    });
    EXPECT_EQ(points.size(), 1u);
}

TEST(RasterDrawingTest, DrawersAndFillers) {
    auto image = makeRgbaImage(6, 6, [](int32_t, int32_t) { return Pixel{0, 0, 0, 255}; });
    image->drawLine(Vector2i(-2, 1), Vector2i(8, 1), Color(255, 0, 0, 128), false);
    EXPECT_EQ(pixelOf(*image, 0, 1)[3], 255);
    EXPECT_EQ(pixelOf(*image, 5, 1)[0], 128);
    image->drawLine(Vector2i(0, 2), Vector2i(5, 2), Color(255, 0, 0, 128), true);
    EXPECT_EQ(pixelOf(*image, 3, 2), (Pixel{255, 0, 0, 128}));
    image->drawLineElement(Vector2i(0, 0), Vector2i(5, 5), ColorElementType::G, 77);
    EXPECT_EQ(pixelOf(*image, 4, 4)[1], 77);
    EXPECT_EQ(pixelOf(*image, 4, 3)[1], 0);

    const uint8_t color[4] = {200, 100, 0, 128};
    auto clear = makeRgbaImage(3, 1, [](int32_t, int32_t) { return Pixel{0, 0, 0, 0}; });
    clear->fillSpan(-5, 1, 0, color);
    // Over a transparent pixel the colour comes through at its own alpha.
    EXPECT_EQ(pixelOf(*clear, 0, 0), (Pixel{200, 100, 0, 128}));
    EXPECT_EQ(pixelOf(*clear, 2, 0), (Pixel{0, 0, 0, 0}));
    clear->fillSpan(0, 2147483647, 0, color);
    EXPECT_EQ(pixelOf(*clear, 2, 0), (Pixel{0, 0, 0, 0}));
    clear->fillSpanElement(1, 9, 0, ColorElementType::B, 9);
    EXPECT_EQ(pixelOf(*clear, 2, 0)[2], 9);

    // Overlapping spans of a translucent disc blend more than once.
    auto canvas = makeRgbaImage(9, 9, [](int32_t, int32_t) { return Pixel{0, 0, 0, 0}; });
    canvas->fillCircle(4.0f, 4.0f, 5.0f, Color(255, 255, 255, 100));
    EXPECT_GT(pixelOf(*canvas, 4, 4)[3], 100);
    EXPECT_EQ(pixelOf(*canvas, 0, 0)[3], 0);
    auto disc = makeRgbaImage(9, 9, [](int32_t, int32_t) { return Pixel{0, 0, 0, 0}; });
    disc->fillCircleElement(Vector2i(4, 4), 5, ColorElementType::A, 255);
    int covered = 0;
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 9; ++x) {
            const bool inside = pixelOf(*disc, x, y)[3] == 255;
            covered += inside ? 1 : 0;
            if (inside) {
                EXPECT_LE((x - 4) * (x - 4) + (y - 4) * (y - 4), 8) << x << "," << y;
            }
        }
    }
    EXPECT_GE(covered, 13);
}

TEST(RasterDrawingTest, PolygonFill) {
    const std::vector<Vector> square = {Vector(0, 0), Vector(4, 0), Vector(4, 4), Vector(0, 4), Vector(0, 0)};
    for (const bool includeRight : {false, true}) {
        SCOPED_TRACE(includeRight);
        auto image = makeRgbaImage(6, 6, [](int32_t, int32_t) { return Pixel{0, 0, 0, 0}; });
        image->fillPolygonElement(square, ColorElementType::A, 255, includeRight);
        for (int32_t y = 0; y < 6; ++y) {
            for (int32_t x = 0; x < 6; ++x) {
                const bool expected = y < 4 && x < (includeRight ? 5 : 4);
                EXPECT_EQ(pixelOf(*image, x, y)[3], expected ? 255 : 0) << x << "," << y;
            }
        }
    }
    // A triangle narrows row by row; a polygon reaching outside the image is clipped.
    auto image = makeRgbaImage(4, 4, [](int32_t, int32_t) { return Pixel{0, 0, 0, 0}; });
    image->fillPolygonElement({Vector(-2, -2), Vector(8, -2), Vector(-2, 8), Vector(-2, -2)}, ColorElementType::R, 1,
                              false);
    EXPECT_EQ(pixelOf(*image, 0, 0)[0], 1);
    EXPECT_EQ(pixelOf(*image, 3, 3)[0], 0);
    EXPECT_EQ(pixelOf(*image, 2, 0)[0], 1);
    image->fillPolygonElement({Vector(1, 1)}, ColorElementType::R, 9, false);
    EXPECT_EQ(pixelOf(*image, 1, 1)[0], 1);
}

}  // namespace
}  // namespace brelo
