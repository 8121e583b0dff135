#include "veskpaint/tool/SpecialStrokeCopyInfo.h"

#include <gtest/gtest.h>

namespace veskpaint {
namespace {

using brelo::Rectangle;
using brelo::Vector;

void expectArea(const Rectangle& r, int32_t state, float x, float y, float w, float h) {
    EXPECT_EQ(r.state, state);
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST(SpecialStrokeCopyInfoTest, AreasOfCopies) {
    struct Case {
        const char* name;
        std::vector<Vector> points;
        Vector canvas;
        float margin;
        int32_t state;
        Rectangle expected;
    };
    const Case cases[] = {
        {"no points", {}, {100, 100}, 4, Rectangle::kStateEmpty, Rectangle()},
        {"one point widened to pixels", {{10.5f, 20.25f}}, {100, 100}, 4, Rectangle::kStateNormal,
         Rectangle(6, 16, 9, 9)},
        {"one point without margin", {{5, 5}}, {100, 100}, 0, Rectangle::kStateNormal, Rectangle(5, 5, 0, 0)},
        {"left of the canvas", {{-20, 10}, {-10, 30}}, {100, 100}, 4, Rectangle::kStateEmpty, Rectangle()},
        {"right edge exactly 0", {{-14, 10}, {-4, 30}}, {100, 100}, 4, Rectangle::kStateNormal,
         Rectangle(0, 6, 0, 28)},
        {"larger than the canvas", {{-50, -50}, {150, 150}}, {100, 100}, 1, Rectangle::kStateNormal,
         Rectangle(0, 0, 100, 100)},
        {"negative canvas width", {{-30.5f, 10}}, {-100, 100}, 0, Rectangle::kStateNormal, Rectangle(-31, 10, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rectangle collecting(1, 2, 3, 4);
        SpecialStrokeCopyInfo info(true, c.points, c.canvas, c.margin, &collecting);
        EXPECT_EQ(info.lastDrawnIndex, -1);
        EXPECT_TRUE(info.isMirrored);
        EXPECT_EQ(info.points.size(), c.points.size());
        expectArea(info.area, c.state, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        if (c.state == Rectangle::kStateEmpty) {
            expectArea(collecting, Rectangle::kStateNormal, 1, 2, 3, 4);
        }
    }
}

TEST(SpecialStrokeCopyInfoTest, CollectingAreaGathersEveryCopy) {
    Rectangle collecting;
    std::vector<SpecialStrokeCopyInfo> copies;
    copies.emplace_back(false, std::vector<Vector>{{0, 0}, {10, 10}}, Vector(100, 100), 0.0f, &collecting);
    copies.emplace_back(true, std::vector<Vector>{{50, 50}, {60, 60}}, Vector(100, 100), 0.0f, &collecting);
    expectArea(collecting, Rectangle::kStateNormal, 0, 0, 60, 60);
    // Right edge at exactly 0 still reaches the collecting area.
    Rectangle fromRight(20, 20, 5, 5);
    SpecialStrokeCopyInfo edge(false, {{-3, 20}}, Vector(100, 100), 3.0f, &fromRight);
    expectArea(fromRight, Rectangle::kStateNormal, 0, 17, 25, 8);
    Rectangle infinite;
    infinite.state = Rectangle::kStateInfinite;
    SpecialStrokeCopyInfo more(false, {{5, 5}}, Vector(100, 100), 1.0f, &infinite);
    EXPECT_EQ(infinite.state, Rectangle::kStateInfinite);
    SpecialStrokeCopyInfo copy = copies[1];
    EXPECT_TRUE(copy.isMirrored);
    EXPECT_EQ(copy.points.size(), 2u);
}

}  // namespace
}  // namespace veskpaint
