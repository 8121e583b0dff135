#include "brelo/geometry/SpeechBubble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brelo/geometry/Bezier.h"
#include "brelo/geometry/Polyline.h"

using brelo::Bezier;
using brelo::Ellipse;
using brelo::Polyline;
using brelo::SpeechBubble;
using brelo::SpeechBubbleTail;
using brelo::String;
using brelo::Vector;

namespace {

Ellipse makeBody() {
    Ellipse body;
    body.setCenter({100, 100});
    body.setRadius({50, 30});
    return body;
}

// A tail from (100, 0) relative tip down into the body.
SpeechBubble makeBubble(const Vector& offset) {
    return SpeechBubble(makeBody(), SpeechBubbleTail{{90, -60}, {20, -5}, {0, 6}}, offset);
}

}  // namespace

TEST(SpeechBubbleTest, DefaultsAndTail) {
    SpeechBubble bubble;
    EXPECT_EQ(1, bubble.getTailPointCount());
    EXPECT_EQ(Vector(), bubble.getTip());
    EXPECT_EQ(String(U"SpeechBubble"), bubble.getClassName());
    bubble.setTail({{10, 0}, {0, 0}, {0, 2}});
    const SpeechBubbleTail tail = bubble.getTail();
    EXPECT_EQ(Vector(10, 0), tail.tip);
    EXPECT_EQ(Vector(0, 0), tail.base);
    EXPECT_EQ(Vector(0, 2), tail.halfWidth);

    const SpeechBubbleTail fresh = SpeechBubble::makeDefaultTail({Vector(0, 0), Vector(100, 50)}, 0);
    EXPECT_NEAR(40.0f, fresh.tip.x, 1e-4f);
    EXPECT_NEAR(30.0f, fresh.tip.y, 1e-4f);
    EXPECT_EQ(Vector(), fresh.base);
    EXPECT_NEAR(12.5f, fresh.halfWidth.getLength(), 1e-4f);
    EXPECT_NEAR(0.0f, fresh.halfWidth.dot(fresh.tip), 1e-3f);
    const Vector other = SpeechBubble::makeDefaultTail({Vector(0, 0), Vector(100, 50)}, 1).tip;
    EXPECT_NEAR(60.0f, other.x, 1e-4f);
    EXPECT_NEAR(20.0f, other.y, 1e-4f);
}

TEST(SpeechBubbleTest, TailCurvesEnterTheBody) {
    SpeechBubble bubble = makeBubble({});
    Bezier first;
    Bezier second;
    float t1 = 0.0f;
    float t2 = 0.0f;
    ASSERT_TRUE(bubble.computeTailCurves(&first, &second, &t1, &t2));
    const Vector h = bubble.getHalfWidth();
    const Vector tip = bubble.getTip();
    const Vector base = bubble.getBase();
    EXPECT_LE((tip.y - base.y) * h.x - (tip.x - base.x) * h.y, 0.0f);
    for (const auto& [side, t] : {std::pair{first, t1}, std::pair{second, t2}}) {
        Vector before;
        Vector after;
        side.evaluate(t - 0.001f, &before);
        side.evaluate(t + 0.001f, &after);
        EXPECT_FALSE(bubble.getEllipse().contains(before));
        EXPECT_TRUE(bubble.getEllipse().contains(after));
    }
    // A tail that stays outside: no crossing, both sides at 1.
    SpeechBubble far(makeBody(), SpeechBubbleTail{{200, 0}, {150, 0}, {0, 5}}, {});
    EXPECT_FALSE(far.computeTailCurves(&first, &second, &t1, &t2));
    EXPECT_EQ(1.0f, t1);
    EXPECT_EQ(1.0f, t2);
}

