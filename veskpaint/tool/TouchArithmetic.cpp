#include "veskpaint/tool/TouchArithmetic.h"

#include <cmath>

namespace veskpaint {

namespace {

constexpr double kTouchRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Exact values at multiples of 90 degrees, so a pen held upright stays exactly upright.
void unitVector(float degrees, float* c, float* s) {
    double turns = std::fmod(static_cast<double>(degrees), 360.0);
    if (turns < 0.0) {
        turns += 360.0;
    }
    if (turns == 0.0) {
        *c = 1.0f;
        *s = 0.0f;
    } else if (turns == 90.0) {
        *c = 0.0f;
        *s = 1.0f;
    } else if (turns == 180.0) {
        *c = -1.0f;
        *s = 0.0f;
    } else if (turns == 270.0) {
        *c = 0.0f;
        *s = -1.0f;
    } else {
        *c = static_cast<float>(std::cos(degrees * kTouchRadiansPerDegree));
        *s = static_cast<float>(std::sin(degrees * kTouchRadiansPerDegree));
    }
}

float toDegrees(double radians) { return static_cast<float>(radians / kTouchRadiansPerDegree); }

}  // namespace

TouchArithmetic& TouchArithmetic::operator+=(const TouchArithmetic& o) {
    x += o.x;
    y += o.y;
    time += o.time;
    pressure += o.pressure;
    directionX += o.directionX;
    directionY += o.directionY;
    directionZ += o.directionZ;
    rollX += o.rollX;
    rollY += o.rollY;
    return *this;
}

TouchArithmetic& TouchArithmetic::operator-=(const TouchArithmetic& o) {
    x -= o.x;
    y -= o.y;
    time -= o.time;
    pressure -= o.pressure;
    directionX -= o.directionX;
    directionY -= o.directionY;
    directionZ -= o.directionZ;
    rollX -= o.rollX;
    rollY -= o.rollY;
    return *this;
}

TouchArithmetic TouchArithmetic::operator+(const TouchArithmetic& o) const {
    TouchArithmetic r = *this;
    r += o;
    return r;
}

TouchArithmetic TouchArithmetic::operator-(const TouchArithmetic& o) const {
    TouchArithmetic r = *this;
    r -= o;
    return r;
}

TouchArithmetic TouchArithmetic::operator*(double f) const {
    TouchArithmetic r;
    r.x = static_cast<float>(x * f);
    r.y = static_cast<float>(y * f);
    r.time = time * f;
    r.pressure = static_cast<float>(pressure * f);
    r.directionX = static_cast<float>(directionX * f);
    r.directionY = static_cast<float>(directionY * f);
    r.directionZ = static_cast<float>(directionZ * f);
    r.rollX = static_cast<float>(rollX * f);
    r.rollY = static_cast<float>(rollY * f);
    return r;
}

TouchArithmetic TouchArithmetic::operator/(double d) const {
    TouchArithmetic r;
    r.x = static_cast<float>(x / d);
    r.y = static_cast<float>(y / d);
    r.time = time / d;
    r.pressure = static_cast<float>(pressure / d);
    r.directionX = static_cast<float>(directionX / d);
    r.directionY = static_cast<float>(directionY / d);
    r.directionZ = static_cast<float>(directionZ / d);
    r.rollX = static_cast<float>(rollX / d);
    r.rollY = static_cast<float>(rollY / d);
    return r;
}

void TouchArithmetic::setAngles(float altitude, float azimuth, float roll) {
    float altCos = 0.0f;
    float altSin = 0.0f;
    float azCos = 0.0f;
    float azSin = 0.0f;
    unitVector(altitude, &altCos, &altSin);
    unitVector(azimuth, &azCos, &azSin);
    directionX = azCos * altCos;
    directionY = azSin * altCos;
    directionZ = altSin;
    unitVector(roll, &rollX, &rollY);
}

float TouchArithmetic::getAltitude() const {
    return toDegrees(std::atan2(static_cast<double>(directionZ), std::hypot(static_cast<double>(directionX),
                                                                             static_cast<double>(directionY))));
}

float TouchArithmetic::getAzimuth() const {
    return toDegrees(std::atan2(static_cast<double>(directionY), static_cast<double>(directionX)));
}

float TouchArithmetic::getRoll() const {
    if (rollY == 0.0f) {
        return rollX >= 0.0f ? 0.0f : 180.0f;
    }
    return toDegrees(std::atan2(static_cast<double>(rollY), static_cast<double>(rollX)));
}

}  // namespace veskpaint
