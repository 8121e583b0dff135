#include "brelo/geometry/PolylineUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "brelo/geometry/Polyline.h"
#include "tests/brelo/geometry/TestValues.h"

using brelo::Polyline;
using brelo::removeCollinearPoints;
using brelo::simplifyOutline;
using brelo::Vector;
using brelo::testing::kNaN;

namespace {

constexpr int kTableSize = 256;

std::array<uint8_t, kTableSize> writeTable(const Polyline& graph, uint8_t fill = 0xAA) {
    std::array<uint8_t, kTableSize> table;
    table.fill(fill);
    graph.writeLookupTable(0, 1, table.data());
    return table;
}

// Every sample written exactly once: the same bytes whatever the table held before.
void expectEverySampleWritten(const Polyline& graph) {
    EXPECT_EQ(writeTable(graph, 0x00), writeTable(graph, 0xFF));
}

std::vector<Vector> clip(const std::vector<Vector>& graph, float minY, float maxY) {
    Polyline out({{9, 9}});
    Polyline(std::vector<Vector>(graph)).clipToBand(minY, maxY, &out);
    std::vector<Vector> points = out.getPoints();
    points.erase(points.begin());
    return points;
}

}  // namespace

TEST(PolylineUtilTest, MaxPointSpacing) {
    EXPECT_EQ(5.0f, Polyline({{0, 0}, {3, 4}, {3, 5}}).getMaxPointSpacing());
    EXPECT_EQ(-1.0f, Polyline({{1, 1}}).getMaxPointSpacing());
    EXPECT_EQ(-1.0f, Polyline().getMaxPointSpacing());
    Polyline closed({{0, 0}, {1, 0}, {1, 1}});
    closed.setIsLoop(true);
    EXPECT_EQ(1.0f, closed.getMaxPointSpacing());
}

TEST(PolylineUtilTest, ValueAtX) {
    const Polyline graph({{0, 0}, {0.5f, 0.2f}, {0.5f, 0.8f}, {1, 1}});
    struct Case {
        float x;
        bool found;
        float y;
    };
    const Case cases[] = {
        {0.5f, true, 0.5f},    // the middle of a vertical step
        {0.25f, true, 0.1f},
        {0.75f, true, 0.9f},
        {0.0f, true, 0.0f},
        {1.0f, true, 1.0f},
        {1.5f, false, 0},
        {-0.1f, false, 0},
        {kNaN, false, 0},
    };
    for (const Case& c : cases) {
        float y = 42;
        EXPECT_EQ(c.found, graph.getValueAtX(c.x, &y)) << c.x;
        EXPECT_NEAR(c.found ? c.y : 42.0f, y, 1e-6f) << c.x;
    }
    float y = 42;
    EXPECT_FALSE(Polyline().getValueAtX(0.5f, &y));
    EXPECT_FALSE(Polyline({{0.5f, 0.3f}}).getValueAtX(0.5f, &y));
    EXPECT_EQ(42.0f, y);
}

TEST(PolylineUtilTest, LookupTableOfADiagonal) {
    const std::array<uint8_t, kTableSize> table = writeTable(Polyline({{0, 0}, {1, 1}}));
    for (int k = 0; k < kTableSize; ++k) {
        EXPECT_EQ(255 - k, table[static_cast<size_t>(k)]) << k;
    }
    // Every fourth byte from byte 2; the rest untouched.
    std::vector<uint8_t> interleaved(kTableSize * 4, 0xAA);
    Polyline({{0, 0}, {1, 1}}).writeLookupTable(2, 4, interleaved.data());
    for (int k = 0; k < kTableSize * 4; ++k) {
        EXPECT_EQ(k % 4 == 2 ? 255 - k / 4 : 0xAA, interleaved[static_cast<size_t>(k)]) << k;
    }
}

TEST(PolylineUtilTest, LookupTableSpecialGraphs) {
    // 127.5 goes to 128, and 255 - 128 = 127.
    std::array<uint8_t, kTableSize> table = writeTable(Polyline({{0.5f, 0.5f}}));
    for (uint8_t byte : table) {
        EXPECT_EQ(127, byte);
    }
    // A vertical step exactly at sample 51 (x = 0.2) reads as its middle.
    table = writeTable(Polyline({{0, 0}, {0.2f, 0.2f}, {0.2f, 0.8f}, {1, 1}}));
    EXPECT_EQ(255, table[0]);
    EXPECT_EQ(205, table[50]);
    EXPECT_EQ(127, table[51]);
    EXPECT_EQ(51, table[52]);
    EXPECT_EQ(0, table[255]);
    // Left of the first point the first y, right of the last the last y; values are clamped.
    table = writeTable(Polyline({{0.5f, 0.3f}, {0.6f, 1.7f}}));
    EXPECT_EQ(178, table[0]);
    EXPECT_EQ(178, table[127]);
    EXPECT_EQ(0, table[200]);
    EXPECT_EQ(0, table[255]);
    // Nothing is written for no points.
    for (uint8_t fill : {0x00, 0x11}) {
        std::array<uint8_t, kTableSize> untouched;
        untouched.fill(fill);
        EXPECT_EQ(writeTable(Polyline(), fill), untouched);
    }

    expectEverySampleWritten(Polyline({{0, 0}, {0.2f, 0.2f}, {0.2f, 0.8f}, {0.2f, 0.1f}, {1, 1}}));
    expectEverySampleWritten(Polyline({{0.3f, 0.2f}, {0.1f, 0.9f}, {0.7f, 0.4f}}));  // x never falls back
    expectEverySampleWritten(Polyline({{-1, -1}, {2, 2}}));
    expectEverySampleWritten(Polyline({{0, kNaN}, {kNaN, 0.5f}, {1, 1}}));
}

