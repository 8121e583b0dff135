#include "veskpaint/tool/FigureFrame.h"

#include <gtest/gtest.h>

#include "veskpaint/tool/DrawingModeType.h"

namespace veskpaint {
namespace {

using brelo::Vector;

void expectVector(const Vector& actual, const Vector& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(FigureFrameTest, FramesOfTheFigureModes) {
    struct Case {
        const char* name;
        int32_t mode;
        Vector start;
        Vector end;
        float angle;
        int32_t sides;
        Vector origin;
        Vector size;
        Vector startAnchor;
        Vector endAnchor;
        int32_t effectiveMode;
    };
    const Case cases[] = {
        {"rectangle", kDrawingModeRectangle, {10, 10}, {110, 60}, 0, 3, {10, 10}, {100, 50}, {0, 0}, {1, 1},
         kDrawingModeRectangle},
        {"rectangle drawn backwards", kDrawingModeRectangle, {110, 60}, {10, 10}, 0, 3, {10, 10}, {100, 50}, {1, 1},
         {0, 0}, kDrawingModeRectangle},
        {"flat rectangle", kDrawingModeRectangle, {10, 10}, {110, 10}, 0, 3, {10, 10}, {100, 0}, {0, 0}, {1, 1},
         kDrawingModeLine},
        {"flat circle", kDrawingModeCircle, {5, 5}, {5, 5}, 0, 3, {5, 5}, {0, 0}, {0.5f, 0.5f}, {0, 0}, 0},
        {"flat line keeps its mode", kDrawingModeLine, {0, 0}, {0, 40}, 0, 3, {0, 0}, {0, 40}, {0, 0}, {1, 1},
         kDrawingModeLine},
        {"circle", kDrawingModeCircle, {0, 0}, {30, 40}, 0, 3, {-50, -50}, {100, 100}, {0.5f, 0.5f}, {0.8f, 0.9f},
         kDrawingModeCircle},
        {"triangle", kDrawingModeRegularPolygon, {0, 0}, {0, -10}, 0, 3, {0, 0}, {17.3205f, 15}, {0, 0}, {0, 0},
         kDrawingModeRegularPolygon},
        {"turned ellipse", kDrawingModeEllipse, {0, 0}, {0, 100}, 90, 3, {0, 0}, {100, 0}, {0, 0}, {1, 1},
         kDrawingModeLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureFrame frame(c.mode, c.start, c.end, c.angle, c.sides, 0.15f);
        EXPECT_EQ(frame.getEffectiveMode(), c.effectiveMode);
        expectVector(frame.getSize(), c.size);
        if (c.mode == kDrawingModeRegularPolygon) {
            // Its frame is the polygon's bounding box: both defining points map back.
            Vector a;
            Vector b;
            frame.getAnchorPoints(&a, &b);
            expectVector(a, c.start);
            expectVector(b, c.end);
            continue;
        }
        expectVector(Vector(frame.getFrame().x, frame.getFrame().y), c.origin);
        if (c.effectiveMode != 0) {
            expectVector(frame.getStartAnchor(), c.startAnchor);
            expectVector(frame.getEndAnchor(), c.endAnchor);
        }
    }
}

TEST(FigureFrameTest, TurnedFrameMapsAnchorsBackToTheStroke) {
    FigureFrame frame(kDrawingModeEllipse, {10, 20}, {80, 90}, 30.0f, 3, 0.15f);
    Vector a;
    Vector b;
    frame.getAnchorPoints(&a, &b);
    expectVector(a, {10, 20});
    expectVector(b, {80, 90});
    expectVector(frame.getCentre(), {45, 55});
    EXPECT_FLOAT_EQ(frame.getAngle(), 30.0f);
}

TEST(FigureFrameTest, OptionsOfTheFigure) {
    FigureFrame frame(kDrawingModeRegularPolygon, {0, 0}, {0, -10}, 0, 5, 0.15f);
    expectVector(frame.getCentre(), {0, 0});
    frame.setFrame({0, 0, 1, 1, 0});
    frame.setSides(4);
    EXPECT_EQ(frame.getSides(), 4);
    FigureFrame stored(kDrawingModeRegularPolygon, {0, 0}, {0, -10}, 0, 3, 0.15f);
    FigureFrame rounded(kDrawingModeRectangle, {0, 0}, {1, 1}, 0, 0, 0.15f);
    const float tail[6] = {0, 0, 3, 4, 0, 2};
    rounded.setBubbleTail(tail);
    const auto geometry = rounded.getBubbleTailGeometry();
    // Perpendicular to (first - second) = (-3, -4), scaled to width 2.
    EXPECT_NEAR(geometry[4], -4.0f * 2.0f / 5.0f, 1e-5f);
    EXPECT_NEAR(geometry[5], 3.0f * 2.0f / 5.0f, 1e-5f);
    const float same[6] = {1, 1, 1, 1, 3, 4};
    rounded.setBubbleTail(same);
    EXPECT_FLOAT_EQ(rounded.getBubbleTailGeometry()[4], 5.0f);
    EXPECT_FLOAT_EQ(rounded.getBubbleTailGeometry()[5], 0.0f);
    FigureFrame::ArrowParameters parameters;
    parameters.strokeOrder = 1;
    parameters.values = {1, 2, 3, 4};
    rounded.setArrowParameters(parameters);
    EXPECT_EQ(rounded.getArrowParameters().strokeOrder, 3);
    EXPECT_EQ(rounded.getArrowParameters().values[3], 4.0f);
    EXPECT_EQ(FigureFrame(kDrawingModeRegularPolygon, {0, 0}, {0, 1}, 0, 0, 0).getSides(), 0);
}

TEST(FigureFrameTest, UpdateFromPointsFollowsTheHandles) {
    FigureFrame rectangle(kDrawingModeRectangle, {10, 10}, {110, 60}, 0, 3, 0.15f);
    rectangle.updateFromPoints({10, 10}, {210, 110}, 0, false);
    Vector a;
    Vector b;
    rectangle.getAnchorPoints(&a, &b);
    expectVector(a, {10, 10});
    expectVector(b, {210, 110});

    FigureFrame backwards(kDrawingModeRectangle, {110, 60}, {10, 10}, 0, 3, 0.15f);
    backwards.updateFromPoints({110, 60}, {0, 0}, 0, false);
    backwards.getAnchorPoints(&a, &b);
    expectVector(a, {110, 60});
    expectVector(b, {0, 0});

    FigureFrame circle(kDrawingModeCircle, {0, 0}, {30, 40}, 0, 3, 0.15f);
    circle.updateFromPoints({0, 0}, {60, 80}, 0, false);
    expectVector(circle.getSize(), {200, 200});
    circle.getAnchorPoints(&a, &b);
    expectVector(a, {0, 0});

    FigureFrame line(kDrawingModeLine, {0, 0}, {10, 0}, 0, 3, 0.15f);
    line.updateFromPoints({0, 0}, {0, 10}, 0, true);
    line.getAnchorPoints(&a, &b);
    expectVector(b, {0, 10});

    FigureFrame polygon(kDrawingModeRegularPolygon, {0, 0}, {0, -10}, 0, 3, 0.15f);
    polygon.updateFromPoints({0, 0}, {0, -20}, 0, false);
    expectVector(polygon.getSize(), {34.641f, 30});
    polygon.setSides(4);
    polygon.rebuildPolygon();
    polygon.getAnchorPoints(&a, &b);
    expectVector(b, {0, -20});
}

}  // namespace
}  // namespace veskpaint
