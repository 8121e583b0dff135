#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <unordered_set>
#include <vector>

#include "brelo/geometry/CurveIntersectingPoint.h"
#include "brelo/geometry/GridMap.h"
#include "brelo/geometry/Line.h"
#include "brelo/geometry/PolylineCut.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/geometry/ThreePointsPolyline.h"
#include "tests/brelo/geometry/TestValues.h"
#include "tests/brelo/geometry/PolygonShapes.h"

using brelo::CurveIntersectingPoint;
using brelo::CurveParameter;
using brelo::CurveSubset;
using brelo::getIgnoredIntersections;
using brelo::GridMap;
using brelo::intersectCorners;
using brelo::Line;
using brelo::Polyline;
using brelo::Rectangle;
using brelo::ThreePointsPolyline;
using brelo::Vector;

namespace {

using Record = CurveIntersectingPoint;
using brelo::testing::kNaN;
using brelo::testing::makeClosedPolygon;

const Polyline kCutSquare = makeClosedPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});

// The records of a cut, collected the way the cut collects them.
std::vector<Record> findRecords(const Polyline& curve, const Polyline& polygon) {
    std::vector<Line> curveSegments;
    curve.getSegments(&curveSegments);
    std::vector<Line> polygonSegments;
    polygon.getSegments(&polygonSegments);
    Rectangle bounds = curve.getBoundingBox().getUnion(polygon.getBoundingBox());
    bounds.expand(0.1f);
    const GridMap curveGrid(100, 100, bounds, curveSegments, 0.0f, true);
    const GridMap polygonGrid(100, 100, bounds, polygonSegments, 0.0f, false);
    std::vector<Record> records;
    Polyline::findCutIntersections(curveSegments, curve.getIsClosed(), polygonSegments, polygon.getIsClosed(),
                                   curve.getLength(0), curveGrid, polygonGrid, &records);
    return records;
}

std::vector<CurveSubset> cutPolyline(const Polyline& curve, const Polyline& polygon) {
    std::vector<CurveSubset> out{{nullptr, {7, 7, 7}, {7, 7, 7}}};
    curve.cutByPolygon(polygon, false, &out);
    return out;
}

// The share of the curve's length a piece covers; pieces of a closed curve may wrap
// through its start.
float getShare(const CurveSubset& piece) {
    const float share = piece.to.pathParameter - piece.from.pathParameter;
    return share < 0.0f ? share + 1.0f : share;
}

float getPiecesLength(const Polyline& curve, const std::vector<CurveSubset>& pieces) {
    float share = 0.0f;
    for (const CurveSubset& piece : pieces) {
        EXPECT_EQ(&curve, piece.curve);
        share += getShare(piece);
    }
    return share * curve.getLength(0);
}

void expectParameter(const CurveParameter& expected, const CurveParameter& actual) {
    EXPECT_EQ(expected.segmentIndex, actual.segmentIndex);
    EXPECT_EQ(expected.segmentRatio, actual.segmentRatio);
    EXPECT_NEAR(expected.pathParameter, actual.pathParameter, 1e-6f);
}

}  // namespace

TEST(PolylineCutTest, StrokeThroughASquare) {
    const Polyline stroke({{-5, 5}, {15, 5}});
    const std::vector<Record> records = findRecords(stroke, kCutSquare);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(Record::Cross, records[0].type);
    EXPECT_EQ(Vector(0, 5), records[0].point);
    EXPECT_EQ(CurveParameter(0, 0.25f, 0.25f), records[0].parameter);
    EXPECT_EQ(Record::Cross, records[1].type);
    EXPECT_EQ(Vector(10, 5), records[1].point);
    EXPECT_EQ(CurveParameter(0, 0.75f, 0.75f), records[1].parameter);
    EXPECT_EQ(Vector(), records[0].curveBackward);
    const std::vector<CurveSubset> pieces = cutPolyline(stroke, kCutSquare);
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ(CurveParameter(0, 0.25f, 0.25f), pieces[0].from);
    EXPECT_EQ(CurveParameter(0, 0.75f, 0.75f), pieces[0].to);
}

