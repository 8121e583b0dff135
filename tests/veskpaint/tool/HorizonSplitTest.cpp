#include <gtest/gtest.h>

#include <vector>

#include "tests/veskpaint/tool/StabilizationTestSupport.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {
namespace {

using brelo::Rectangle;
using brelo::Vector;

class HorizonSplitTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.plane = &plane;
        // Plane y = 2 x canvas y: the horizon at plane y 100 is canvas y 50.
        plane.horizonY = 100.0f;
    }

    test::TestPlane plane;
    test::TestHost host;
    StabilizationTool tool{&host, nullptr};
};

void expectPoints(const std::vector<Vector>& actual, const std::vector<Vector>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << i;
    }
}

TEST_F(HorizonSplitTest, OutlineOnOneSideStaysWhole) {
    const std::vector<Vector> square{{10, 10}, {40, 10}, {40, 40}, {10, 40}};
    std::vector<std::vector<Vector>> pieces;
    tool.splitOutlineAtHorizon(true, square, &pieces);
    ASSERT_EQ(pieces.size(), 1u);
    expectPoints(pieces[0], square);
}

TEST_F(HorizonSplitTest, StraddlingRectangleReachesTheBorder) {
    std::vector<std::vector<Vector>> pieces;
    tool.splitOutlineAtHorizon(true, {{20, 20}, {80, 20}, {80, 80}, {20, 80}}, &pieces);
    ASSERT_EQ(pieces.size(), 2u);
    // The border is the canvas grown by its size on each side: -100 .. 200.
    expectPoints(pieces[0], {{80, 200}, {80, 80}, {20, 80}, {20, 200}});
    expectPoints(pieces[1], {{20, -100}, {20, 20}, {80, 20}, {80, -100}});
}

TEST_F(HorizonSplitTest, OpenOutlineIsNotJoinedNorClosed) {
    std::vector<std::vector<Vector>> pieces;
    tool.splitOutlineAtHorizon(false, {{20, 20}, {20, 80}, {30, 90}}, &pieces);
    ASSERT_EQ(pieces.size(), 2u);
    expectPoints(pieces[0], {{20, 20}, {20, -100}});
    expectPoints(pieces[1], {{20, 200}, {20, 80}, {30, 90}});
}

TEST_F(HorizonSplitTest, FarPointsAndPointsOffThePlaneAreDropped) {
    plane.failBelowX = 0.0f;
    std::vector<std::vector<Vector>> pieces;
    tool.splitOutlineAtHorizon(true, {{10, 10}, {-5, 10}, {40, 10}, {700, 10}, {40, 40}}, &pieces);
    ASSERT_EQ(pieces.size(), 1u);
    expectPoints(pieces[0], {{10, 10}, {40, 10}, {40, 40}});
    host.plane = nullptr;
    pieces.clear();
    tool.splitOutlineAtHorizon(true, {{10, 10}, {40, 10}, {40, 40}}, &pieces);
    EXPECT_TRUE(pieces.empty());
}

TEST(HorizonBorderTest, CodesAndClosingThroughCorners) {
    const Rectangle border(0, 0, 10, 10);
    struct Case {
        Vector p;
        int32_t code;
    };
    const Case cases[] = {{{0, 0}, 0}, {{5, 0}, 1}, {{10, 0}, 2}, {{10, 5}, 3}, {{10, 10}, 4},
                          {{5, 10}, 5}, {{0, 10}, 6}, {{0, 5}, 7}, {{5, 5}, StabilizationTool::kNoBorderCode},
                          {{11, 0}, StabilizationTool::kNoBorderCode}};
    for (const Case& c : cases) {
        EXPECT_EQ(StabilizationTool::getBorderCode(border, c.p), c.code) << c.p.x << "," << c.p.y;
    }
    std::vector<Vector> piece{{10, 5}, {5, 5}, {5, 0}};
    StabilizationTool::closePieceAlongBorder(border, &piece);
    expectPoints(piece, {{10, 5}, {5, 5}, {5, 0}, {10, 0}});
    // Walked the other way, the turning direction follows and the same corner closes it.
    std::vector<Vector> around{{5, 0}, {5, 5}, {10, 5}};
    StabilizationTool::closePieceAlongBorder(border, &around);
    expectPoints(around, {{5, 0}, {5, 5}, {10, 5}, {10, 0}});
}

}  // namespace
}  // namespace veskpaint
