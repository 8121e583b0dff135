#pragma once

#include <memory>
#include <vector>

#include "brelo/geometry/Bezier.h"
#include "brelo/geometry/RotatedRectangle.h"

namespace brelo {

class Polyline;

// The two barbs of an arrow head, as vectors from the tip.
struct ArrowHead {
    // Head shape 0, 1 or 2; ThinArrow reports 3.
    int kind = 0;
    Vector wing1;
    Vector wing2;

    // Makes wing2 the mirror image of wing1 about the shaft's end tangent; returns the
    // tangent's length.
    float mirrorSecondWing(const Vector& start, const Vector& tip, const Vector& control);
};

// The straight line of an arrow from its start to its tip.
struct ArrowChord {
    Vector start;
    Vector tip;
};

// A drawn arrow: a quadratic shaft from the start to the tip and a head of two wings at the
// tip. The static operations build arrow outlines and head parts straight from a chord.
class ThinArrow : public Bezier {
public:
    // The kind a ThinArrow reports for its head.
    static constexpr int kArrowKind = 3;
    // Samples of the shaft searched for its entry into a closed head, and the bisection's
    // resolution there.
    static constexpr int kEntrySamples = 100;
    static constexpr float kEntryResolution = 0.001f;

    ThinArrow() = default;
    ThinArrow(const Vector& startPoint, const Vector& tip, const Vector& controlPoint, const ArrowHead& head);
    ThinArrow(const ThinArrow& other) = default;
    ThinArrow& operator=(const ThinArrow& other) = default;
    ~ThinArrow() override = default;

    std::unique_ptr<Curve> clone() const override;
    String getClassName() const override;

    virtual ArrowHead getArrowHead() const;
    virtual void setArrowHead(const ArrowHead& head);
    // The shaft in n steps (stopping at a closed head) and, withHead, the head.
    virtual bool getArrowPoints(int n, bool withHead, bool closedHead, std::vector<Vector>* out) const;

    // Barbs a sixth of the chord long, opening 30 degrees to either side.
    static ArrowHead createArrowHead(const ArrowChord& chord, int kind);
    static int getPartCount(int kind);
    static void getHeadPart(const ArrowChord& chord, const ArrowHead& head, int part, bool closed,
                            std::vector<Vector>* out);
    static void getClosedHead(const ArrowChord& chord, ArrowHead* head, bool keepHead, std::vector<Vector>* out);
    static void sampleShaft(int n, const ArrowChord& chord, const Vector& control, float limit,
                            std::vector<Vector>* out);
    static void appendHead(const ArrowChord& chord, const Vector& control, const ArrowHead& head,
                           const Vector& lastShaftPoint, bool closed, std::vector<Vector>* out);
    // Without keepHead, a new head and a straight shaft (zero offset) are written back.
    static bool createArrowPoints(int n, const ArrowChord& chord, Vector* controlOffset, bool withHead, bool keepHead,
                                  std::vector<Vector>* out, ArrowHead* head, bool closedHead);
    // Where the shaft should stop so that it does not run into a closed head.
    static void getShaftLimit(const ArrowChord& chord, const Vector& control, const ArrowHead& head, float* limit);
    static void findEntryParameter(const Bezier& shaft, const Polyline& convexPolygon, bool startsInside,
                                   float* parameter);
    static void getEndTangent(const Vector& start, const Vector& tip, const Vector& control, Vector* out);
    // out: the angle of the reversed end tangent less the wing's; returns the wing's angle.
    static float getHeadAngle(const Vector& start, const Vector& tip, const Vector& control, const Vector& wing,
                              float* out);
    // The rectangle turned by the angle that holds the shaft (control at the chord's middle
    // plus the offset) and both barbs.
    static RotatedRectangle getArrowBounds(const Vector& start, const Vector& tip, const Vector& controlOffset,
                                           const ArrowHead& head, float angleDegrees);
    // Controls of the rounded chain through the points, with straight segments at the end
    // (the last four with straightTailOnly, else all).
    static void calculateControlPoints(const std::vector<Vector>& points, std::vector<Vector>* out, bool loop,
                                       bool straightTailOnly);

private:
    Vector wing1;
    Vector wing2;
};

}  // namespace brelo
