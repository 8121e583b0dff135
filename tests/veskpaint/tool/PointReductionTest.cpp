#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "tests/veskpaint/tool/StabilizationTestSupport.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {
namespace {

using brelo::Vector;

// The reduction loop as written: rescan every interior point, take the first of least cost,
// stop when the budget is exceeded or no candidate remains.
std::vector<FigureTouchPoint> bruteForce(const std::vector<FigureTouchPoint>& in, float strength, bool skipDuplicates) {
    std::vector<FigureTouchPoint> q = in;
    if (q.size() < 4) {
        return q;
    }
    const float budget = StabilizationTool::getReductionBudget(in, strength);
    double spent = 0.0;
    while (q.size() >= 4) {
        double best = 1e38;
        int bestIndex = -1;
        for (size_t i = 1; i + 1 < q.size(); ++i) {
            if (skipDuplicates && ((q[i].x == q[i - 1].x && q[i].y == q[i - 1].y) ||
                                   (q[i].x == q[i + 1].x && q[i].y == q[i + 1].y))) {
                continue;
            }
            const double cost = StabilizationTool::getReductionCost(q[i - 1], q[i], q[i + 1]);
            if (cost < best) {
                best = cost;
                bestIndex = static_cast<int>(i);
            }
        }
        if (bestIndex < 0) {
            break;
        }
        spent += best;
        if (static_cast<double>(budget) < spent) {
            break;
        }
        q.erase(q.begin() + bestIndex);
    }
    return q;
}

std::vector<FigureTouchPoint> randomStroke(std::mt19937& random, int count) {
    std::uniform_real_distribution<float> step(-4.0f, 4.0f);
    std::uniform_int_distribution<int> pick(0, 9);
    std::vector<FigureTouchPoint> points;
    Vector p(500.0f, 500.0f);
    for (int i = 0; i < count; ++i) {
        const int kind = pick(random);
        if (kind == 0 && !points.empty()) {
            // A repeated position, as a pen resting in place gives.
        } else if (kind == 1) {
            // Exactly on a grid: collinear runs and equal costs, so the tie rule shows.
            p = Vector(std::round(p.x + 2.0f), std::round(p.y));
        } else {
            p = p + Vector(step(random) + 1.0f, step(random));
        }
        points.push_back(FigureTouchPoint(p, i * 0.01));
    }
    return points;
}

void expectSame(const std::vector<FigureTouchPoint>& a, const std::vector<FigureTouchPoint>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].x, b[i].x) << i;
        ASSERT_EQ(a[i].y, b[i].y) << i;
        ASSERT_EQ(a[i].time, b[i].time) << i;
    }
}

TEST(PointReductionTest, AgreesWithTheLoopOnRandomStrokes) {
    std::mt19937 random(43);
    const int sizes[] = {4, 5, 7, 13, 60, 250, 2000};
    for (int size : sizes) {
        for (int strength = 0; strength <= 10; strength += (size > 500 ? 5 : 1)) {
            for (bool skip : {false, true}) {
                SCOPED_TRACE(testing::Message() << size << " points, strength " << strength << ", skip " << skip);
                const std::vector<FigureTouchPoint> stroke = randomStroke(random, size);
                std::vector<FigureTouchPoint> fast;
                StabilizationTool::reduceByLineDistance(stroke, static_cast<float>(strength), skip, &fast);
                expectSame(fast, bruteForce(stroke, static_cast<float>(strength), skip));
                ASSERT_GE(fast.size(), 3u);
                if (strength == 10 && size >= 60) {
                    EXPECT_LT(fast.size() + size / 10, stroke.size());
                }
                EXPECT_EQ(fast.front().time, stroke.front().time);
                EXPECT_EQ(fast.back().time, stroke.back().time);
            }
        }
    }
}

