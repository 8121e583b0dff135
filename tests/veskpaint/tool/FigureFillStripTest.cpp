#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/veskpaint/tool/StabilizationTestSupport.h"
#include "veskpaint/tool/FillShape.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {
namespace {

using brelo::Vector;
using test::TestHost;
using test::TestPaintTool;

class FigureFillStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        brush.tool = &tool;
        brush.fills = true;
        host.tool = &brush;
    }
    void setMode(int32_t mode) { test::setMode(tool.getStabilizationSubChunk(0), mode); }

    TestHost host;
    StabilizationTool tool{&host, nullptr};
    TestPaintTool brush{StabilizationPaintTool::kBrush};
};

void expectNear(const Vector& a, const Vector& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// Even-odd inside test of a closed outline at a point (crossing count of a ray to +x).
bool insideEvenOdd(const std::vector<Vector>& outline, float x, float y) {
    bool inside = false;
    const size_t n = outline.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector& a = outline[i];
        const Vector& b = outline[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

bool inTriangle(const Vector& p, const Vector& a, const Vector& b, const Vector& c) {
    const auto side = [](const Vector& u, const Vector& v, const Vector& w) {
        return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
    };
    const float d1 = side(a, b, p);
    const float d2 = side(b, c, p);
    const float d3 = side(c, a, p);
    if (d1 == 0.0f && d2 == 0.0f && d3 == 0.0f) {
        return false;
    }
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// Coverage of the strip at a pixel centre: the count of strip triangles over it.
int stripCount(const std::vector<Vector>& strip, float x, float y) {
    int count = 0;
    for (size_t i = 2; i < strip.size(); ++i) {
        if (inTriangle({x, y}, strip[i - 2], strip[i - 1], strip[i])) {
            ++count;
        }
    }
    return count;
}

TEST_F(FigureFillStripTest, RectangleStripIsAFanAroundTheFirstCorner) {
    setMode(kDrawingModeRectangle);
    const std::vector<Vector> corners{{10, 10}, {50, 10}, {50, 30}, {10, 30}, {10, 10}};
    std::vector<Vector> strip;
    ASSERT_TRUE(tool.buildFigureFillStrip(kDrawingModeRectangle, false, corners, &strip));
    const std::vector<Vector> expected{{50, 10}, {10, 10}, {50, 30}, {10, 10}, {10, 30}, {10, 10}, {10, 10}, {10, 10}};
    ASSERT_EQ(strip.size(), expected.size());
    for (size_t i = 0; i < strip.size(); ++i) {
        expectNear(strip[i], expected[i]);
    }
    std::vector<Vector> none;
    EXPECT_FALSE(tool.buildFigureFillStrip(kDrawingModeLine, false, {{0, 0}, {10, 10}}, &none));
    EXPECT_TRUE(none.empty());
}

TEST_F(FigureFillStripTest, StripsCoverTheEvenOddInside) {
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<Vector> points;
        bool toggles;
    };
    const Case cases[] = {
        {"rectangle", kDrawingModeRectangle, {{3, 4}, {40, 4}, {40, 33}, {3, 33}, {3, 4}}, false},
        {"hexagon", kDrawingModeRegularPolygon, {{20, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {20, 2}}, false},
        {"figure eight", kDrawingModePolyline, {{2, 2}, {38, 30}, {38, 2}, {2, 30}}, true},
        {"star", kDrawingModePolyline, {{20, 1}, {31, 37}, {2, 14}, {38, 14}, {9, 37}}, true},
    };
    tool.getStabilizationSubChunk(0)->setCorners(kDrawingModeRegularPolygon, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMode(c.mode);
        std::vector<Vector> points = c.points;
        if (c.mode == kDrawingModeRegularPolygon) {
            // Six vertices about (20, 20) and the first again.
            for (int i = 1; i < 6; ++i) {
                const double a = (-90.0 + 60.0 * i) * 3.14159265358979 / 180.0;
                points[i] = Vector(static_cast<float>(20 + 18 * std::cos(a)), static_cast<float>(20 + 18 * std::sin(a)));
            }
        }
        std::vector<Vector> strip;
        ASSERT_TRUE(tool.buildFigureFillStrip(c.mode, false, points, &strip));
        std::vector<Vector> outline = points;
        if (c.mode == kDrawingModeRegularPolygon) {
            outline.clear();
            tool.buildRegularPolygonOutline(false, points, &outline);
        }
        int inside = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Off the exact half so no sample lies on an edge of the fans.
                const float px = x + 0.47f;
                const float py = y + 0.53f;
                const int count = stripCount(strip, px, py);
                const bool covered = c.toggles ? (count % 2 == 1) : count > 0;
                ASSERT_EQ(covered, insideEvenOdd(outline, px, py)) << x << "," << y;
                inside += covered ? 1 : 0;
            }
        }
        EXPECT_GT(inside, 100);
    }
}

TEST_F(FigureFillStripTest, SymmetryCopiesOfTheOutline) {
    const FillShape outline(std::vector<Vector>{{60, 40}, {70, 40}, {70, 50}});
    host.symmetryCentre = Vector(50, 50);
    struct Case {
        int32_t type;
        int32_t count;
        int copy;
        Vector first;
    };
    const Case cases[] = {
        // Mirror: the second copy reflected through the vertical line x = 50.
        {1, 2, 1, {40, 40}},
        {3, 6, 1, {63.660f, 53.660f}},
        {3, 6, 3, {40, 60}},
        {2, 4, 1, {60, 60}},
        {2, 4, 2, {40, 60}},
        {2, 4, 3, {40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " copy " << c.copy);
        host.symmetryType = c.type;
        host.copyCount = c.count;
        std::vector<FillShape> copies;
        tool.addSymmetryCopies(outline, &copies);
        ASSERT_EQ(copies.size(), static_cast<size_t>(c.count));
        expectNear(copies[0].points[0], {60, 40});
        expectNear(copies[c.copy].points[0], c.first);
    }
    host.copyCount = 0;
    std::vector<FillShape> none;
    tool.addSymmetryCopies(outline, &none);
    EXPECT_TRUE(none.empty());
}

TEST_F(FigureFillStripTest, MirroredFillCoversBothCopies) {
    setMode(kDrawingModeRectangle);
    host.symmetryType = 1;
    host.copyCount = 2;
    host.symmetryCentre = Vector(50, 50);
    std::vector<Vector> strip;
    ASSERT_TRUE(tool.buildFigureFillStrip(kDrawingModeRectangle, false,
                                          {{60, 10}, {80, 10}, {80, 20}, {60, 20}, {60, 10}}, &strip));
    EXPECT_GT(stripCount(strip, 70.5f, 15.5f), 0);
    EXPECT_GT(stripCount(strip, 30.5f, 15.5f), 0);
    EXPECT_EQ(stripCount(strip, 50.5f, 15.5f), 0);
}

TEST_F(FigureFillStripTest, HorizonSplitJoinsTailToHead) {
    test::TestPlane plane;
    host.plane = &plane;
    // Plane y = 2 * canvas y; horizon at plane y 20 is canvas y 10.
    plane.horizonY = 20.0f;
    const FillShape shape(std::vector<Vector>{{0, 0}, {10, 0}, {10, 20}, {0, 20}, {-5, 5}});
    std::vector<FillShape> pieces;
    ASSERT_TRUE(tool.splitAtHorizon(shape, &pieces));
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(pieces[0].points.size(), 3u);
    expectNear(pieces[0].points[0], {-5, 5});
    expectNear(pieces[0].points[2], {10, 0});
    ASSERT_EQ(pieces[1].points.size(), 2u);
    plane.horizonY = 1e30f;
    pieces.clear();
    ASSERT_TRUE(tool.splitAtHorizon(shape, &pieces));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].points.size(), 5u);
    plane.failBelowX = 0.0f;
    EXPECT_FALSE(tool.splitAtHorizon(shape, &pieces));
}

TEST_F(FigureFillStripTest, DirtyRectangleGrowsByTheFillInsideTheLayer) {
    setMode(kDrawingModeRectangle);
    tool.setFigureAnchors({-10, 10}, {30.5f, 40});
    FigurePointLists stroke;
    stroke.add(FigureTouchPoint(Vector(0, 0), 0.0));
    stroke.add(FigureTouchPoint(Vector(1, 0), 1.0));
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(tool.reduceStrokePoints(true, *tool.getStabilizationSubChunk(0), 0, stroke, &brushPoints, &control));
    EXPECT_TRUE(tool.hasFillableFigure(kDrawingModeRectangle, tool.getFigurePoints()));
    brelo::Rectangle dirty(5, 5, 1, 1);
    tool.extendDirtyRectByFigure({100, 100}, &dirty);
    EXPECT_FLOAT_EQ(dirty.x, 0.0f);
    EXPECT_FLOAT_EQ(dirty.y, 5.0f);
    EXPECT_FLOAT_EQ(dirty.width, 31.0f);
    EXPECT_FLOAT_EQ(dirty.height, 35.0f);
    brush.fills = false;
    brelo::Rectangle untouched(5, 5, 1, 1);
    tool.extendDirtyRectByFigure({100, 100}, &untouched);
    EXPECT_FLOAT_EQ(untouched.width, 1.0f);
}

TEST_F(FigureFillStripTest, CurveOutlineSamplesAboutEveryFiveUnits) {
    std::vector<Vector> out;
    StabilizationTool::sampleCurveChain({{0, 0}, {100, 0}}, {}, 3, false, &out);
    ASSERT_GE(out.size(), 20u);
    EXPECT_LE(out.size(), 22u);
    expectNear(out.back(), {100, 0});
    setMode(kDrawingModeRoundedRectangle);
    std::vector<Vector> strip;
    EXPECT_TRUE(tool.buildFigureFillStrip(kDrawingModeRoundedRectangle, false, {{0, 0}, {100, 50}}, &strip));
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

TEST_F(FigureFillStripTest, SpeechBubbleAndThinArrowOutlines) {
    setMode(kDrawingModeSpeechBubble);
    // The tail points from the body's centre (200, 160) to (350, 280).
    tool.setSpeechBubbleGeometry({150, 120, 0, 0, -12, 15, 0, 0, 0, 0, 0, 0});
    std::vector<Vector> bubble;
    ASSERT_TRUE(tool.buildSpeechBubbleOutline({{100, 100}, {300, 220}}, &bubble));
    ASSERT_GT(bubble.size(), 20u);
    // The body and the tail are inside; far beyond the body is not.
    EXPECT_TRUE(insideEvenOdd(bubble, 200, 160));
    EXPECT_TRUE(insideEvenOdd(bubble, 120, 160));
    EXPECT_TRUE(insideEvenOdd(bubble, 330, 262));
    EXPECT_FALSE(insideEvenOdd(bubble, 110, 110));
    EXPECT_FALSE(insideEvenOdd(bubble, 200, 260));
    EXPECT_FALSE(tool.buildSpeechBubbleOutline({{100, 100}}, &bubble));

    setMode(kDrawingModeThinArrow);
    tool.setThinArrowParameters({0, Vector(-20, -10), Vector(-20, 10)});
    std::vector<Vector> arrow;
    ASSERT_TRUE(tool.buildThinArrowOutline({{0, 0}, {120, 0}}, &arrow));
    ASSERT_FALSE(arrow.empty());
    // The closed head is filled; outside its wings nothing is.
    EXPECT_TRUE(insideEvenOdd(arrow, 110, 0.5f));
    EXPECT_FALSE(insideEvenOdd(arrow, 110, 20));
    std::vector<Vector> strip;
    EXPECT_TRUE(tool.buildFigureFillStrip(kDrawingModeThinArrow, false, {{0, 0}, {120, 0}}, &strip));
    EXPECT_FALSE(strip.empty());
    setMode(kDrawingModeSpeechBubble);
    strip.clear();
    EXPECT_TRUE(tool.buildFigureFillStrip(kDrawingModeSpeechBubble, false, {{100, 100}, {300, 220}}, &strip));
    EXPECT_FALSE(strip.empty());
}

}  // namespace
}  // namespace veskpaint