TEST(PolylineCutTest, CrossingAtAPolygonVertex) {
    // The polygon segment ending at (0, 0) gives nothing (half-open); the one starting
    // there gives one crossing from the corner classification.
    const Polyline stroke({{-5, -5}, {5, 5}});
    const std::vector<Record> records = findRecords(stroke, kCutSquare);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(Record::Cross, records[0].type);
    EXPECT_EQ(Vector(0, 0), records[0].point);
    EXPECT_EQ(CurveParameter(0, 0.5f, 0.5f), records[0].parameter);
    const std::vector<CurveSubset> pieces = cutPolyline(stroke, kCutSquare);
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ(CurveParameter(0, 0.5f, 0.5f), pieces[0].from);
    EXPECT_EQ(CurveParameter(0, 1, 1), pieces[0].to);
}

TEST(PolylineCutTest, TouchingAtAVertexOfTheCurve) {
    const Polyline stroke({{-5, 2}, {0, 5}, {-5, 8}});
    const std::vector<Record> records = findRecords(stroke, kCutSquare);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(Record::Touch, records[0].type);
    EXPECT_EQ(Vector(0, 5), records[0].point);
    EXPECT_EQ(1, records[0].parameter.segmentIndex);
    EXPECT_EQ(0.0f, records[0].parameter.segmentRatio);
    EXPECT_NEAR(0.5f, records[0].parameter.pathParameter, 1e-6f);
    EXPECT_TRUE(cutPolyline(stroke, kCutSquare).empty());
    // Turning to the other side it crosses.
    const std::vector<Record> crossing = findRecords(Polyline({{-5, 2}, {0, 5}, {5, 8}}), kCutSquare);
    ASSERT_EQ(1u, crossing.size());
    EXPECT_EQ(Record::Cross, crossing[0].type);
}

TEST(PolylineCutTest, RunsAlongTheBoundary) {
    // Along the bottom edge and back out below: both run records are ignored.
    const Polyline back({{2, -5}, {2, 0}, {8, 0}, {8, -5}});
    const std::vector<Record> backRecords = findRecords(back, kCutSquare);
    ASSERT_EQ(2u, backRecords.size());
    EXPECT_EQ(Record::RunStart, backRecords[0].type);
    EXPECT_EQ(Vector(2, 0), backRecords[0].point);
    EXPECT_EQ(Record::RunEnd, backRecords[1].type);
    EXPECT_EQ(Vector(8, 0), backRecords[1].point);
    EXPECT_EQ((std::unordered_set<int>{0, 1}), getIgnoredIntersections(backRecords, 3, false));
    EXPECT_TRUE(cutPolyline(back, kCutSquare).empty());

    // Leaving on the inside keeps them: the piece starts where the run starts.
    const Polyline through({{2, -5}, {2, 0}, {8, 0}, {8, 5}});
    const std::vector<Record> throughRecords = findRecords(through, kCutSquare);
    ASSERT_EQ(2u, throughRecords.size());
    EXPECT_TRUE(getIgnoredIntersections(throughRecords, 3, false).empty());
    const std::vector<CurveSubset> pieces = cutPolyline(through, kCutSquare);
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ(CurveParameter(1, 0, 5.0f / 16.0f), pieces[0].from);
    EXPECT_EQ(CurveParameter(2, 1, 1), pieces[0].to);
}

TEST(PolylineCutTest, OpenCurveEndingOnTheBoundaryAfterARun) {
    const Polyline stroke({{2, -5}, {2, 0}, {6, 0}});
    const std::vector<Record> records = findRecords(stroke, kCutSquare);
    ASSERT_FALSE(records.empty());
    const Record& last = records.back();
    EXPECT_EQ(Record::RunEnd, last.type);
    EXPECT_EQ(Vector(6, 0), last.point);
    EXPECT_EQ(CurveParameter(2, 0, 1), last.parameter);
    EXPECT_EQ(Record::RunStart, records.front().type);
}