TEST(SpeechBubbleTest, Outlines) {
    SpeechBubble straight = makeBubble({});
    std::vector<Vector> smooth;
    straight.getSmoothOutline(36, &smooth);
    EXPECT_EQ(1, straight.getTailPointCount());
    ASSERT_EQ(36u + 3u, smooth.size());
    EXPECT_EQ(Vector(190, 40), smooth.front());
    EXPECT_EQ(smooth.front(), smooth.back());
    EXPECT_TRUE(straight.getIsClosed());

    SpeechBubble curved = makeBubble({15, 0});
    std::vector<Vector> curvedPoints;
    curved.getSmoothOutline(36, &curvedPoints);
    // The longer tail side runs 60 to 90 units into the body: (L - 20) / 780 * 28 + 4 rounds to 6.
    EXPECT_EQ(6, curved.getTailPointCount());
    EXPECT_EQ(2u * 6u + 36u + 1u, curvedPoints.size());

    std::vector<Vector> simple;
    SpeechBubble snapped = makeBubble({});
    snapped.getSimpleOutline(36, &simple);
    EXPECT_EQ(1, snapped.getTailPointCount());
    EXPECT_NEAR(0.0f, std::fmod(snapped.getEllipse().getStartAngle(), 10.0f), 1e-3f);
    EXPECT_NEAR(0.0f, std::fmod(snapped.getEllipse().getEndAngle(), 10.0f), 1e-3f);
    EXPECT_EQ(simple.front(), simple.back());
    EXPECT_LT(simple.size(), 36u + 5u);

    std::vector<Vector> handles;
    snapped.getBezierHandles(simple, static_cast<int>(simple.size()) - 3, &handles);
    EXPECT_EQ(2u * (simple.size() - 1), handles.size());
    SpeechBubble::getSmoothBezierHandles(curvedPoints, 36, &handles);
    EXPECT_EQ(2u * (curvedPoints.size() - 1), handles.size());
    SpeechBubble::getSmoothBezierHandles(smooth, 36, &handles);
    ASSERT_EQ(2u * (smooth.size() - 1), handles.size());
    // b = 1: the straight first segment's handles lie at its thirds.
    const Vector third = smooth[0] + (smooth[1] - smooth[0]) / 3.0f;
    EXPECT_NEAR(third.x, handles[0].x, 1e-3f);
    EXPECT_NEAR(third.y, handles[0].y, 1e-3f);

    SpeechBubble far(makeBody(), SpeechBubbleTail{{200, 0}, {150, 0}, {0, 5}}, {});
    far.getSimpleOutline(36, &simple);
    EXPECT_EQ(0, far.getTailPointCount());
    EXPECT_EQ(Vector(300, 100), simple.front());
    EXPECT_EQ(simple.front(), simple.back());

    std::vector<Polyline> guides;
    straight.getTailGuides(&guides);
    ASSERT_EQ(3u, guides.size());
    EXPECT_EQ(2, guides[2].getPointCount());
}

TEST(SpeechBubbleTest, DragBuilderAndConstraints) {
    std::vector<Vector> out;
    SpeechBubbleTail tail;
    ASSERT_TRUE(SpeechBubble::makeOutlineFromDrag(0, 24, {Vector(0, 0), Vector(100, 50)}, false, false, 0.0f, &out,
                                                  &tail, nullptr));
    EXPECT_NEAR(40.0f, tail.tip.x, 1e-4f);
    EXPECT_NEAR(30.0f, tail.tip.y, 1e-4f);
    EXPECT_NEAR(90.0f, out.front().x, 1e-4f);
    EXPECT_NEAR(55.0f, out.front().y, 1e-4f);
    EXPECT_EQ(out.front(), out.back());

    SpeechBubbleTail dragged{{500, 10}, {0, 0}, {0, 10}};
    Vector offset(1000, 0);
    SpeechBubble::constrainTail(&dragged, &offset, {100, 50}, {50, 50}, true);
    EXPECT_LE(dragged.tip.x, 100.0f);
    EXPECT_LE(std::abs(offset.x), 200.0f + 1e-3f);
    // The control point only moves along the base.
    EXPECT_NEAR(0.0f, offset.cross(dragged.halfWidth), 1e-2f);
    // A tip inside the body moves onto its outline.
    SpeechBubbleTail inside{{10, 0}, {0, 0}, {0, 5}};
    Vector none;
    SpeechBubble::constrainTail(&inside, &none, {100, 50}, {50, 50}, false);
    EXPECT_NEAR(50.0f, inside.tip.x, 1e-3f);
    // Degenerate values end without failure.
    SpeechBubbleTail flat{{0, 0}, {0, 0}, {0, 0}};
    SpeechBubble::constrainTail(&flat, &none, {0, 0}, {0, 0}, true);
    SpeechBubble empty;
    empty.getSmoothOutline(0, &out);
    empty.getSimpleOutline(-5, &out);
}