TEST(PolylineUtilTest, LookupTableOfRandomGraphs) {
    std::mt19937 random(555);
    std::uniform_real_distribution<float> unit(-0.1f, 1.1f);
    for (int round = 0; round < 100; ++round) {
        std::vector<Vector> points(static_cast<size_t>(1 + round % 12));
        for (Vector& p : points) {
            // Snap some x to samples so that vertical steps land on them.
            const float x = unit(random);
            p = {round % 3 == 0 ? std::round(x * 255.0f) / 255.0f : x, unit(random)};
        }
        std::sort(points.begin(), points.end(), [](const Vector& a, const Vector& b) { return a.x < b.x; });
        expectEverySampleWritten(Polyline(std::move(points)));
    }
}

TEST(PolylineUtilTest, ClipToBand) {
    EXPECT_EQ((std::vector<Vector>{{0.25f, 0.25f}, {0.75f, 0.75f}}), clip({{0, 0}, {1, 1}}, 0.25f, 0.75f));
    EXPECT_EQ((std::vector<Vector>{{0.25f, 0.75f}, {0.75f, 0.25f}}), clip({{0, 1}, {1, 0}}, 0.25f, 0.75f));
    // A vertical step meets the edge it comes from first.
    EXPECT_EQ((std::vector<Vector>{{0.5f, 0.25f}, {0.5f, 0.75f}}), clip({{0.5f, 0}, {0.5f, 1}}, 0.25f, 0.75f));
    EXPECT_EQ((std::vector<Vector>{{0.5f, 0.75f}, {0.5f, 0.25f}}), clip({{0.5f, 1}, {0.5f, 0}}, 0.25f, 0.75f));
    // A point on an edge counts as a point and as a crossing.
    EXPECT_EQ((std::vector<Vector>{{0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.25f}, {1, 0.5f}}),
              clip({{0, 0}, {0.5f, 0.25f}, {1, 0.5f}}, 0.25f, 0.75f));
    EXPECT_EQ((std::vector<Vector>{{0.1f, 0.5f}, {0.9f, 0.6f}}), clip({{0.1f, 0.5f}, {0.9f, 0.6f}}, 0.25f, 0.75f));
    EXPECT_EQ((std::vector<Vector>{{0.3f, 0.5f}}), clip({{0.3f, 0.5f}}, 0.25f, 0.75f));
    EXPECT_TRUE(clip({{0.3f, 0.9f}}, 0.25f, 0.75f).empty());
    EXPECT_TRUE(clip({}, 0.25f, 0.75f).empty());
}

TEST(PolylineUtilTest, CollinearPoints) {
    struct Case {
        std::vector<Vector> ring;
        std::vector<Vector> expected;
    };
    const Case cases[] = {
        {{{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, {{2, 0}, {2, 2}, {0, 2}, {0, 0}}},
        {{{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {2, 0}}},
        {{{3, 3}, {3, 3}, {3, 3}}, {{3, 3}, {3, 3}}},  // nothing survives: first and last
        {{{1, 1}, {2, 2}}, {{1, 1}, {2, 2}}},
        {{{4, 4}}, {{4, 4}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Vector> out{{9, 9}};
        removeCollinearPoints(c.ring, &out);
        out.erase(out.begin());
        EXPECT_EQ(c.expected, out);
    }
}

TEST(PolylineUtilTest, SimplifyAPixelSquare) {
    std::vector<Vector> outline;
    for (int x = 0; x <= 5; ++x) outline.push_back({static_cast<float>(x), 0});
    for (int y = 1; y <= 5; ++y) outline.push_back({5, static_cast<float>(y)});
    for (int x = 4; x >= 0; --x) outline.push_back({static_cast<float>(x), 5});
    for (int y = 4; y >= 1; --y) outline.push_back({0, static_cast<float>(y)});
    Polyline out({{7, 7}});
    simplifyOutline(1.0f, outline, &out);
    // Each stretch ends at the last point still reachable within the radius.
    EXPECT_EQ((std::vector<Vector>{{0, 0}, {5, 1}, {4, 5}, {0, 4}}), out.getPoints());
    EXPECT_TRUE(out.getIsClosed());

    simplifyOutline(1.0f, {}, &out);
    EXPECT_EQ(0, out.getPointCount());
    EXPECT_TRUE(out.getIsClosed());
    simplifyOutline(1.0f, {{2, 3}}, &out);
    EXPECT_EQ((std::vector<Vector>{{2, 3}}), out.getPoints());
    simplifyOutline(kNaN, outline, &out);
    EXPECT_GT(out.getPointCount(), 0);
}

TEST(PolylineUtilTest, SimplifiedOutlinesStayWithinTheRadius) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> size(5.0f, 60.0f);
    for (int round = 0; round < 20; ++round) {
        // A traced ellipse: integer points, consecutive ones a pixel apart.
        const float rx = size(random);
        const float ry = size(random);
        std::vector<Vector> outline;
        for (int k = 0; k < 2000; ++k) {
            const float angle = 6.2831855f * static_cast<float>(k) / 2000.0f;
            const Vector p(std::round(rx * std::cos(angle)), std::round(ry * std::sin(angle)));
            if (outline.empty() || (p != outline.back() && p != outline.front())) {
                outline.push_back(p);
            }
        }
        const float radius = round % 2 == 0 ? 1.0f : 2.5f;
        Polyline simplified;
        simplifyOutline(radius, outline, &simplified);
        EXPECT_LT(simplified.getPointCount(), static_cast<int>(outline.size()));
        EXPECT_GE(simplified.getPointCount(), 3);
        for (const Vector& p : outline) {
            EXPECT_LE(simplified.getDistance(p, 0), radius + 1e-3f) << round << " " << p.toString().toStdString();
        }
    }
}