TEST(PolylineCutTest, FarPolygonsAndDegenerateInput) {
    // 0.2 below the square's box: the grown boxes only touch.
    EXPECT_TRUE(cutPolyline(Polyline({{-5, -0.2f}, {15, -0.2f}}), kCutSquare).empty());
    EXPECT_TRUE(cutPolyline(Polyline({{-5, -0.15f}, {15, -0.15f}}), kCutSquare).empty());
    // On the boundary counts as inside.
    const std::vector<CurveSubset> along = cutPolyline(Polyline({{2, 0}, {8, 0}}), kCutSquare);
    ASSERT_EQ(1u, along.size());
    EXPECT_EQ(CurveParameter(0, 0, 0), along[0].from);
    EXPECT_EQ(CurveParameter(0, 1, 1), along[0].to);
    // Whole curves inside; a closed one as one piece.
    EXPECT_EQ(1u, cutPolyline(Polyline({{2, 2}, {8, 3}, {4, 7}}), kCutSquare).size());
    const Polyline ring = makeClosedPolygon({{2, 2}, {8, 2}, {8, 8}});
    const std::vector<CurveSubset> whole = cutPolyline(ring, kCutSquare);
    ASSERT_EQ(1u, whole.size());
    EXPECT_EQ(CurveParameter(0, 0, 0), whole[0].from);
    EXPECT_EQ(CurveParameter(2, 1, 1), whole[0].to);

    EXPECT_TRUE(cutPolyline(Polyline(), kCutSquare).empty());
    EXPECT_TRUE(cutPolyline(Polyline({{5, 5}, {6, 6}}), Polyline()).empty());
    EXPECT_TRUE(cutPolyline(Polyline({{4, 4}, {7, 7}}), makeClosedPolygon({{5, 5}})).empty());
    EXPECT_TRUE(cutPolyline(Polyline({{5, 5}, {6, 6}}), makeClosedPolygon({{0, 0}, {5, 5}, {10, 10}})).size() <= 1);
    EXPECT_EQ(1u, cutPolyline(Polyline({{5, 5}}), kCutSquare).size());
    // Zero-length edges in both and a point that is not a number.
    EXPECT_EQ(1u, cutPolyline(Polyline({{-5, 5}, {-5, 5}, {5, 5}, {5, 5}}), kCutSquare).size());
    const Polyline doubled = makeClosedPolygon({{0, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}});
    EXPECT_EQ(1u, cutPolyline(Polyline({{-5, 5}, {15, 5}}), doubled).size());
    cutPolyline(Polyline({{-5, 5}, {kNaN, 5}, {15, 5}}), kCutSquare);
    cutPolyline(Polyline({{-5, 5}, {15, 5}}), makeClosedPolygon({{0, 0}, {kNaN, 0}, {10, 10}, {0, 10}}));
}

TEST(PolylineCutTest, StrokeLeavingFromTheBoundaryIsOutside) {
    // It meets the square only at its first point, which lies on an edge: no record, and
    // the stroke is outside.
    const Polyline leaving({{0, 5}, {-5, 5}, {-5, 8}});
    EXPECT_TRUE(findRecords(leaving, kCutSquare).empty());
    EXPECT_TRUE(cutPolyline(leaving, kCutSquare).empty());
    const Polyline entering({{0, 5}, {5, 5}, {5, 8}});
    EXPECT_EQ(1u, cutPolyline(entering, kCutSquare).size());
    // A polygon of one point has no inside; a stroke passing it is outside.
    EXPECT_TRUE(cutPolyline(Polyline({{5, 5}, {6, 6}}), makeClosedPolygon({{5, 5}})).empty());
}

