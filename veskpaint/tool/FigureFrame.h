#pragma once

#include <array>
#include <cstdint>

#include "brelo/geometry/RotatedRectangle.h"
#include "brelo/geometry/Vector.h"

namespace veskpaint {

// A figure that can still be reshaped after its stroke ended: a turned rectangle, where the
// figure's two defining points lie in it, and the options that belong to the figure.
class FigureFrame {
public:
    // The thin arrow's parameters as the tool keeps them: the stroke order, then four values.
    struct ArrowParameters {
        int32_t strokeOrder = 3;
        std::array<float, 4> values{};
    };
    // x, y, width, height, angle.
    using FrameValues = std::array<float, 5>;

    FigureFrame(int32_t mode, const brelo::Vector& start, const brelo::Vector& end, float angle, int32_t sides,
                float radiusRatio);

    int32_t getMode() const { return mode; }
    int32_t getEffectiveMode() const { return effectiveMode; }
    brelo::RotatedRectangle getFrame() const;
    float getAngle() const { return frame[4]; }
    brelo::Vector getSize() const { return {frame[2], frame[3]}; }
    void getAnchorPoints(brelo::Vector* start, brelo::Vector* end) const;
    brelo::Vector getStartAnchor() const { return startAnchor; }
    brelo::Vector getEndAnchor() const { return endAnchor; }
    brelo::Vector getCentre() const;
    int32_t getSides() const;
    void setSides(int32_t value) { sides = static_cast<float>(value); }
    float getRadiusRatio() const { return radiusRatio; }
    void setRadiusRatio(float value) { radiusRatio = value; }
    void setBubbleTail(const float values[6]);
    std::array<float, 6> getBubbleTailGeometry() const;
    void setArrowParameters(const ArrowParameters& parameters);
    ArrowParameters getArrowParameters() const;
    brelo::Vector getAuxiliaryPoint() const { return auxiliaryPoint; }
    void setAuxiliaryPoint(const brelo::Vector& point) { auxiliaryPoint = point; }
    void setFrame(const FrameValues& values);
    void updateFromPoints(const brelo::Vector& start, const brelo::Vector& end, float angle, bool keepsFigureAngle);
    void rebuildPolygon();

    // v turned by degrees (counter-clockwise in a y-up frame), exact at quarter turns.
    static brelo::Vector rotate(const brelo::Vector& v, float degrees);

private:
    void setTwoPointFrame(const brelo::Vector& p1, const brelo::Vector& p2, float angle);
    void setPolygonFrame(const brelo::Vector& centre, const brelo::Vector& vertex);
    void setCircleFrame(const brelo::Vector& centre, const brelo::Vector& rim);
    brelo::Vector toCanvas(const brelo::Vector& unit) const;
    brelo::Vector toUnit(const brelo::Vector& point) const;

    int32_t mode;
    int32_t effectiveMode = 0;
    brelo::Vector startAnchor;
    brelo::Vector endAnchor;
    FrameValues frame{};
    float sides;
    float radiusRatio;
    brelo::Vector tailFirst;
    brelo::Vector tailSecond;
    float tailWidth = 0.0f;
    std::array<float, 4> arrowParameters{};
    brelo::Vector auxiliaryPoint;
};

}  // namespace veskpaint
