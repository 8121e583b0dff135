#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "brelo/geometry/Curve.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/CurveDrawer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/PolygonDrawer.h"
#include "tests/brelo/gl/draw/DrawTestFixture.h"

namespace brelo::test {
namespace {

const Color kBorder(255, 0, 0, 255);
const Color kInside(0, 255, 0, 255);
const GlDrawTest::Pixel kBackground = {0, 0, 255, 255};

std::unique_ptr<Polyline> square(float x, float y, float size) {
    auto polygon = std::make_unique<Polyline>(
        std::vector<Vector>{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
    polygon->setFlags(Curve::Loop);
    return polygon;
}

double triangleArea(const std::vector<Vector>& triangles) {
    double total = 0.0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector& a = triangles[i];
        const Vector& b = triangles[i + 1];
        const Vector& c = triangles[i + 2];
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    }
    return total;
}

class PolygonDrawerTest : public GlDrawTest {
protected:
    void SetUp() override {
        GlDrawTest::SetUp();
        target = makeFramebuffer(12, 12);
        fill(target.get(), 12, 12, kBackground);
    }

    std::unique_ptr<Framebuffer> target;
};

TEST_F(PolygonDrawerTest, BorderBandAndInsideAreDrawnWhereTheyLie) {
    std::unique_ptr<Polyline> outline = square(0.0f, 0.0f, 10.0f);
    PolygonDrawer drawer(outline.get());
    drawer.setBorderWidth(2.0f);
    drawer.setBorderColor(kBorder);
    drawer.setInsideColor(kInside);
    drawer.update();
    EXPECT_FALSE(drawer.isDirty());
    ASSERT_EQ(1u, drawer.getInsetPolygons().size());
    EXPECT_NEAR(64.0, triangleArea(drawer.getBorderTriangles()), 1e-3);
    EXPECT_NEAR(36.0, triangleArea(drawer.getInsideTriangles()), 1e-3);
    {
        FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
        drawer.drawFilled();
    }
    const std::vector<Pixel> out = readTopDown(target.get(), 12, 12);
    EXPECT_EQ((Pixel{255, 0, 0, 255}), out[1 * 12 + 1]);
    EXPECT_EQ((Pixel{255, 0, 0, 255}), out[5 * 12 + 9]);
    EXPECT_EQ((Pixel{0, 255, 0, 255}), out[5 * 12 + 5]);
    EXPECT_EQ(kBackground, out[11 * 12 + 11]);
}

TEST_F(PolygonDrawerTest, TransparentColoursSuppressTheirRegionAndBorderDrawsSkipTheInside) {
    std::unique_ptr<Polyline> outline = square(0.0f, 0.0f, 10.0f);
    PolygonDrawer drawer(outline.get());
    drawer.setBorderWidth(2.0f);
    drawer.setInsideColor(kInside);
    drawer.setBorderColor(Color(255, 0, 0, 0));
    {
        FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
        drawer.drawBorderWithColor(Color(9, 9, 9, 255));
    }
    EXPECT_EQ(readTopDown(target.get(), 12, 12), std::vector<Pixel>(144, kBackground));

    drawer.setBorderColor(Color(255, 0, 0, 1));
    {
        FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
        drawer.drawBorderWithColor(Color(9, 9, 9, 255));
    }
    std::vector<Pixel> out = readTopDown(target.get(), 12, 12);
    EXPECT_EQ((Pixel{9, 9, 9, 255}), out[1 * 12 + 1]);
    EXPECT_EQ(kBackground, out[5 * 12 + 5]);

    drawer.setInsideColor(Color(0, 255, 0, 0));
    {
        FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
        drawer.drawFilledOver();
    }
    out = readTopDown(target.get(), 12, 12);
    EXPECT_EQ(kBackground, out[5 * 12 + 5]);
}

TEST_F(PolygonDrawerTest, DegenerateOutlinesLeaveEveryCacheEmpty) {
    std::unique_ptr<Polyline> flat = std::make_unique<Polyline>(std::vector<Vector>{{0.0f, 5.0f}, {10.0f, 5.0f}});
    flat->setFlags(Curve::Loop);
    std::unique_ptr<Polyline> empty = std::make_unique<Polyline>();
    for (Polyline* outline : {flat.get(), empty.get(), static_cast<Polyline*>(nullptr)}) {
        PolygonDrawer drawer(outline);
        drawer.setBorderWidth(1.0f);
        drawer.setBorderColor(kBorder);
        drawer.setInsideColor(kInside);
        {
            FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
            drawer.drawFilled();
        }
        EXPECT_TRUE(drawer.getInsetPolygons().empty());
        EXPECT_TRUE(drawer.getBorderTriangles().empty());
        EXPECT_TRUE(drawer.getInsideTriangles().empty());
    }
    EXPECT_EQ(readTopDown(target.get(), 12, 12), std::vector<Pixel>(144, kBackground));
}

TEST_F(PolygonDrawerTest, BorderWiderThanTheOutlineFillsItAll) {
    std::unique_ptr<Polyline> outline = square(0.0f, 0.0f, 4.0f);
    PolygonDrawer drawer(outline.get());
    drawer.setBorderWidth(5.0f);
    drawer.update();
    EXPECT_TRUE(drawer.getInsetPolygons().empty());
    EXPECT_NEAR(16.0, triangleArea(drawer.getBorderTriangles()), 1e-3);
    EXPECT_TRUE(drawer.getInsideTriangles().empty());
}

TEST(PolygonDrawerParameterTest, OnlyRealChangesMarkTheCachesStale) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        void (*change)(PolygonDrawer&);
        bool dirty;
    };
    const Case cases[] = {
        {"same width", [](PolygonDrawer& d) { d.setBorderWidth(0.0f); }, false},
        {"other width", [](PolygonDrawer& d) { d.setBorderWidth(1.0f); }, true},
        {"same tolerance", [](PolygonDrawer& d) { d.setArcTolerance(0.25f); }, false},
        {"not-a-number tolerance", [](PolygonDrawer& d) { d.setArcTolerance(std::numeric_limits<float>::quiet_NaN()); },
         true},
        {"same miter limit", [](PolygonDrawer& d) { d.setMiterLimit(2.0f); }, false},
        {"other miter limit", [](PolygonDrawer& d) { d.setMiterLimit(3.0f); }, true},
        {"same join", [](PolygonDrawer& d) { d.setJoinType(2); }, false},
        {"other join", [](PolygonDrawer& d) { d.setJoinType(1); }, true},
        {"same border colour", [](PolygonDrawer& d) { d.setBorderColor(Color()); }, false},
        {"other border colour", [](PolygonDrawer& d) { d.setBorderColor(Color(1, 0, 0, 0)); }, true},
        {"inside colour", [](PolygonDrawer& d) { d.setInsideColor(Color(1, 2, 3, 4)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonDrawer drawer(nullptr);
        drawer.update();
        ASSERT_FALSE(drawer.isDirty());
        c.change(drawer);
        EXPECT_EQ(c.dirty, drawer.isDirty());
    }
    PolygonDrawer drawer(nullptr);
    drawer.setMiterLimit(nan);
    drawer.update();
    drawer.setMiterLimit(nan);
    EXPECT_TRUE(drawer.isDirty());
}

class CurveDrawerTest : public GlDrawTest {};

TEST_F(CurveDrawerTest, QuarterArcCoversTheRingAroundItsCorner) {
    std::unique_ptr<Framebuffer> canvas = makeFramebuffer(32, 32);
    canvas->clearWithRgba(0.0f, 0.0f, 0.0f, 0.0f);
    {
        FramebufferScope scope(canvas.get(), FramebufferUseMode::Draw);
        CurveDrawer::drawQuarterArc(Vector(5.0f, 5.0f), Vector(25.0f, 25.0f), 4.0f, Color(255, 0, 0, 255), true);
    }
    const std::vector<Pixel> out = readTopDown(canvas.get(), 32, 32);
    auto at = [&](int x, int y) { return out[static_cast<size_t>(y * 32 + x)]; };
    // The arc's centre is (5, 25) and its radius 20: a point of the ring at 45 degrees,
    // then points inside the ring, inside the quad, and outside the quad.
    const float r = 20.0f;
    const int ringX = static_cast<int>(5.0f + r * std::sqrt(0.5f));
    const int ringY = static_cast<int>(25.0f - r * std::sqrt(0.5f));
    EXPECT_EQ(255, at(ringX, ringY)[3]);
    EXPECT_EQ(255, at(ringX, ringY)[0]);
    EXPECT_EQ(0, at(6, 24)[3]);
    EXPECT_EQ(0, at(15, 15)[3]);
    EXPECT_EQ(0, at(30, 2)[3]);
}

TEST_F(CurveDrawerTest, ArcBetweenEqualPointsDrawsNothing) {
    std::unique_ptr<Framebuffer> canvas = makeFramebuffer(8, 8);
    canvas->clearWithRgba(0.0f, 0.0f, 0.0f, 0.0f);
    {
        FramebufferScope scope(canvas.get(), FramebufferUseMode::Draw);
        CurveDrawer::drawQuarterArc(Vector(4.0f, 4.0f), Vector(4.0f, 4.0f), 8.0f, Color(255, 0, 0, 255), false);
    }
    EXPECT_EQ(readTopDown(canvas.get(), 8, 8), std::vector<Pixel>(64, Pixel{0, 0, 0, 0}));
}

}  // namespace
}  // namespace brelo::test
