#pragma once

namespace veskpaint {

// One touch as the moving average adds it up. Pen angles travel as unit vectors so that
// averaging 350 and 10 degrees gives about 0, not 180.
struct TouchArithmetic {
    float x = 0.0f;
    float y = 0.0f;
    double time = 0.0;
    float pressure = 0.0f;
    float directionX = 0.0f;
    float directionY = 0.0f;
    float directionZ = 0.0f;
    float rollX = 0.0f;
    float rollY = 0.0f;

    TouchArithmetic& operator+=(const TouchArithmetic& other);
    TouchArithmetic& operator-=(const TouchArithmetic& other);
    TouchArithmetic operator+(const TouchArithmetic& other) const;
    TouchArithmetic operator-(const TouchArithmetic& other) const;
    TouchArithmetic operator*(double factor) const;
    TouchArithmetic operator/(double divisor) const;

    // The direction of a pen held at altitude and azimuth (degrees), and the roll vector.
    void setAngles(float altitude, float azimuth, float roll);
    float getAltitude() const;
    float getAzimuth() const;
    float getRoll() const;
};

}  // namespace veskpaint