TEST(PolylineCutTest, OpenPolygonHasNoClosingEdge) {
    // Without the edge x = 0 everything left of x = 10 counts as inside.
    const Polyline open({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const Polyline stroke({{-5, 5}, {15, 5}});
    const std::vector<Record> records = findRecords(stroke, open);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(Vector(10, 5), records[0].point);
    const std::vector<CurveSubset> pieces = cutPolyline(stroke, open);
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ(CurveParameter(0, 0, 0), pieces[0].from);
    EXPECT_EQ(CurveParameter(0, 0.75f, 0.75f), pieces[0].to);
}

TEST(PolylineCutTest, ClosedCurvesWrapUnlessForcedOpen) {
    const Polyline ring = makeClosedPolygon({{5, 5}, {15, 5}, {15, 8}, {5, 8}});
    std::vector<CurveSubset> pieces;
    ring.cutByPolygon(kCutSquare, false, &pieces);
    ASSERT_EQ(1u, pieces.size());
    // From where the top edge re-enters at x = 10 round through the start to where the
    // bottom edge leaves: 5 + 3 + 5.
    expectParameter({2, 0.5f, 18.0f / 26.0f}, pieces[0].from);
    expectParameter({0, 0.5f, 5.0f / 26.0f}, pieces[0].to);
    EXPECT_NEAR(13.0f, getPiecesLength(ring, pieces), 1e-4f);
    ring.cutByPolygon(kCutSquare, true, &pieces);
    ASSERT_EQ(2u, pieces.size());
    EXPECT_EQ(CurveParameter(0, 0, 0), pieces[0].from);
    expectParameter({0, 0.5f, 5.0f / 26.0f}, pieces[0].to);
    expectParameter({2, 0.5f, 18.0f / 26.0f}, pieces[1].from);
    EXPECT_EQ(CurveParameter(3, 1, 1), pieces[1].to);
    EXPECT_NEAR(13.0f, getPiecesLength(ring, pieces), 1e-4f);
}

TEST(PolylineCutTest, IgnoredRecords) {
    std::vector<Record> records(2);
    records[0].type = Record::Cross;
    records[1].type = 7;
    EXPECT_TRUE(getIgnoredIntersections(records, 1, true).empty());
    // A run starting at the very start of an open curve is not paired.
    Record start;
    start.type = Record::RunStart;
    start.point = {0, 0};
    start.polygonBackward = {-1, 0};
    start.polygonForward = {1, 0};
    start.curveBackward = {0, -1};
    start.curveForward = {1, 0};
    Record end = start;
    end.type = Record::RunEnd;
    end.point = {5, 0};
    end.curveForward = {0, -1};
    end.parameter.pathParameter = 0.5f;
    EXPECT_TRUE(getIgnoredIntersections({start, end}, 2, false).empty());
    EXPECT_EQ((std::unordered_set<int>{0, 1}), getIgnoredIntersections({start, end}, 2, true));
    start.parameter.pathParameter = 0.25f;
    EXPECT_EQ((std::unordered_set<int>{0, 1}), getIgnoredIntersections({start, end}, 2, false));
    // The last run start of a closed curve pairs with the first record.
    EXPECT_EQ((std::unordered_set<int>{1, 0}), getIgnoredIntersections({end, start}, 2, true));
    EXPECT_TRUE(getIgnoredIntersections({end, start}, 2, false).empty());
}

TEST(PolylineCutTest, CornerIntersectionIsHalfOpen) {
    const ThreePointsPolyline edge({0, 0}, {10, 0});
    // Meeting at the curve segment's end belongs to the next segment.
    EXPECT_TRUE(intersectCorners(ThreePointsPolyline({5, -5}, {5, 0}), edge).empty());
    EXPECT_EQ(1u, intersectCorners(ThreePointsPolyline({5, -5}, {5, 5}), edge).size());
    // Parallel segments never cross here.
    EXPECT_TRUE(intersectCorners(ThreePointsPolyline({0, 1}, {10, 1}), edge).empty());
    // Collinear with a shared start: nothing when the curve runs on along the edge, else the
    // vertex classification decides (here it cannot tell a side).
    EXPECT_TRUE(intersectCorners(ThreePointsPolyline(false, {0, -5}, {0, 0}, {5, 0}), edge).empty());
    const std::vector<Record> shared = intersectCorners(ThreePointsPolyline(false, {0, -5}, {0, 0}, {-5, 0}), edge);
    ASSERT_EQ(1u, shared.size());
    EXPECT_EQ(Record::None, shared[0].type);
}

// Two polygons sharing a random zigzag boundary tile a region around a random stroke: the
// pieces inside the one and inside the other add up to the whole stroke.
TEST(PolylineCutTest, PiecesOfComplementaryPolygonsAddUpToTheWhole) {
    std::mt19937 random(4242);
    std::uniform_real_distribution<float> coordinate(-40.0f, 40.0f);
    std::uniform_real_distribution<float> wobble(-15.0f, 15.0f);
    for (int round = 0; round < 60; ++round) {
        std::vector<Vector> points(static_cast<size_t>(2 + round % 30));
        for (Vector& p : points) {
            p = {coordinate(random), coordinate(random)};
        }
        Polyline stroke(std::move(points));
        if (round % 3 == 2) {
            stroke.setIsLoop(true);
        }
        const int bends = 1 + round % 6;
        std::vector<Vector> boundary;
        for (int k = 0; k <= bends; ++k) {
            boundary.push_back({-60.0f + 120.0f * static_cast<float>(k) / static_cast<float>(bends), wobble(random)});
        }
        std::vector<Vector> upper(boundary);
        upper.push_back({60, 60});
        upper.push_back({-60, 60});
        std::vector<Vector> lower(boundary.rbegin(), boundary.rend());
        lower.push_back({-60, -60});
        lower.push_back({60, -60});
        const Polyline top = makeClosedPolygon(std::move(upper));
        const Polyline bottom = makeClosedPolygon(std::move(lower));
        const bool forceOpen = round % 2 == 0;
        std::vector<CurveSubset> topPieces;
        std::vector<CurveSubset> bottomPieces;
        stroke.cutByPolygon(top, forceOpen, &topPieces);
        stroke.cutByPolygon(bottom, forceOpen, &bottomPieces);
        const float total = stroke.getLength(0);
        EXPECT_NEAR(total, getPiecesLength(stroke, topPieces) + getPiecesLength(stroke, bottomPieces), 1e-3f * total)
            << "round " << round;
        // Each piece lies inside its polygon: its middle is.
        for (const CurveSubset& piece : topPieces) {
            Vector middle;
            stroke.evaluateByLength(piece.from.pathParameter + getShare(piece) / 2.0f, &middle, 0);
            EXPECT_TRUE(top.containsPointEvenOdd(middle) || top.getDistance(middle, 0) < 1e-3f) << round;
        }
    }
}

// A random star-shaped lasso: the pieces cover the share of the stroke that dense sampling
// finds inside.
TEST(PolylineCutTest, PiecesMatchSampledInsideLength) {
    std::mt19937 random(99);
    std::uniform_real_distribution<float> radius(10.0f, 30.0f);
    std::uniform_real_distribution<float> coordinate(-40.0f, 40.0f);
    constexpr int kSamples = 4000;
    for (int round = 0; round < 30; ++round) {
        std::vector<Vector> lasso;
        const int corners = 5 + round;
        for (int k = 0; k < corners; ++k) {
            const float angle = 6.2831855f * static_cast<float>(k) / static_cast<float>(corners);
            const float r = radius(random);
            lasso.push_back({r * std::cos(angle), r * std::sin(angle)});
        }
        const Polyline polygon = makeClosedPolygon(std::move(lasso));
        std::vector<Vector> points(static_cast<size_t>(3 + round % 10));
        for (Vector& p : points) {
            p = {coordinate(random), coordinate(random)};
        }
        const Polyline stroke(std::move(points));
        std::vector<CurveSubset> pieces;
        stroke.cutByPolygon(polygon, false, &pieces);
        std::vector<float> ratios(kSamples);
        for (int k = 0; k < kSamples; ++k) {
            ratios[static_cast<size_t>(k)] = (static_cast<float>(k) + 0.5f) / kSamples;
        }
        std::vector<Vector> samples;
        stroke.evaluateMultipointPath(ratios, &samples);
        int inside = 0;
        for (const Vector& p : samples) {
            inside += polygon.containsPointEvenOdd(p) ? 1 : 0;
        }
        const float total = stroke.getLength(0);
        const float sampled = total * static_cast<float>(inside) / kSamples;
        EXPECT_NEAR(sampled, getPiecesLength(stroke, pieces), total * 2e-3f + 0.2f) << "round " << round;
        for (size_t k = 1; k < pieces.size(); ++k) {
            EXPECT_LE(pieces[k - 1].to.pathParameter, pieces[k].from.pathParameter);
        }
    }
}