TEST(PointReductionTest, BudgetGrowsWithStrengthAndSize) {
    std::vector<FigureTouchPoint> box{FigureTouchPoint({0, 0}, 0), FigureTouchPoint({1000, 300}, 1)};
    EXPECT_NEAR(StabilizationTool::getReductionBudget(box, 10.0f), 250.0f, 0.01f);
    EXPECT_NEAR(StabilizationTool::getReductionBudget(box, 5.0f), 57.92f, 0.01f);
    EXPECT_FLOAT_EQ(StabilizationTool::getReductionBudget(box, 0.0f), 0.0f);
    std::vector<FigureTouchPoint> dot{FigureTouchPoint({5, 5}, 0), FigureTouchPoint({5, 5}, 1)};
    EXPECT_FLOAT_EQ(StabilizationTool::getReductionBudget(dot, 10.0f), 0.0f);
}

TEST(PointReductionTest, StrengthZeroRemovesOnlyPointsOnTheLine) {
    const std::vector<FigureTouchPoint> collinear{FigureTouchPoint({0, 0}, 0), FigureTouchPoint({1, 0}, 1),
                                                  FigureTouchPoint({2, 0}, 2), FigureTouchPoint({3, 0}, 3)};
    std::vector<FigureTouchPoint> out;
    StabilizationTool::reduceByLineDistance(collinear, 0.0f, false, &out);
    // Stops at three points: the first on-line point went, the next is never tried.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].x, 2.0f);

    const std::vector<FigureTouchPoint> bent{FigureTouchPoint({0, 0}, 0), FigureTouchPoint({1, 0}, 1),
                                             FigureTouchPoint({2, 1}, 2), FigureTouchPoint({3, 1}, 3),
                                             FigureTouchPoint({4, 1}, 4), FigureTouchPoint({5, 1}, 5)};
    StabilizationTool::reduceByLineDistance(bent, 0.0f, false, &out);
    // (3, 1) and then (4, 1) lie on the line through their neighbours; the bend stays.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2].x, 2.0f);
    EXPECT_EQ(out[3].x, 5.0f);

    const std::vector<FigureTouchPoint> three{FigureTouchPoint({0, 0}, 0), FigureTouchPoint({1, 0}, 1),
                                              FigureTouchPoint({2, 0}, 2)};
    StabilizationTool::reduceByLineDistance(three, 10.0f, false, &out);
    EXPECT_EQ(out.size(), 3u);
}

TEST(PointReductionTest, DuplicateSkippingKeepsRepeatsAndGoesOn) {
    const std::vector<FigureTouchPoint> stroke{FigureTouchPoint({0, 0}, 0), FigureTouchPoint({5, 0}, 1),
                                               FigureTouchPoint({5, 0}, 2), FigureTouchPoint({7, 0}, 3),
                                               FigureTouchPoint({9, 0}, 4), FigureTouchPoint({12, 0}, 5)};
    std::vector<FigureTouchPoint> skipping;
    StabilizationTool::reduceByLineDistance(stroke, 0.0f, true, &skipping);
    // Both copies of (5, 0) stay; 7 and 9 lie on the line and go.
    ASSERT_EQ(skipping.size(), 4u);
    EXPECT_EQ(skipping[1].time, 1.0);
    EXPECT_EQ(skipping[2].time, 2.0);
    std::vector<FigureTouchPoint> plain;
    StabilizationTool::reduceByLineDistance(stroke, 0.0f, false, &plain);
    EXPECT_EQ(plain.size(), 3u);
}

TEST(PointReductionTest, FreehandStrokesThroughTheTool) {
    test::TestHost host;
    StabilizationTool tool(&host, nullptr);
    StabilizationSubChunk settings;
    settings.Value = 10.0f;
    FigurePointLists input;
    for (int i = 0; i < 3; ++i) {
        input.add(FigureTouchPoint(Vector(static_cast<float>(i), 0.0f), i));
    }
    FigurePointLists brush;
    FigurePointLists control;
    ASSERT_TRUE(tool.reduceStrokePoints(true, settings, 0, input, &brush, &control));
    EXPECT_EQ(brush.size(), 3u);
    EXPECT_TRUE(control.empty());
    input.add(FigureTouchPoint(Vector(3.0f, 0.0f), 3));
    brush.clear();
    ASSERT_TRUE(tool.reduceStrokePoints(true, settings, 0, input, &brush, &control));
    EXPECT_EQ(brush.size(), 3u);
}

}  // namespace
}  // namespace veskpaint
