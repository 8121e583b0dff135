#pragma once

#include <array>
#include <memory>
#include <vector>

#include "brelo/geometry/Ellipse.h"

namespace brelo {

class Bezier;
class Polyline;

// The tail of a speech bubble, relative to the body centre: the tip, the middle of the
// base and the vector from the middle of the base to one of its ends.
struct SpeechBubbleTail {
    Vector tip;
    Vector base;
    Vector halfWidth;
};

// A comic speech balloon: an ellipse body and a tail of two quadratic sides running from a
// common tip to the ends of a base inside the body. It gives its closed outline as points
// (simple or smooth) and the cubic handles that turn such a list into strokes. Making an
// outline sets the body's angles to the arc outside the tail.
class SpeechBubble : public Curve {
public:
    // The junction points that crowd their neighbours closer than this share are dropped.
    static constexpr float kJunctionCrowding = 0.1f;
    // Points per smooth tail side: from 4 at 20 units of length to 32 at 800.
    static constexpr int kMinTailPoints = 4;
    static constexpr int kMaxTailPoints = 32;
    static constexpr float kShortTail = 20.0f;
    static constexpr float kLongTail = 800.0f;

    SpeechBubble();
    SpeechBubble(const Ellipse& bodyValue, const SpeechBubbleTail& tail, const Vector& offset);
    SpeechBubble(const SpeechBubble& other) = default;
    SpeechBubble& operator=(const SpeechBubble& other) = default;
    ~SpeechBubble() override = default;

    std::unique_ptr<Curve> clone() const override;
    String getClassName() const override;
    Vector getStartPoint() const override;
    Vector getEndPoint() const override;
    // The outline's ends follow from the body and the tail; single points do not move them.
    void setStartPoint(const Vector& point) override;
    void setEndPoint(const Vector& point) override;

    virtual const Ellipse& getEllipse() const { return body; }
    virtual void setEllipse(const Ellipse& value) { body = value; }
    virtual Vector getCenter() const { return body.getCenter(); }
    virtual void setCenter(const Vector& centre) { body.setCenter(centre); }
    virtual Vector getTip() const { return tip; }
    virtual void setTip(const Vector& value) { tip = value; }
    virtual Vector getBase() const { return base; }
    virtual void setBase(const Vector& value) { base = value; }
    virtual Vector getHalfWidth() const { return halfWidth; }
    virtual void setHalfWidth(const Vector& value) { halfWidth = value; }
    virtual Vector getControlOffset() const { return controlOffset; }
    virtual void setControlOffset(const Vector& value) { controlOffset = value; }
    virtual SpeechBubbleTail getTail() const { return {tip, base, halfWidth}; }
    virtual void setTail(const SpeechBubbleTail& tail);
    virtual bool isForward() const { return body.isForward(); }
    virtual void setForward(bool value);
    virtual int getTailPointCount() const { return tailPointCount; }
    virtual void setTailPointCount(int value) { tailPointCount = value; }
    virtual void getOutlinePoints(int count, std::vector<Vector>* out, bool smooth);

    // The two tail sides and where they enter the body (1 when they do not); orients the
    // base against the body's direction. True when a side enters the body.
    bool computeTailCurves(Bezier* first, Bezier* second, float* t1, float* t2);
    void getJunctionAngles(bool crossed, const Bezier& first, float t1, const Bezier& second, float t2,
                           float* angle1, float* angle2) const;
    // Replaces out: tip, first junction, body samples snapped to multiples of 360 / count,
    // second junction, tip.
    void getSimpleOutline(int count, std::vector<Vector>* out);
    // Appends: the tip, the first side, count + 1 body samples, the second side, the tip.
    void getSmoothOutline(int count, std::vector<Vector>* out);
    // Appends both tail sides and the base as polylines.
    void getTailGuides(std::vector<Polyline>* out) const;
    void getBezierHandles(const std::vector<Vector>& points, int bodySegments, std::vector<Vector>* handles) const;
    static void getSmoothBezierHandles(const std::vector<Vector>& points, int bodySegments,
                                       std::vector<Vector>* handles);
    static bool getJunctionHandles(const std::vector<Vector>& points, int bodySegments, std::vector<Vector>* handles);
    static SpeechBubbleTail makeDefaultTail(const std::array<Vector, 2>& drag, int variant);
    static bool makeOutlineFromDrag(int variant, int count, const std::array<Vector, 2>& drag, bool reverse,
                                    bool useGiven, float angleDegrees, std::vector<Vector>* out,
                                    SpeechBubbleTail* tail, const Vector* offset);
    // Keeps a dragged tail within limit of a body of the given size.
    static void constrainTail(SpeechBubbleTail* tail, Vector* offset, const Vector& frameSize, const Vector& limit,
                              bool adjustBase);

private:
    Bezier makeSide(const Vector& end) const;

    Ellipse body;
    Vector tip;
    Vector base;
    Vector halfWidth;
    Vector controlOffset;
    int tailPointCount = 1;
};

}  // namespace brelo
