#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "brelo/geometry/Curve.h"
#include "brelo/geometry/CurveIntersectingPoint.h"
#include "brelo/geometry/Line.h"
#include "brelo/engine/Random.h"
#include "tests/brelo/geometry/TestCurves.h"

using brelo::Curve;
using brelo::CurveIntersectingPoint;
using brelo::CurveParameter;
using brelo::CurveSubset;
using brelo::Line;
using brelo::Random;
using brelo::Vector;
using brelo::testing::FunctionCurve;
using brelo::testing::LineChain;
using brelo::testing::makeCircle;

namespace {

constexpr int kCross = CurveIntersectingPoint::Cross;
constexpr int kRunStart = CurveIntersectingPoint::RunStart;
constexpr int kRunEnd = CurveIntersectingPoint::RunEnd;

// From (0, 0) to (100, 0) at constant speed: parameter, length ratio and x / 100 agree.
FunctionCurve makeRuler() {
    return FunctionCurve([](float t) { return Vector(100.0f * t, 0.0f); });
}

CurveIntersectingPoint record(int type, float position) {
    CurveIntersectingPoint r;
    r.type = type;
    r.parameter = CurveParameter(0, position, position);
    return r;
}

CurveParameter at(float position) { return CurveParameter(0, position, position); }

const CurveParameter kStart(0, 0.0f, 0.0f);
const CurveParameter kEnd(0, 1.0f, 1.0f);

// The calling order every cutting producer follows.
std::vector<CurveSubset> cut(const Curve& curve, bool byLength, const std::vector<CurveIntersectingPoint>& crossings,
                             const std::unordered_set<int>& skip, bool forceOpen, int lastSegment,
                             const Curve::InsideTest& inside) {
    std::vector<CurveSubset> out;
    const float length = curve.getLength(0);
    bool isInside = false;
    CurveParameter from;
    const int i = curve.findNextCrossing(byLength, crossings, skip, forceOpen, length, inside, &isInside, &from);
    if (i < 0) {
        curve.addWholeCurveIfInside(byLength, lastSegment, crossings, length, inside, &out);
    } else {
        curve.collectSubsets(crossings, skip, forceOpen, i, lastSegment, isInside, from, &out);
    }
    return out;
}

// Convex polygon: vertices at rising angles round a centre.
std::vector<Vector> makeConvexPolygon(Random* random) {
    const Vector centre(40.0f + random->nextFloat() * 120.0f, 40.0f + random->nextFloat() * 120.0f);
    const float radius = 20.0f + random->nextFloat() * 60.0f;
    const int count = 3 + random->nextInt(8);
    std::vector<float> angles;
    for (int i = 0; i < count; ++i) {
        angles.push_back(random->nextFloat() * 6.2831853f);
    }
    std::sort(angles.begin(), angles.end());
    std::vector<Vector> polygon;
    for (float a : angles) {
        polygon.push_back(centre + Vector(std::cos(a), std::sin(a)) * radius);
    }
    return polygon;
}

bool insideConvex(const std::vector<Vector>& polygon, const Vector& p) {
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector& a = polygon[i];
        const Vector& b = polygon[(i + 1) % polygon.size()];
        if ((b - a).cross(p - a) < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(CurveCuttingTest, OpenCurveEnteringOnceKeepsThePieceToTheEnd) {
    const FunctionCurve ruler = makeRuler();
    const std::vector<CurveIntersectingPoint> crossings{record(kCross, 0.3f)};
    const auto inside = [](const Vector& p) { return p.x >= 30.0f; };
    bool isInside = true;
    CurveParameter from;
    EXPECT_EQ(0, ruler.findNextCrossing(true, crossings, {}, false, 100.0f, inside, &isInside, &from));
    EXPECT_FALSE(isInside);
    EXPECT_EQ(at(0.3f), from);
    const std::vector<CurveSubset> pieces = cut(ruler, true, crossings, {}, false, 0, inside);
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ((CurveSubset{&ruler, at(0.3f), kEnd}), pieces[0]);

    // Leaving instead: the piece runs from the start to the crossing.
    const auto before = [](const Vector& p) { return p.x <= 30.0f; };
    const std::vector<CurveSubset> leaving = cut(ruler, true, crossings, {}, false, 0, before);
    ASSERT_EQ(1u, leaving.size());
    EXPECT_EQ((CurveSubset{&ruler, kStart, at(0.3f)}), leaving[0]);
}

TEST(CurveCuttingTest, ClosedCurveCrossingTwiceWrapsThroughItsStart) {
    const FunctionCurve circle = makeCircle();
    const std::vector<CurveIntersectingPoint> crossings{record(kCross, 0.25f), record(kCross, 0.75f)};
    // The right half holds the start (angle 0).
    const auto right = [](const Vector& p) { return p.x > 50.0f; };
    std::vector<CurveSubset> pieces = cut(circle, true, crossings, {}, false, 0, right);
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ((CurveSubset{&circle, at(0.75f), at(0.25f)}), pieces[0]);

    const auto left = [](const Vector& p) { return p.x < 50.0f; };
    pieces = cut(circle, true, crossings, {}, false, 0, left);
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ((CurveSubset{&circle, at(0.25f), at(0.75f)}), pieces[0]);

    // Forced open, the seam cuts the wrapping piece in two.
    pieces = cut(circle, true, crossings, {}, true, 0, right);
    ASSERT_EQ(2u, pieces.size());
    EXPECT_EQ((CurveSubset{&circle, kStart, at(0.25f)}), pieces[0]);
    EXPECT_EQ((CurveSubset{&circle, at(0.75f), kEnd}), pieces[1]);
}

TEST(CurveCuttingTest, SkippedCornerTouchesNeitherStartNorEndAPiece) {
    const FunctionCurve ruler = makeRuler();
    const std::vector<CurveIntersectingPoint> crossings{record(kCross, 0.2f), record(kRunStart, 0.5f),
                                                        record(kRunEnd, 0.5f), record(kCross, 0.8f)};
    const auto inside = [](const Vector& p) { return p.x >= 20.0f && p.x <= 80.0f; };
    std::vector<CurveSubset> pieces = cut(ruler, true, crossings, {1, 2}, false, 0, inside);
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ((CurveSubset{&ruler, at(0.2f), at(0.8f)}), pieces[0]);

    // Not skipped, the pair flips the state at the corner.
    pieces = cut(ruler, true, crossings, {}, false, 0, inside);
    ASSERT_EQ(2u, pieces.size());
    EXPECT_EQ((CurveSubset{&ruler, at(0.2f), at(0.5f)}), pieces[0]);
    EXPECT_EQ((CurveSubset{&ruler, at(0.8f), kEnd}), pieces[1]);
}

TEST(CurveCuttingTest, ShortGapsAreNeverProbedAndTheWholeCurveDecides) {
    const FunctionCurve ruler = makeRuler();
    const std::vector<CurveIntersectingPoint> nearEnd{record(kCross, 0.9995f), record(kCross, 0.9999f)};
    bool isInside = true;
    CurveParameter from;
    EXPECT_EQ(-1, ruler.findNextCrossing(true, nearEnd, {}, false, 100.0f, [](const Vector&) { return true; },
                                         &isInside, &from));
    EXPECT_FALSE(isInside);
    EXPECT_EQ(CurveParameter(-1, 0.0f, 0.0f), from);

    // Probe halfway to the first crossing: x = 49.975.
    auto probeAt = [](float lo, float hi) { return [lo, hi](const Vector& p) { return p.x > lo && p.x < hi; }; };
    std::vector<CurveSubset> pieces = cut(ruler, true, nearEnd, {}, false, 0, probeAt(49.97f, 49.98f));
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ((CurveSubset{&ruler, kStart, kEnd}), pieces[0]);

    // First crossing too near the start: the middle of the first long gap (x = 50.055).
    const std::vector<CurveIntersectingPoint> nearStart{record(kCross, 0.0005f), record(kCross, 0.0009f),
                                                        record(kCross, 0.0011f)};
    pieces.clear();
    ruler.addWholeCurveIfInside(false, 0, nearStart, 100.0f, probeAt(50.05f, 50.06f), &pieces);
    EXPECT_EQ(1u, pieces.size());
    pieces.clear();
    ruler.addWholeCurveIfInside(false, 0, nearStart, 100.0f, probeAt(49.0f, 50.05f), &pieces);
    EXPECT_EQ(0u, pieces.size());

    // Without crossings the start is probed.
    EXPECT_EQ(1u, cut(ruler, true, {}, {}, false, 0, probeAt(-1.0f, 1.0f)).size());
    EXPECT_EQ(0u, cut(ruler, true, {}, {}, false, 0, probeAt(1.0f, 100.0f)).size());
}

TEST(CurveCuttingTest, UnknownRecordKindsEndTheSearch) {
    const FunctionCurve ruler = makeRuler();
    bool isInside = false;
    CurveParameter from;
    EXPECT_EQ(-1, ruler.findNextCrossing(true, {record(7, 0.5f), record(kCross, 0.6f)}, {}, false, 100.0f,
                                         [](const Vector&) { return true; }, &isInside, &from));
    float mid = 0.0f;
    EXPECT_FALSE(ruler.getMidParameter({record(kCross, 0.5f)}, 3, 100.0f, &mid));
    EXPECT_TRUE(ruler.getMidParameter({record(kCross, 0.5f)}, 0, 100.0f, &mid));
    EXPECT_FLOAT_EQ(0.75f, mid);
}

TEST(CurveCuttingTest, NormalizationMergesAndSettlesShortStretches) {
    const FunctionCurve ruler = makeRuler();
    const Curve::SubsetLength length = [](const CurveSubset& s) {
        return (s.to.pathParameter - s.from.pathParameter) * 100.0f;
    };
    auto piece = [&ruler](float from, float to) { return CurveSubset{&ruler, at(from), at(to)}; };
    std::vector<CurveSubset> out{piece(0, 1)};

    // Two equal pieces cancel.
    EXPECT_FALSE(Curve::normalizeSubsets({piece(0.2f, 0.5f), piece(0.2f, 0.5f)}, 10.0f, 1, ruler, length, &out));
    EXPECT_TRUE(out.empty());

    // Overlapping pieces merge by even-odd coverage.
    EXPECT_FALSE(Curve::normalizeSubsets({piece(0.1f, 0.5f), piece(0.3f, 0.7f)}, 1.0f, 1, ruler, length, &out));
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(piece(0.1f, 0.3f), out[0]);
    EXPECT_EQ(piece(0.5f, 0.7f), out[1]);

    // A gap of 0.05 times the minimum between two long pieces is filled.
    EXPECT_FALSE(Curve::normalizeSubsets({piece(0.2f, 0.5f), piece(0.505f, 0.8f)}, 10.0f, 1, ruler, length, &out));
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(piece(0.2f, 0.8f), out[0]);

    // A lone short piece between two long gaps is dropped.
    EXPECT_FALSE(Curve::normalizeSubsets({piece(0.2f, 0.4f), piece(0.55f, 0.57f), piece(0.75f, 0.85f)}, 10.0f, 1,
                                         ruler, length, &out));
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(piece(0.2f, 0.4f), out[0]);
    EXPECT_EQ(piece(0.75f, 0.85f), out[1]);

    // A stroke shorter than the minimum comes back whole.
    EXPECT_TRUE(Curve::normalizeSubsets({piece(0.1f, 0.2f)}, 200.0f, 1, ruler, length, &out));
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ((CurveSubset{&ruler, kStart, CurveParameter(1, 0.0f, 1.0f)}), out[0]);

    // Short gaps at both ends join the pieces to the ends: the whole curve.
    EXPECT_TRUE(Curve::normalizeSubsets({piece(0.02f, 0.98f)}, 10.0f, 1, ruler, length, &out));
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ((CurveSubset{&ruler, kStart, CurveParameter(1, 0.0f, 1.0f)}), out[0]);

    // An odd cover of the whole curve is returned as merged.
    EXPECT_TRUE(Curve::normalizeSubsets({CurveSubset{&ruler, kStart, kEnd}}, 10.0f, 1, ruler, length, &out));
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ((CurveSubset{&ruler, kStart, kEnd}), out[0]);

    EXPECT_FALSE(Curve::normalizeSubsets({}, 10.0f, 1, ruler, length, &out));
    EXPECT_TRUE(out.empty());
}

TEST(CurveCuttingTest, EvenRunsOfShortStretchesFollowTheirLongerHalf) {
    const FunctionCurve ruler = makeRuler();
    const Curve::SubsetLength length = [](const CurveSubset& s) {
        return (s.to.pathParameter - s.from.pathParameter) * 100.0f;
    };
    auto piece = [&ruler](float from, float to) { return CurveSubset{&ruler, at(from), at(to)}; };
    std::vector<CurveSubset> out;
    // Entries: gap 10, piece 30, gap 6, piece 4, gap 30, piece 20, gap 0. The run (gap 6,
    // piece 4) has halves 6 and 4, both short: the gap takes "before" (kept) and the piece
    // "after" (dropped), so the first piece bridges the gap up to the dropped piece.
    EXPECT_FALSE(Curve::normalizeSubsets({piece(0.1f, 0.4f), piece(0.46f, 0.5f), piece(0.8f, 1.0f)}, 10.0f, 1,
                                         ruler, length, &out));
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(piece(0.1f, 0.46f), out[0]);
    EXPECT_EQ((CurveSubset{&ruler, at(0.8f), CurveParameter(0, 1.0f, 1.0f)}), out[1]);
}

TEST(CurveCuttingTest, PiecesInsideAndOutsideAddUpToTheWholeCurve) {
    Random random(20240611);
    int cutsWithCrossings = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<Vector> points;
        const int count = 2 + random.nextInt(12);
        for (int i = 0; i < count; ++i) {
            points.emplace_back(random.nextFloat() * 200.0f, random.nextFloat() * 200.0f);
        }
        const std::vector<Vector> polygon = makeConvexPolygon(&random);
        const LineChain chain{std::vector<Vector>(points)};
        const float total = chain.getLength(1);

        std::vector<CurveIntersectingPoint> crossings;
        float before = 0.0f;
        for (size_t i = 1; i < points.size(); ++i) {
            const Line segment(points[i - 1], points[i]);
            const float segmentLength = segment.getLength(0);
            for (size_t k = 0; k < polygon.size(); ++k) {
                const Line edge(polygon[k], polygon[(k + 1) % polygon.size()]);
                Vector p;
                float ratio = 0.0f;
                if (segment.getSegmentIntersection(edge, &p, &ratio, nullptr)) {
                    CurveIntersectingPoint r;
                    r.type = kCross;
                    r.point = p;
                    r.parameter = CurveParameter(static_cast<int>(i - 1), ratio,
                                                 (before + ratio * segmentLength) / total);
                    crossings.push_back(r);
                }
            }
            before += segmentLength;
        }
        std::sort(crossings.begin(), crossings.end(), [](const auto& a, const auto& b) {
            return a.parameter.pathParameter < b.parameter.pathParameter;
        });
        cutsWithCrossings += crossings.empty() ? 0 : 1;

        const int lastSegment = count - 2;
        const auto in = [&polygon](const Vector& p) { return insideConvex(polygon, p); };
        const auto out = [&polygon](const Vector& p) { return !insideConvex(polygon, p); };
        float sum = 0.0f;
        for (const auto& test : {Curve::InsideTest(in), Curve::InsideTest(out)}) {
            for (const CurveSubset& piece : cut(chain, true, crossings, {}, false, lastSegment, test)) {
                EXPECT_LE(piece.from.pathParameter, piece.to.pathParameter);
                const float pieceLength = (piece.to.pathParameter - piece.from.pathParameter) * total;
                sum += pieceLength;
                if (pieceLength > 1.0f) {
                    Vector mid;
                    chain.evaluateByLength((piece.from.pathParameter + piece.to.pathParameter) * 0.5f, &mid, 1);
                    EXPECT_TRUE(test(mid)) << "round " << round;
                }
            }
        }
        EXPECT_NEAR(total, sum, total * 1e-4f) << "round " << round;
    }
    EXPECT_GT(cutsWithCrossings, 20);
}
